// The main window's own behaviour: the category-update strip and the close box.
#include "main/ui/mainwindow/mainwindow.h"

#include "main/ui/dialogs/apphooks.h"

#include <QCoreApplication>

namespace skyloom {

// The window grows first, by 582 - 535 = 47 pixels, so there is room for the strip when it moves
// in.
void MainWindow::showCategoryUpdateStrip() {
    setHeight(kUpdatingHeight);
    rctCatUpdater()->setVisible(true);
    rctCatUpdater()->setLeft(kStripLeft);
    rctCatUpdater()->Refresh();
}

// The strip leaves first: at 680 it lies beyond the window's width of 656, and only then does the
// window shrink.
void MainWindow::parkCategoryUpdateStrip() {
    rctCatUpdater()->setLeft(kStripParkedLeft);
    setHeight(kHeight);
    rctCatUpdater()->Refresh();
}

bool MainWindow::Event_CancelClose(bool appQuitting) {
    return ui::hideUnlessQuitting(*this, appQuitting);
}

// Created at the first call, so handlers can be attached before any window exists.
MainWindow::EventHandlers& MainWindow::eventHandlers() {
    static EventHandlers handlers;
    return handlers;
}

void MainWindow::Event_Open() {
    // Calling an empty std::function would throw, so an unattached handler is skipped.
    if (const auto& open = eventHandlers().open) {
        open(*this);
    }
}

void MainWindow::Event_Close() {
    if (const auto& close = eventHandlers().close) {
        close(*this);
    }
}

void MainWindow::Event_MouseMove(int x, int y) {
    if (const auto& move = eventHandlers().mouseMove) {
        move(*this, x, y);
    }
}

void MainWindow::update(const QString& unused) {
    (void)unused;
    // Other handlers may run inside this call, so callers should expect selections and fields to
    // have changed when it returns.
    QCoreApplication::processEvents();
}

} // namespace skyloom
