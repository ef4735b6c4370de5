#include "main/ui/dialogs/previewwindow.h"

#include "main/ui/dialogs/controlstyle.h"

#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWindow>
#include <algorithm>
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
    // Framed as the main window is, until it has a frame of its own.
    const QMargins framed = frameMargins();
    const QMargins frame = framed.isNull() ? mainWindow.frameMargins() : framed;
    const QScreen* screen = mainWindow.screen();
    const QPoint place = previewPlace(
        QRect(mainWindow.Left(), whole.y(), mainWindow.Width(), whole.height()),
        QSize(Width(), geometry().height()), frame, screen ? screen->availableGeometry() : QRect());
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

QPoint previewPlace(const QRect& main, QSize preview, const QMargins& frame,
                    const QRect& available) {
    const double top = main.y() + (main.height() / 2.0 - preview.height() / 2.0);
    QPoint place(main.x() + main.width() + 10, int(std::trunc(top)));
    if (!available.isValid()) {
        return place;
    }
    // The frame's edges as they would lie.
    const int leftmost = available.left() + frame.left();
    const int rightmost = available.left() + available.width() - frame.right() - preview.width();
    const int topmost = available.top() + frame.top();
    const int lowest = available.top() + available.height() - frame.bottom() - preview.height();
    if (place.x() > rightmost) {
        const int left = main.x() - 10 - preview.width();
        place.setX(left >= leftmost ? left : std::max(leftmost, std::min(place.x(), rightmost)));
    }
    place.setY(std::max(topmost, std::min(place.y(), lowest)));
    return place;
}

} // namespace skyloom
