// The screen-size window's controls and geometry.
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/dialogs/screenswindow.h"

namespace skyloom {

using ui::tahoma;

// Runs in the constructor before the actions are assigned, since PushButton1() and PushButton2()
// must exist by then.
void ScreensWindow::buildControls() {
    auto* intro = tahoma(make_Label1({10, 5, 500, 33}));
    intro->setMultiline(true);
    intro->setText(QStringLiteral(
        "If Skyloom has incorrectly detected your desktop resolutions you can overide the values "
        "here. Be warned though, if your resolution changes Skyloom will not re-adjust."));

    // Made before the loop, which passes GroupBox1() as the parent of each row's controls.
    tahoma(make_GroupBox1({10, 60, 560, 204}))->setCaption(QStringLiteral("Monitors"));

    // One row per monitor: label, width field, height field. Monitors 1 to 5 in the left
    // column, 6 to 10 in the right one.
    struct Row {
        // Pointers to the make_ members let one loop build fields whose names differ in case, such
        // as monitor1width and monitor2Width.
        fw::Label* (ScreensWindow::*label)(const fw::Box&, const fw::Place&);
        fw::TextField* (ScreensWindow::*width)(const fw::Box&, const fw::Place&);
        fw::TextField* (ScreensWindow::*height)(const fw::Box&, const fw::Place&);
    };
    // Entry i belongs to monitor i + 1, so the order must stay: a swapped entry would put another
    // monitor's field beside the label. Label numbers run one ahead, Label2 being monitor 1's.
    const Row rows[formats::kMonitorCount] = {
        {&ScreensWindow::make_Label2, &ScreensWindow::make_monitor1width,
         &ScreensWindow::make_monitor1Height},
        {&ScreensWindow::make_Label3, &ScreensWindow::make_monitor2Width,
         &ScreensWindow::make_monitor2Height},
        {&ScreensWindow::make_Label4, &ScreensWindow::make_monitor3Width,
         &ScreensWindow::make_monitor3Height},
        {&ScreensWindow::make_Label5, &ScreensWindow::make_monitor4Width,
         &ScreensWindow::make_monitor4Height},
        {&ScreensWindow::make_Label6, &ScreensWindow::make_monitor5Width,
         &ScreensWindow::make_monitor5Height},
        {&ScreensWindow::make_Label7, &ScreensWindow::make_monitor6width,
         &ScreensWindow::make_monitor6Height},
        {&ScreensWindow::make_Label8, &ScreensWindow::make_monitor7Width,
         &ScreensWindow::make_monitor7Height},
        {&ScreensWindow::make_Label9, &ScreensWindow::make_monitor8Width,
         &ScreensWindow::make_monitor8Height},
        {&ScreensWindow::make_Label10, &ScreensWindow::make_monitor9Width,
         &ScreensWindow::make_monitor9Height},
        {&ScreensWindow::make_Label11, &ScreensWindow::make_monitor10Width,
         &ScreensWindow::make_monitor10Height},
    };
    // Rows are 33 apart; the last ends at 219 + 21 = 240, inside the group box, which ends at 60 +
    // 204 = 264. An eleventh monitor would wrap round to the right column's first row and cover
    // monitor 6.
    constexpr int kRowTops[5] = {87, 120, 153, 186, 219};
    for (int i = 0; i < formats::kMonitorCount; ++i) {
        const bool right = i >= 5;
        const int top = kRowTops[i % 5];
        // The right column is the left one moved by 299. For i = 7 (monitor 8) top is kRowTops[2]
        // = 153 and the lefts are 319, 403 and 484.
        const int labelLeft = right ? 319 : 20;
        const int widthLeft = right ? 403 : 104;
        const int heightLeft = right ? 484 : 185;
        // Copied out first: g++ 12 miscompiles a bounds-checked array element used directly as
        // a member pointer in a call (-fsanitize=bounds reads a garbage index).
        const Row row = rows[i];
        auto* label = tahoma((this->*row.label)({labelLeft, top, 72, 21}, GroupBox1()));
        label->setText(QStringLiteral("Monitor %1:").arg(i + 1));
        tahoma((this->*row.width)({widthLeft, top, 69, 21}, GroupBox1()));
        tahoma((this->*row.height)({heightLeft, top, 69, 21}, GroupBox1()));
    }

    // These three sit below the group box and have no parent passed; Close ends at 484 + 86 = 570,
    // level with the group's right edge.
    tahoma(make_chkForceScreens({10, 278, 192, 23}))
        ->setCaption(QStringLiteral("Use these screen resoltuions"));
    tahoma(make_PushButton1({230, 276, 120, 27}))->setCaption(QStringLiteral("Save and Close"));
    tahoma(make_PushButton2({484, 276, 86, 27}))->setCaption(QStringLiteral("Close"));
}

} // namespace skyloom
