// The main window's own behaviour: the category-update strip and the close box.
#include "main/ui/mainwindow/mainwindow.h"

#include "main/ui/dialogs/apphooks.h"

namespace skyloom {

void MainWindow::showCategoryUpdateStrip() {
    setHeight(kUpdatingHeight);
    rctCatUpdater()->setVisible(true);
    rctCatUpdater()->setLeft(kStripLeft);
    rctCatUpdater()->Refresh();
}

void MainWindow::parkCategoryUpdateStrip() {
    rctCatUpdater()->setLeft(kStripParkedLeft);
    setHeight(kHeight);
    rctCatUpdater()->Refresh();
}

bool MainWindow::Event_CancelClose(bool appQuitting) {
    return ui::hideUnlessQuitting(*this, appQuitting);
}

} // namespace skyloom
