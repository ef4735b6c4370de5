#include "main/ui/mainwindow/keepselection.h"

#include "platform/ui/listbox.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>

namespace skyloom {

namespace {

class SelectionKeeper : public QObject {
public:
    explicit SelectionKeeper(QTreeView* tree) : QObject(tree), tree_(tree) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        (void)watched;
        // Only these events are looked at: others come while the tree is being destroyed, when
        // it can no longer be asked.
        const QEvent::Type type = event->type();
        if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
             type != QEvent::KeyPress) ||
            !tree_->selectionModel()->hasSelection()) {
            return false;
        }
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex row = tree_->indexAt(mouse->position().toPoint());
            // Nothing under the mouse, or the selected row with Control: the click would clear.
            return !row.isValid() || (tree_->selectionModel()->isSelected(row.siblingAtColumn(0)) &&
                                      (mouse->modifiers() & Qt::ControlModifier) != 0);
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
    QTreeView* tree_;
};

} // namespace

void keepSelection(fw::ListBox* list) {
    QTreeView* tree = list->tree();
    auto* keeper = new SelectionKeeper(tree);
    tree->viewport()->installEventFilter(keeper);
    tree->installEventFilter(keeper);
}

} // namespace skyloom
