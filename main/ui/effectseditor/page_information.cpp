// The "Information Display" page: the caption written on the picture. Also the three buttons
// below the tab panel, which the same creation step makes.
#include "main/ui/effectseditor/construction.h"
#include "main/ui/effectseditor/effectsconfig.h"

namespace skyloom {

using namespace layout;

// Builds the whole page in one step, so GroupBox10 is both made and read back here. Only TabPanel1
// has to exist beforehand.
void EffectsConfigWindow::createInformation() {
    group(make_GroupBox10({20, 88, 502, 329}, {TabPanel1(), kInformation}),
          QStringLiteral("Information Display"));
    const fw::Place info{GroupBox10()};
    check(make_chkDisplayDate({30, 136, 280, 20}, info), QStringLiteral("Display System Date"));
    label(make_StaticText35({30, 193, 150, 20}, info), QStringLiteral("Text style and size:"),
          true);
    swatch(make_colDisplayColour({402, 224, 45, 22}, info), QColor(255, 255, 255));
    button(make_btnDisplayColour({458, 225, 51, 21}, info), QStringLiteral("color"));
    swatch(make_colDisplayShadow({402, 257, 45, 21}, info), QColor(255, 255, 255));
    button(make_btnDisplayShadow({458, 257, 51, 21}, info), QStringLiteral("color"));
    check(make_chkDisplayShadow({50, 258, 200, 20}, info), QStringLiteral("Add drop shadow:"));
    label(make_StaticText36({50, 292, 180, 20}, info), QStringLiteral("Position of information:"));
    check(make_chkDisplayFilename({30, 110, 280, 20}, info),
          QStringLiteral("Display Filename/Title of image"));
    field(make_spnFontSize({250, 192, 32, 21}, info), QStringLiteral("9"), 3);
    // Stands beside the font size field, at 250 + 32 + 1 = 283. The similarly named udFontSize1
    // further down has nothing to do with a font: 458 + 39 + 1 = 498 puts it beside spnCapOffset,
    // the position offset.
    make_udFontSize({283, 191, 12, 22}, info);
    label(make_StaticText37({30, 226, 150, 20}, info), QStringLiteral("Text colour:"), true);
    fw::CheckBox* comment = check(
        make_chkDisplayComment({30, 162, 330, 20}, info),
        QStringLiteral("Display Comment of image when available"),
        QStringLiteral("The file comment is set up on the Details tab when you right-click and "
                       "select properties on an image"));
    // The box is created all the same, so code that reads or sets it still has a control to work
    // with. Hidden, it leaves the row from y 162 to 182 blank.
    comment->setVisible(false); // a global setting of the settings file, never shown
    combo(make_cboDisplayPosition({310, 291, 200, 22}, info),
          {QStringLiteral("Top of display"), QStringLiteral("Bottom of display")});
    // Starts with no fonts listed, whereas cboCalFont on the calendar page starts with one.
    combo(make_cboFont({310, 192, 200, 22}, info), {}, true);
    label(make_StaticText39({50, 324, 180, 20}, info), QStringLiteral("Position Offset:"));
    field(make_spnCapOffset({458, 323, 39, 21}, info), QStringLiteral("9"), 3);
    make_udFontSize1({498, 322, 12, 22}, info);
    multilineLabel(make_StaticText38({20, 44, 487, 38}, {TabPanel1(), kInformation}),
                   QStringLiteral("You can specify to display information about the image at the "
                                  "top or bottom of the wallpaper, you can also include the days "
                                  "date."));
}

// These buttons are given no Place, so they belong to no tab page or group. Take care with the
// names: btnSaveEffects1 is "Close" and btnSaveEffects11 is "Save to FX Library". From left to
// right they stand at x 8, 304 and 432, which is not the order of creation.
void EffectsConfigWindow::createButtons() {
    button(make_btnSaveEffects({8, 441, 167, 29}), QStringLiteral("Save Effects for Monitor 1"));
    button(make_btnSaveEffects1({432, 441, 97, 29}), QStringLiteral("Close"));
    button(make_btnSaveEffects11({304, 441, 116, 29}), QStringLiteral("Save to FX Library"));
}

} // namespace skyloom
