#include "main/ui/mainwindow/keepselection.h"

#include "platform/ui/listbox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

namespace skyloom {

namespace {

class SelectionKeeper : public QObject {
public:
    explicit SelectionKeeper(QTreeWidget* tree) : QObject(tree), tree_(tree) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        (void)watched;
        if (tree_->selectedItems().isEmpty()) {
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            QTreeWidgetItem* item = tree_->itemAt(mouse->position().toPoint());
            // Nothing under the mouse, or the selected row with Control: the click would clear.
            return !item || (item->isSelected() && (mouse->modifiers() & Qt::ControlModifier) != 0);
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            return key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier) != 0;
        }
        default:
            return false;
        }
    }

private:
    QTreeWidget* tree_;
};

} // namespace

void keepSelection(fw::ListBox* list) {
    QTreeWidget* tree = list->tree();
    auto* keeper = new SelectionKeeper(tree);
    tree->viewport()->installEventFilter(keeper);
    tree->installEventFilter(keeper);
}

} // namespace skyloom
