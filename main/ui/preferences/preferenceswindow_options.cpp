// The "Options" page: change frequency, multi-monitor and border options, picture order,
// category updates and the miscellaneous rules of the category update.
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/preferences/preferenceswindow.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::numberField;
using ui::withText;

// Makes each group box before the controls inside it, because those take the box as their parent.
// The method gives captions, first texts and the combo box's first choice; it attaches no handlers
// and ticks no check box. A child's rectangle is not relative to its group box: GroupBox16 starts
// at x 305 and its check boxes at 317, so moving a box means shifting its children by the same
// amount.
void PreferencesWindow::buildOptionsPage() {
    // TabPanel1 must exist before this line, since the group boxes and the buttons at the foot are
    // placed on its page kOptions. The left column is 271 wide from 22, so it ends at 293, 12
    // short of the right column at 305. Its boxes are 12 apart as well: 41 + 171 + 12 = 224 and
    // 224 + 129 + 12 = 365.
    const fw::Place page{TabPanel1(), kOptions};

    // Change Frequency
    captioned(make_GroupBox9({22, 41, 271, 171}, page), u"Change Frequency"_s)->setBold(true);
    captioned(make_chkChangeStartUp({34, 62, 160, 21}, GroupBox9()), u"Change at startup after"_s);
    numberField(make_txtChangeAfter({200, 62, 35, 21}, GroupBox9()), u"1"_s);
    // The arrows stand one pixel right of their field and one higher: 200 + 35 + 1 = 236 and 62 -
    // 1 = 61. The other arrow pairs on this page keep the same offsets, so a field and its arrows
    // have to move together.
    make_udChangeAfter({236, 61, 12, 22}, GroupBox9());
    captioned(make_chkChangeEvery({34, 90, 160, 21}, GroupBox9()), u"Change every x min or secs"_s);
    // Counted in minutes at first, because the unit button beside it starts on "M". The same 60 is
    // what changeEveryArrows falls back to when the number is out of range.
    numberField(make_txtChangeEvery({200, 90, 35, 21}, GroupBox9()), u"60"_s);
    make_udChangeEvery({236, 89, 12, 22}, GroupBox9());
    // The caption is the unit's state and not just a label: toggleTimerUnit takes "S" as seconds
    // and anything else as minutes. The first press therefore switches to seconds, and with 60 in
    // the field it keeps that text and gives a period of 60000 ms.
    captioned(make_btnChangeTimer({252, 90, 33, 21}, GroupBox9()), u"M"_s,
              u"M - Minutes, S - Seconds. When set to seconds the display will not count down the "
              u"seconds."_s);
    captioned(make_chkChangeQuit({34, 118, 240, 21}, GroupBox9()), u"Change on manual quit"_s);
    captioned(make_chkAutoQuit({34, 146, 240, 21}, GroupBox9()), u"Auto quit after first change"_s);
    captioned(make_chkContinueTimer({34, 174, 240, 21}, GroupBox9()),
              u"Continue timer after shutdown"_s,
              u"Enabling this option will allow Skyloom to continue the timer after SL has been "
              u"quit."_s);

    // Multi-Monitor Wallpaper Options
    captioned(make_GroupBox3({22, 224, 271, 129}, page), u"Multi-Monitor Wallpaper Options"_s)
        ->setBold(true);
    captioned(make_chkMultiIgnore({34, 246, 250, 21}, GroupBox3()),
              u"Ignore multi-monitor paper settings"_s,
              u"Treat all multi-monitor papers as if they were single monitor images"_s);
    withText(make_StaticText21({34, 272, 240, 18}, GroupBox3()), u"Assume multi when image is:"_s);
    auto* multiCheck = ui::tahoma(make_cboMultiCheck({34, 292, 209, 19}, GroupBox3()));
    // Rows are told apart by position, so inserting or sorting shifts the meaning of an index.
    // Rows 0 to 3 compare the whole size and go down from 100% to 25%; rows 4 to 7 compare the
    // width and 8 to 11 the height, both going up from 25% to 100%.
    multiCheck->AddRows(
        {u"Larger than desktop size"_s, u"Larger than 75% of desktop size"_s,
         u"Larger than 50% of desktop size"_s, u"Larger than 25% of desktop size"_s,
         u"Width larger than 25% of desktop size"_s, u"Width larger than 50% of desktop size"_s,
         u"Width larger than 75% of desktop size"_s, u"Width larger than 100% of desktop size"_s,
         u"Height larger than 25% of desktop size"_s, u"Height larger than 50% of desktop size"_s,
         u"Height larger than 75% of desktop size"_s,
         u"Height larger than 100% of desktop size"_s});
    // Comes after AddRows, as index 0 needs a row to select; it stands for "Larger than desktop
    // size".
    multiCheck->setListIndex(0);
    multiCheck->setHelpTag(
        u"This option allows you to tell Skyloom at what size it should assume an image is used "
        u"for spanning across all your desktops. 100%, 75%, 50% or 25% of the entire desktop size "
        u"(all displays)."_s);
    withText(make_StaticText1({34, 322, 80, 20}, GroupBox3()), u"Exclusions:"_s);
    captioned(make_PushButton1({120, 321, 57, 20}, GroupBox3()), u"Setup"_s);

    // Border Options
    captioned(make_GroupBox4({22, 365, 271, 90}, page), u"Border Options"_s)->setBold(true);
    captioned(make_chkFullBorder({34, 390, 250, 21}, GroupBox4()),
              u"Apply border options to full monitor"_s,
              u"When enabled the bordering effects apply to the final monitor image rather than "
              u"just the processed foreground image."_s);

    // Wallpaper Sequences
    captioned(make_GroupBox1({305, 41, 279, 187}, page), u"Wallpaper Sequences"_s)->setBold(true);
    // Neither radio button is chosen here, so the page by itself sets no picture order.
    captioned(make_rdoSequential({317, 62, 125, 21}, GroupBox1()), u"Sequential order"_s);
    captioned(make_rdoRandom({450, 62, 120, 21}, GroupBox1()), u"Random order"_s);
    captioned(make_chkCycleSep({317, 88, 260, 21}, GroupBox1()), u"Cycle monitors separately"_s,
              u"With this option ticked, Skyloom will change each monitors wallpaper (excluding "
              u"multi-monitor papers) individually. Note: The first change when starting Skyloom "
              u"will always be for all displays."_s);
    captioned(make_chkDuplicates({317, 114, 260, 21}, GroupBox1()),
              u"Prevent multi-monitor duplicates"_s,
              u"This option will prevent the same image from appearing on more than one monitor "
              u"when used in a multi-monitor configuration"_s);
    captioned(make_chkNoRepeatsAll({317, 140, 260, 21}, GroupBox1()),
              u"Prevent reoccurring wallpapers"_s,
              u"This option will prevent the same image being used for your wallpaper more than "
              u"once per session across all monitors. "_s);
    captioned(make_chkAspect({317, 166, 260, 21}, GroupBox1()),
              u"Prevent portrait on landscape and vice-versa"_s,
              u"Prevents portrait images from being displayed on a landscape monitor and "
              u"vice-versa."_s);
    captioned(make_chkHighQuality({317, 192, 260, 21}, GroupBox1()), u"Use high quality scaling"_s,
              u"Enabling this option will utilise a higher quality of scaling."_s);

    // Category Updates
    captioned(make_GroupBox16({305, 240, 279, 92}, page), u"Category Updates"_s)->setBold(true);
    captioned(make_chkUpdateWatches({317, 261, 260, 21}, GroupBox16()),
              u"Update categories on startup after 30 secs"_s);
    captioned(make_chkCatUpdateHours({317, 292, 200, 21}, GroupBox16()),
              u"Update categories every (hours):"_s);
    numberField(make_txtCatupdateHours({520, 292, 35, 21}, GroupBox16()), u"1"_s);
    // Belongs to the hours field, in spite of a name close to udChangeAfter. Its rule is
    // categoryHoursArrows, 1 to 60, whereas udChangeAfter runs from 0 to 10.
    make_udChangeAfter1({556, 291, 12, 22}, GroupBox16());

    // Misc
    captioned(make_GroupBox13({305, 340, 279, 115}, page), u"Misc"_s)->setBold(true);
    // The four rows are 24 apart, and the last one ends at 430 + 21 = 451. The box ends at 340 +
    // 115 = 455, level with Border Options on the left, so another row would need a new layout.
    captioned(make_chkIgnorePeriod({317, 358, 260, 21}, GroupBox13()),
              u"Ignore folders that start with a period (.)"_s,
              u"With this option ticked, Skyloom will not proces files that are contained within "
              u"folders that start with a full-stop."_s);
    captioned(make_chkIgnoreSmall({317, 382, 140, 21}, GroupBox13()), u"Ignore small images:"_s);
    numberField(make_txtSmallWidth({460, 382, 35, 21}, GroupBox13()), u"60"_s);
    // Steps the width, while udChangeEvery12 steps the height. Both follow smallSizeArrows and not
    // the rule of udChangeEvery.
    make_udChangeEvery1({496, 381, 12, 22}, GroupBox13());
    // Centred on the fields beside it: 379 + 27 / 2 and 382 + 21 / 2 both give 392.5.
    withText(make_StaticText19({511, 379, 9, 27}, GroupBox13()), u"x"_s);
    numberField(make_txtSmallHeight({523, 382, 35, 21}, GroupBox13()), u"60"_s);
    make_udChangeEvery12({559, 381, 12, 22}, GroupBox13());
    captioned(make_chkAutoPreview({317, 406, 260, 21}, GroupBox13()),
              u"Automatically show preview on click"_s,
              u"When ticked clicking a wallpaper in the category listing will automatically "
              u"display the preview window and download the image if necessary."_s);
    captioned(make_chkChangeRegistry({317, 430, 265, 21}, GroupBox13()),
              u"Do not change control panel positioning option"_s,
              u"In rare occasions Skyloom won't be able to change the windows control panel "
              u"option to Tiled. If the wallpapers shown on your display are incorrect try ticking "
              u"this option."_s);

    // The buttons at the foot of the page
    captioned(make_PushButton4({22, 467, 96, 23}, page), u"Reset Cycling"_s);
    // The two buttons on the right line up with the right column: 488 + 96 = 584, the same as 305
    // + 279.
    captioned(make_btnSaveSettings({381, 467, 96, 23}, page), u"Save Settings"_s);
    // This is the Close button despite its name; a handler for saving belongs on btnSaveSettings.
    captioned(make_btnSaveSettings1({488, 467, 96, 23}, page), u"Close"_s);
}

} // namespace skyloom
