#include "main/ui/dialogs/previewwindow.h"

#include "main/ui/dialogs/controlstyle.h"

#include <QPoint>
#include <QRect>
#include <QWindow>
#include <cmath>

namespace skyloom {

using namespace Qt::StringLiterals;

PreviewWindow::PreviewWindow() : fw::Window(kWidth, kHeight, u"Preview"_s) {
    setFloating(true);
    setResizeable(true);
    setMinSize(64, 64);
    setMaxSize(32000, 32000);
    setMinimizeButton(false);
    setMaximizeButton(false);
    setCentred(false);
    setSkipTaskbar(true); // listed with the main window, which it belongs to (showPreview)

    auto* frame = make_Rectangle1({0, 0, 131, 99});
    frame->LockRight = true;
    frame->LockBottom = true;
    frame->setFillColor(Qt::white);
    frame->setBorderColor(Qt::black);
    frame->setBorderWidth(1);

    auto* picture = make_imgCatPic({1, 1, 129, 97}, Rectangle1());
    picture->widget()->setFocusPolicy(Qt::NoFocus);

    auto* details = ui::tahoma(make_lblImageDim({0, 101, 130, 63}));
    details->LockTop = false;
    details->LockRight = true;
    details->LockBottom = true;
    details->setMultiline(true);
    details->setTextAlign(fw::Align::Center);

    imgCatPic()->Open = [this] {
        imgCatPic()->Refresh();
    };
}

void PreviewWindow::showPreview(fw::Window& mainWindow) {
    // Centred on the whole main window: its Top and Height leave out its menu bar.
    const QRect whole = mainWindow.geometry();
    const QPoint place = previewPlace(
        QRect(mainWindow.Left(), whole.y(), mainWindow.Width(), whole.height()), Height());
    setLeft(place.x());
    setTop(place.y());
    // It belongs to the window that opened it, as a dialog does, so that the window manager
    // keeps it with that window rather than with the program's hidden leader window.
    if (QWindow* owner = mainWindow.windowHandle()) {
        winId();
        windowHandle()->setTransientParent(owner);
    }
    Show();
    mainWindow.activateWindow();
    mainWindow.setFocus();
}

void PreviewWindow::Event_MouseExit() {
    const SizeKeeper& keeper = sizeKeeper();
    if (keeper.sizeKept) {
        keeper.sizeKept(Width(), Height());
    }
    if (keeper.save) {
        keeper.save();
    }
}

void PreviewWindow::Event_Resizing() {
    imgCatPic()->setBackdrop(nullptr);
}

void PreviewWindow::Event_Close() {
    if (const auto& kept = sizeKeeper().sizeKept) {
        kept(Width(), Height());
    }
}

PreviewWindow::SizeKeeper& PreviewWindow::sizeKeeper() {
    static SizeKeeper keeper;
    return keeper;
}

void hidePreviewWindow() {
    if (fw::SingleInstance<PreviewWindow>::exists()) {
        frmPreview()->Hide();
    }
}

QPoint previewPlace(const QRect& main, int previewHeight) {
    const double top = main.y() + (main.height() / 2.0 - previewHeight / 2.0);
    return {main.x() + main.width() + 10, int(std::trunc(top))};
}

} // namespace skyloom
