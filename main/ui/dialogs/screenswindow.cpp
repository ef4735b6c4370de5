// The screen-size window's frame and behaviour.
#include "main/ui/dialogs/screenswindow.h"

#include "main/ui/dialogs/apphooks.h"

namespace skyloom {

ScreensWindow::ScreensWindow()
    : fw::Window(kWidth, kHeight, QStringLiteral("Screen Resolution Configuration")) {
    // A movable modal window: resizable, close box, no minimise or zoom box; it blocks the
    // other windows while shown but not the code that shows it.
    setResizeable(true);
    setMinimizeButton(false);
    setMaximizeButton(false);
    setCloseButton(true);
    setBelongsToOpener(true); // over the preferences window, which opens it
    setWindowModality(Qt::ApplicationModal);
    buildControls();

    PushButton1()->Action = [this] {
        PushButton1_Action();
    };
    PushButton2()->Action = [this] {
        PushButton2_Action();
    };
}

fw::TextField* ScreensWindow::widthField(int monitor) const {
    if (monitor < 1 || monitor > formats::kMonitorCount) {
        return nullptr;
    }
    const bool lowerCase = monitor == 1 || monitor == 6;
    return control<fw::TextField>(
        (lowerCase ? QStringLiteral("monitor%1width") : QStringLiteral("monitor%1Width"))
            .arg(monitor));
}

fw::TextField* ScreensWindow::heightField(int monitor) const {
    if (monitor < 1 || monitor > formats::kMonitorCount) {
        return nullptr;
    }
    return control<fw::TextField>(QStringLiteral("monitor%1Height").arg(monitor));
}

void ScreensWindow::PushButton1_Action() {
    ui::saveSettings();
    Hide();
}

void ScreensWindow::PushButton2_Action() {
    Hide();
}

bool ScreensWindow::Event_CancelClose(bool appQuitting) {
    return ui::hideUnlessQuitting(*this, appQuitting);
}

} // namespace skyloom
