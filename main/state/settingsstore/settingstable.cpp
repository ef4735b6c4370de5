/*
 * Ties every line of settings.cfg to the place its value lives and to the way it is written and
 * read back. The data is one constant array: a row holds its line number, a Form for the writer, a
 * Rule for the reader, an optional fallback text and a Source. The macros turn a control's name
 * into a small function, so filling the array touches no window; the control is looked up when a
 * caller runs that function. Row 48 points at a string global instead, and the placeholder rows
 * 35, 46, 62, 66 and 67 have no source.
 */
#include "main/state/settingsstore/settingstable.h"

#include "main/state/module1.h"
#include "main/ui/dialogs/screenswindow.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "shared/formats/monitors.h"

namespace skyloom::settingsfile {

namespace {

// A control of one window, as a Source's accessor.
#define PREFERENCES(name)                                                                          \
    [] {                                                                                           \
        return static_cast<fw::Control*>(frmPreferences()->name());                                \
    }
// The cast decides the lambda's return type. A lambda converts to Source's plain function pointer
// only when that type is exactly fw::Control*, so an accessor returning a derived control type
// would not compile without it; a capture would break the conversion too. MAIN serves rows 20 to
// 31, 36 and 40. Rows 24 to 26 all name colZivTextCol and rows 28 to 30 all name colZiVShadowCol:
// three lines describe one control, and since the six share the rule ColourComponent, only the
// Form and the line number tell the three apart.
#define MAIN(name)                                                                                 \
    [] {                                                                                           \
        return static_cast<fw::Control*>(frmSkyloom()->name());                                    \
    }
#define SCREENS(name)                                                                              \
    [] {                                                                                           \
        return static_cast<fw::Control*>(frmScreens()->name());                                    \
    }
// EFFECTS serves row 33 alone. A placeholder's empty braces leave both pointers of its Source
// null, so code walking the table has to test them before calling or reading through either. Row
// 48 passes nullptr first because the control comes before the global in Source; it stores only
// the address of imageBrowsePath, so the text is the one held at the time of use. A fallback text
// is given where the rule needs one: rows 4, 10, 13, 44 and 68 (TextOrDefault) and row 97
// (PresetThenText).
#define EFFECTS(name)                                                                              \
    [] {                                                                                           \
        return static_cast<fw::Control*>(frmEffectsConfig()->name());                              \
    }

// clang-format off
const std::array<Row, kLineCount> kTable = {{
        {1, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkChangeStartUp)}},
        {2, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkChangeQuit)}},
        {3, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkChangeEvery)}},
        {4, Form::Text, Rule::TextOrDefault, "30", {PREFERENCES(txtChangeEvery)}},
        {5, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(rdoSequential)}},
        {6, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(rdoRandom)}},
        {7, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkAutoQuit)}},
        {8, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkAppPriority)}},
        {9, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkCPUDelay)}},
        {10, Form::Text, Rule::TextOrDefault, "20", {PREFERENCES(txtCPUDelay)}},
        {11, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkDuplicates)}},
        {12, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkVersionCheck)}},
        {13, Form::Text, Rule::TextOrDefault, "1", {PREFERENCES(txtChangeAfter)}},
        {14, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkHighQuality)}},
        {15, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkUpdateWatches)}},
        {16, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkAspect)}},
        {17, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkScrRes)}},
        {18, Form::Boolean, Rule::CheckWhenTrueOrEmpty, nullptr, {PREFERENCES(chkUserAccount)}},
        {19, Form::Text, Rule::DesktopWidth, nullptr, {PREFERENCES(txtMultiMonWidth)}},
        {20, Form::Boolean, Rule::CheckWhenTrueOrEmpty, nullptr, {MAIN(chkGroupPriority)}},
        {21, Form::Boolean, Rule::CheckWhenTrue, nullptr, {MAIN(chkZiV1)}},
        {22, Form::Text, Rule::Text, nullptr, {MAIN(cboZivFont)}},
        {23, Form::Text, Rule::Text, nullptr, {MAIN(spnZivFontSize)}},
        {24, Form::Red, Rule::ColourComponent, nullptr, {MAIN(colZivTextCol)}},
        {25, Form::Green, Rule::ColourComponent, nullptr, {MAIN(colZivTextCol)}},
        {26, Form::Blue, Rule::ColourComponent, nullptr, {MAIN(colZivTextCol)}},
        {27, Form::Boolean, Rule::CheckWhenTrue, nullptr, {MAIN(chkZivShadow)}},
        {28, Form::Red, Rule::ColourComponent, nullptr, {MAIN(colZiVShadowCol)}},
        {29, Form::Green, Rule::ColourComponent, nullptr, {MAIN(colZiVShadowCol)}},
        {30, Form::Blue, Rule::ColourComponent, nullptr, {MAIN(colZiVShadowCol)}},
        {31, Form::Boolean, Rule::CheckWhenTrue, nullptr, {MAIN(chkZivCaptions)}},
        {32, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkMultiIgnore)}},
        {33, Form::Boolean, Rule::CheckWhenTrue, nullptr, {EFFECTS(chkDisplayComment)}},
        {34, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkFullBorder)}},
        {35, Form::NotUsed, Rule::Ignored, nullptr, {}},
        {36, Form::Text, Rule::Text, nullptr, {MAIN(cboLogMax)}},
        {37, Form::Text, Rule::Text, nullptr, {PREFERENCES(trayLeftClick)}},
        {38, Form::Text, Rule::Text, nullptr, {PREFERENCES(trayMiddleClick)}},
        {39, Form::Text, Rule::Text, nullptr, {PREFERENCES(TrayRightClick)}},
        {40, Form::Boolean, Rule::CheckWhenTrue, nullptr, {MAIN(chkScaleMode)}},
        {41, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkNoRepeatsAll)}},
        {42, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkFXCheck)}},
        {43, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkContinueTimer)}},
        {44, Form::Text, Rule::TextOrDefault, "M", {PREFERENCES(btnChangeTimer)}},
        {45, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkDisplayError)}},
        {46, Form::Moved, Rule::Ignored, nullptr, {}},
        {47, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkNotifyCycles)}},
        {48, Form::Text, Rule::Text, nullptr, {nullptr, &Module1::imageBrowsePath}},
        {49, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkLogOn)}},
        {50, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkProfileChange)}},
        {51, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkStartMin)}},
        {52, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkUseXMP)}},
        {53, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkMacIcon)}},
        {54, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkXMPRefile)}},
        {55, Form::Text, Rule::Text, nullptr, {PREFERENCES(cboXMPTag)}},
        {56, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkClearWallpaper)}},
        {57, Form::Text, Rule::Text, nullptr, {PREFERENCES(txtScheduleBefore)}},
        {58, Form::Boolean, Rule::CheckWhenTrue, nullptr, {PREFERENCES(chkDisableDates)}},
        {59, Form::Text, Rule::Text, nullptr, {PREFERENCES(txtMetaDelimiter)}},
        {60, Form::Boolean, Rule::UncheckWhenFalse, nullptr, {PREFERENCES(chkTagCatPlusNorm)}},
        {61, Form::Boolean, Rule::UncheckWhenFalse, nullptr, {PREFERENCES(chkIgnorePeriod)}},
        {62, Form::NotUsed, Rule::Ignored, nullptr, {}},
        {63, Form::Text, Rule::Text, nullptr, {PREFERENCES(txtSmallWidth)}},
        {64, Form::Text, Rule::Text, nullptr, {PREFERENCES(txtSmallHeight)}},
        {65, Form::Boolean, Rule::CheckOnlyWhenTrue, nullptr, {PREFERENCES(chkIgnoreSmall)}},
        {66, Form::Moved, Rule::Ignored, nullptr, {}},
        {67, Form::Moved, Rule::Ignored, nullptr, {}},
        {68, Form::Text, Rule::TextOrDefault, formats::kDefaultMultiCheck, {PREFERENCES(cboMultiCheck)}},
        {69, Form::Boolean, Rule::UncheckWhenFalseOrEmpty, nullptr, {PREFERENCES(chkCycleSep)}},
        {70, Form::Boolean, Rule::UncheckWhenFalseOrEmpty, nullptr, {PREFERENCES(chkHideWarnings)}},
        {71, Form::Boolean, Rule::UncheckWhenFalseOrEmpty, nullptr, {PREFERENCES(chkWin7Aero)}},
        {72, Form::Fraction, Rule::Fraction, nullptr, {PREFERENCES(aeroIntensity)}},
        {73, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor1width)}},
        {74, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor1Height)}},
        {75, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor2Width)}},
        {76, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor2Height)}},
        {77, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor3Width)}},
        {78, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor3Height)}},
        {79, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor4Width)}},
        {80, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor4Height)}},
        {81, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor5Width)}},
        {82, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor5Height)}},
        {83, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor6width)}},
        {84, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor6Height)}},
        {85, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor7Width)}},
        {86, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor7Height)}},
        {87, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor8Width)}},
        {88, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor8Height)}},
        {89, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor9Width)}},
        {90, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor9Height)}},
        {91, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor10Width)}},
        {92, Form::Text, Rule::ScreenSize, nullptr, {SCREENS(monitor10Height)}},
        {93, Form::Boolean, Rule::UncheckWhenFalseOrEmpty, nullptr, {SCREENS(chkForceScreens)}},
        {94, Form::Boolean, Rule::UncheckWhenFalseOrEmpty, nullptr, {PREFERENCES(chkAutoPreview)}},
        {95, Form::Boolean, Rule::UncheckWhenFalseOrEmpty, nullptr, {PREFERENCES(chkChangeRegistry)}},
        {96, Form::Boolean, Rule::UncheckWhenFalseOrEmpty, nullptr, {PREFERENCES(chkCatUpdateHours)}},
        {97, Form::Text, Rule::PresetThenText, "12", {PREFERENCES(txtCatupdateHours)}},
}};
// clang-format on

#undef PREFERENCES
#undef MAIN
#undef SCREENS
#undef EFFECTS

} // namespace

// The order of the rows is part of the file format, because a value is matched to its setting by
// position. Taking out placeholder row 35 would move row 36 to index 34 and each later row with
// it, so table()[n - 1] would no longer be line n from there on. The compiler does not object to a
// row too few: the array's last element is then zero-filled, its line is 0, and rowKey would index
// the key list with -1. A row too many does fail to compile.
const std::array<Row, kLineCount>& table() {
    // Handing out a reference avoids copying the array, and since it has static storage a caller
    // may keep a pointer to a row for as long as the program runs. The const covers the rows
    // alone: the controls and the string they lead to are live objects, and the reader changes
    // them through these same pointers.
    return kTable;
}

} // namespace skyloom::settingsfile
