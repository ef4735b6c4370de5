// The "Calendar" page: the month calendar drawn on the monitor's picture.
#include "main/ui/effectseditor/construction.h"
#include "main/ui/effectseditor/effectsconfig.h"

namespace skyloom {

using namespace layout;

// Creates GroupBox4, which createCalendar2() looks up again, so this half has to run first.
void EffectsConfigWindow::createCalendar1() {
    group(make_GroupBox4({20, 78, 502, 339}, {TabPanel1(), kCalendar}), QStringLiteral("Calendar"));
    const fw::Place calendar{GroupBox4()};
    check(make_chkCalDisplay({28, 98, 226, 17}, calendar), QStringLiteral("Display Calendar"));
    label(make_StaticText8({28, 126, 121, 21}, calendar), QStringLiteral("Text style and size:"),
          true);
    // Starts with the single entry Trebuchet MS. The closing true is also passed for cboFont on
    // the information page, whereas plain list choosers such as cboPosition leave it out.
    combo(make_cboCalFont({294, 126, 156, 21}, calendar), {QStringLiteral("Trebuchet MS")}, true);
    field(make_spnCalFontSize({458, 127, 39, 21}, calendar), QStringLiteral("12"), 3);
    make_udCalFontSize({497, 126, 12, 22}, calendar);
    label(make_StaticText7({28, 156, 168, 21}, calendar), QStringLiteral("Text colour:"), true);
    label(make_StaticText9({28, 183, 168, 21}, calendar),
          QStringLiteral("Current day highlight colour:"), true);
    label(make_StaticText10({28, 215, 121, 21}, calendar), QStringLiteral("Position:"), true);
    label(make_StaticText12({28, 240, 121, 21}, calendar), QStringLiteral("Spacing:"), true);
    swatch(make_colCalText({402, 153, 45, 21}, calendar), QColor(255, 255, 255));
    // The row, not the name, tells what a colour button belongs to: this one goes with colCalText,
    // and btnDisplayColour21 at y 183 goes with colCalCurrentDay. btnDisplayColour is another
    // button, on the information page.
    button(make_btnDisplayColour2({458, 156, 51, 21}, calendar), QStringLiteral("color"));
    swatch(make_colCalCurrentDay({401, 183, 45, 21}, calendar), QColor(255, 255, 0));
}

void EffectsConfigWindow::createCalendar2() {
    const fw::Place calendar{GroupBox4()};
    button(make_btnDisplayColour21({458, 183, 51, 21}, calendar), QStringLiteral("color"));
    field(make_spnCalX({371, 215, 36, 21}, calendar), QStringLiteral("50"), 4);
    // The udPiP arrows stand beside calendar fields in spite of their names: 371 + 36 + 1 = 408
    // puts this one next to spnCalX. By the same sum udPiPY1 goes with spnCalY, udPiPY11 with
    // spnCalSpacing, udPiPY111 with spnCalTintSpacing and udPiPY1111 with spnCalTintOpacity.
    make_udPiPX1({408, 214, 12, 22}, calendar);
    fw::Label* comma = label(make_StaticText11({432, 212, 14, 24}, calendar), QStringLiteral(","),
                             false, fw::Align::Center);
    // Opacity is set separately on the returned label, which is why the comma is kept in a
    // variable.
    comma->setOpaque(true);
    field(make_spnCalY({461, 215, 36, 21}, calendar), QStringLiteral("50"), 4);
    make_udPiPY1({498, 214, 12, 22}, calendar);
    field(make_spnCalSpacing({461, 242, 36, 21}, calendar), QStringLiteral("50"), 4);
    make_udPiPY11({498, 241, 12, 22}, calendar);
    check(make_chkCalDropShadow({28, 275, 157, 21}, calendar), QStringLiteral("Add drop shadow"));
    swatch(make_colCalShadowCol({401, 275, 45, 21}, calendar), QColor(0, 0, 0));
    button(make_btnDisplayShadow2({458, 275, 51, 21}, calendar), QStringLiteral("color"));
    check(make_chkCalBackTint({28, 308, 254, 21}, calendar),
          QStringLiteral("Add background tint behind calendar"));
    swatch(make_colCalTintCol({401, 306, 45, 21}, calendar), QColor(0, 0, 0));
    // Goes with the tint swatch in its row, not with the shadow; the shadow's button is
    // btnDisplayShadow2.
    button(make_btnDisplayShadow21({458, 306, 51, 21}, calendar), QStringLiteral("color"));
    label(make_StaticText44({46, 336, 183, 21}, calendar),
          QStringLiteral("Spacing around calendar:"), true);
    field(make_spnCalTintSpacing({460, 336, 36, 21}, calendar), QStringLiteral("5"), 2);
    make_udPiPY111({497, 335, 12, 22}, calendar);
    label(make_StaticText45({46, 361, 183, 21}, calendar),
          QStringLiteral("Opacity of background tint (%)"), true);
    field(make_spnCalTintOpacity({460, 361, 36, 21}, calendar), QStringLiteral("50"), 2);
    make_udPiPY1111({497, 360, 12, 22}, calendar);
    check(make_chkCalendarMonday({28, 386, 282, 17}, calendar),
          QStringLiteral("Start week on Monday instead of Sunday"));
    // Placed on the tab page itself, not in GroupBox4, so that it stands above the frame: 44 + 32
    // = 76, two pixels short of the group's top at 78.
    multilineLabel(make_StaticText6({20, 44, 463, 32}, {TabPanel1(), kCalendar}),
                   QStringLiteral("These options allow you to display a calendar on one or all "
                                  "your monitors."));
}

} // namespace skyloom
