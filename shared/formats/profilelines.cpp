/*
 * Keeps a single fixed table that ties positions in a profile file to control names and value
 * kinds, and gives it out in two ways: whole, as a span to walk in line order, or one entry at a
 * time, looked up by control name. The table is constexpr with static storage, so the spans and
 * pointers handed out stay valid for the whole run and nobody frees them. It needs no set-up and
 * does not change, so the two functions may be called in any order.
 */
#include "shared/formats/profilelines.h"

#include <array>

namespace formats {

namespace {
using K = LineKind;
// An entry's line is its position in the file, not its index here. A colour covers three lines in
// one entry: colBackground at 13 takes 13, 14 and 15, so the next entry is 16. The jumps from 58
// to 68 and from 78 to 80 are the lines that hold nothing. Radio buttons that belong together need
// not be neighbours: rdoResizeAspectFill is at 68, the other resize buttons at 1 to 4. The array's
// size is deduced from the list, so a new entry needs no count changed, but it must keep the
// ascending order and overlap no colour.
constexpr std::array kTable{
    ProfileLine{1, K::Radio, "rdoResizeNone"},
    ProfileLine{2, K::Radio, "rdoResizeStretch"},
    ProfileLine{3, K::Radio, "rdoResizeAspect"},
    ProfileLine{4, K::Radio, "rdoResizeLarger"},
    ProfileLine{5, K::Check, "chkIgnoreResize"},
    ProfileLine{6, K::Field, "spnIgnoreResize"},
    ProfileLine{7, K::Check, "chkResizeMax"},
    ProfileLine{8, K::Field, "spnResizeMaxWidth"},
    ProfileLine{9, K::Field, "spnResizeMaxHeight"},
    ProfileLine{10, K::Check, "chkResizeTaskbar"},
    ProfileLine{11, K::Combo, "cboPosition"},
    ProfileLine{12, K::Radio, "rdoBackgroundPlain"},
    ProfileLine{13, K::Colour, "colBackground"},
    ProfileLine{16, K::Radio, "rdoBackgroundAuto"},
    ProfileLine{17, K::Radio, "rdoBackgroundGradient"},
    ProfileLine{18, K::Radio, "rdoBackgroundImage"},
    ProfileLine{19, K::Label, "cboBackgroundImage"},
    ProfileLine{20, K::Field, "spnBackgroundRed"},
    ProfileLine{21, K::Field, "spnBackgroundGreen"},
    ProfileLine{22, K::Field, "spnBackgroundBlue"},
    ProfileLine{23, K::Check, "chkImageProcess"},
    ProfileLine{24, K::Label, "cboImageProcess"},
    ProfileLine{25, K::Field, "spnImageProcessRed"},
    ProfileLine{26, K::Field, "spnImageProcessGreen"},
    ProfileLine{27, K::Field, "spnImageProcessBlue"},
    ProfileLine{28, K::Check, "chkImageBorder"},
    ProfileLine{29, K::Label, "cboImageBorder"},
    ProfileLine{30, K::Field, "spnImageBorderRed"},
    ProfileLine{31, K::Field, "spnImageBorderGreen"},
    ProfileLine{32, K::Field, "spnImageBorderBlue"},
    ProfileLine{33, K::Field, "spnImageBorderSizeTop"},
    ProfileLine{34, K::Field, "spnImageBorderSizeBottom"},
    ProfileLine{35, K::Field, "spnImageBorderSizeLeft"},
    ProfileLine{36, K::Field, "spnImageBorderSizeRight"},
    ProfileLine{37, K::Check, "chkImageBorderRepos"},
    ProfileLine{38, K::Check, "chkDrawBorder"},
    ProfileLine{39, K::Field, "spnBorderSize"},
    ProfileLine{40, K::Colour, "colBorder"},
    ProfileLine{43, K::Check, "chkBorderLeftRight"},
    ProfileLine{44, K::Check, "chkBorderTopBottom"},
    ProfileLine{45, K::Check, "chkDisplayFilename"},
    ProfileLine{46, K::Check, "chkDisplayDate"},
    ProfileLine{47, K::Combo, "cboDisplayPosition"},
    ProfileLine{48, K::Colour, "colDisplayColour"},
    ProfileLine{51, K::Check, "chkDisplayShadow"},
    ProfileLine{52, K::Colour, "colDisplayShadow"},
    ProfileLine{55, K::Combo, "cboFont"},
    ProfileLine{56, K::Field, "spnFontSize"},
    ProfileLine{57, K::Field, "spnCapOffset"},
    ProfileLine{58, K::Radio, "rdoTileImage"},
    ProfileLine{68, K::Radio, "rdoResizeAspectFill"},
    ProfileLine{69, K::Colour, "colBorderTint"},
    ProfileLine{72, K::Colour, "colBackTint"},
    ProfileLine{75, K::Colour, "colImageTint"},
    ProfileLine{78, K::Field, "spnTaskBarSize"},
    ProfileLine{80, K::Check, "chkBorderRight"},
    ProfileLine{81, K::Check, "chkBorderBottom"},
    ProfileLine{82, K::Check, "chkCalDisplay"},
    ProfileLine{83, K::Combo, "cboCalFont"},
    ProfileLine{84, K::Field, "spnCalFontSize"},
    ProfileLine{85, K::Colour, "colCalText"},
    ProfileLine{88, K::Check, "chkCalDropShadow"},
    ProfileLine{89, K::Colour, "colCalShadowCol"},
    ProfileLine{92, K::Colour, "colCalCurrentDay"},
    ProfileLine{95, K::Field, "spnCalX"},
    ProfileLine{96, K::Field, "spnCalY"},
    ProfileLine{97, K::Field, "spnCalSpacing"},
    ProfileLine{98, K::Check, "chkTileImage"},
    ProfileLine{99, K::Field, "spnTileWide"},
    ProfileLine{100, K::Field, "spnTileHigh"},
    ProfileLine{101, K::Combo, "cboTileMethod"},
    ProfileLine{102, K::Check, "chkTileBorder"},
    ProfileLine{103, K::Colour, "colTileBorder"},
    ProfileLine{106, K::Check, "chkTileLarge"},
    ProfileLine{107, K::Check, "chkCalendarMonday"},
    ProfileLine{108, K::Check, "chkTileAlternate"},
    ProfileLine{109, K::Combo, "cboTileAlternateCat"},
    ProfileLine{110, K::Check, "chkResizeSmall"},
    ProfileLine{111, K::Field, "spnResizeSmallX"},
    ProfileLine{112, K::Field, "spnResizeSmallY"},
    ProfileLine{113, K::Field, "spnResizeSmallAmount"},
    ProfileLine{114, K::Check, "chkUseAltBack"},
    ProfileLine{115, K::Combo, "cboBackgroundCategory"},
    ProfileLine{116, K::Check, "chkMultiOverscale"},
    ProfileLine{117, K::Field, "txtMultiOverscale"},
    ProfileLine{118, K::Check, "chkCalBackTint"},
    ProfileLine{119, K::Colour, "colCalTintCol"},
    ProfileLine{122, K::Field, "spnCalTintSpacing"},
    ProfileLine{123, K::Field, "spnCalTintOpacity"},
    ProfileLine{124, K::Check, "chkUsePrimaryImage"},
    ProfileLine{125, K::Field, "txtAbsX"},
    ProfileLine{126, K::Field, "txtAbsY"},
};
} // namespace

// The span looks at the table itself without copying it. Its size is the number of entries, which
// is below kProfileLines, because a colour is one entry for three lines and the empty lines have
// none.
std::span<const ProfileLine> profileLineTable() {
    return kTable;
}

const ProfileLine* findProfileLine(std::string_view control) {
    // The loop variable has to be a reference: the address returned below is then that of the
    // table's entry and not of a copy that ends with the loop.
    for (const ProfileLine& entry : kTable) {
        // Comparing a string_view with a C string compares the text, not the addresses, so the
        // name may come from anywhere. The whole name must match: "chkTile" does not find
        // "chkTileImage".
        if (control == entry.control) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace formats
