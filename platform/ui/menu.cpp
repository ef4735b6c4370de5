/*
 * Keeps menu items as a tree of owned children and turns that tree into Qt menus. fill lays out
 * one level and reaches deeper ones through addSubmenu, which runs it again whenever a submenu
 * opens. A choice comes back in two ways: menus filled with runActions call the item's Action when
 * triggered, while MenuItem::Popup runs no Action and reads the item from the chosen QAction. The
 * Qt actions hold plain pointers into the tree, so an item must outlive the actions built from it.
 */
#include "platform/ui/menu.h"

#include "platform/core/handlerfailure.h"
#include "platform/ui/display.h"
#include "platform/ui/messagebox.h"

#include "platform/core/exceptions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"

#include <QCursor>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace fw {

MenuItem::MenuItem(const QString& text, const QString& name) : Text(text), Name(name) {}

MenuItem* MenuItem::Append(const QString& text, const QString& name) {
    return Append(std::make_unique<MenuItem>(text, name));
}

// Takes ownership. The returned pointer stays valid while the vector grows, because only the
// unique_ptrs move, and dies with the item's removal.
MenuItem* MenuItem::Append(std::unique_ptr<MenuItem> item) {
    if (!item) {
        throw NilObjectException(QStringLiteral("no menu item to append"));
    }
    item->parent_ = this;
    children_.push_back(std::move(item));
    return children_.back().get();
}

// An index equal to Count() adds at the end: with 3 children, 3 is accepted and 4 raises.
MenuItem* MenuItem::Insert(int index, const QString& text, const QString& name) {
    if (index < 0 || index > Count()) {
        throw OutOfBoundsException(QStringLiteral("no menu position ") + QString::number(index));
    }
    auto item = std::make_unique<MenuItem>(text, name);
    item->parent_ = this;
    MenuItem* raw = item.get();
    children_.insert(children_.begin() + index, std::move(item));
    return raw;
}

// Destroys the item with everything below it, so pointers to any of them are dead afterwards.
void MenuItem::Remove(int index) {
    Item(index); // bounds
    children_.erase(children_.begin() + index);
}

void MenuItem::RemoveAll() {
    children_.clear();
}

MenuItem* MenuItem::Item(int index) const {
    if (index < 0 || index >= Count()) {
        throw OutOfBoundsException(QStringLiteral("no menu item ") + QString::number(index));
    }
    return children_[size_t(index)].get();
}

// Names are empty by default, so a search for an empty name stops at the first unnamed item, which
// may be this one.
MenuItem* MenuItem::find(const QString& name) {
    if (Name == name) {
        return this;
    }
    for (const auto& child : children_) {
        if (MenuItem* found = child->find(name)) {
            return found;
        }
    }
    return nullptr;
}

namespace detail {

namespace {

constexpr const char* kItemProperty = "fwMenuItem";

// Null when the menu was dismissed without an action, and also for an action that carries no item,
// such as a submenu's own.
MenuItem* itemOf(const QAction* action) {
    return action ? static_cast<MenuItem*>(action->property(kItemProperty).value<void*>())
                  : nullptr;
}

// Actions run as handlers of window (none for a null window or runActions false).
void fill(QMenu& menu, MenuItem& parent, bool runActions, Window* window);

// A submenu is rebuilt each time it opens, so it shows the tree as it is then.
QMenu* addSubmenu(QWidget& owner, MenuItem& item, bool runActions, Window* window) {
    auto* sub = new QMenu(item.Text, &owner);
    sub->setEnabled(item.Enabled);
    fill(*sub, item, runActions, window);
    QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, &item, runActions, window] {
        sub->clear();
        // clear() leaves nested menus alive, since they are child widgets of sub; without this
        // each opening would add another set.
        qDeleteAll(sub->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
        fill(*sub, item, runActions, window);
    });
    return sub;
}

void fill(QMenu& menu, MenuItem& parent, bool runActions, Window* window) {
    for (int i = 0; i < parent.Count(); ++i) {
        MenuItem* item = parent.Item(i);
        if (item->isSeparator()) {
            menu.addSeparator();
            continue;
        }
        // An item with children only opens its submenu: its own Action, shortcut and Checked are
        // not used.
        if (item->Count() > 0) {
            QMenu* sub = addSubmenu(menu, *item, runActions, window);
            if (item->Icon) {
                sub->setIcon(QIcon(QPixmap::fromImage(item->Icon->image())));
            }
            menu.addMenu(sub);
            continue;
        }
        QAction* action = menu.addAction(item->Text);
        if (item->Icon) {
            action->setIcon(QIcon(QPixmap::fromImage(item->Icon->image())));
        }
        action->setProperty(kItemProperty, QVariant::fromValue(static_cast<void*>(item)));
        action->setEnabled(item->Enabled);
        // setChecked has no effect on an action that is not checkable, hence the order. Choosing a
        // ticked item unticks the QAction but leaves item->Checked alone, so a rebuild ticks it
        // again.
        action->setCheckable(item->Checked);
        action->setChecked(item->Checked);
        if (!item->KeyboardShortcut.isEmpty()) {
            action->setShortcut(QKeySequence(item->KeyboardShortcut));
        }
        if (runActions) {
            // A menu-bar item of a closed window runs nothing, as its controls run nothing.
            QObject::connect(action, &QAction::triggered, action, [item, window] {
                if (item->Action && (window == nullptr || !window->isClosed())) {
                    const OneNotice press;
                    runTellingFailures(item->Action);
                }
            });
        }
    }
}

} // namespace

void fillMenu(QMenu& menu, MenuItem& parent) {
    fill(menu, parent, true, nullptr);
}

// The top level is read once and added to whatever the bar already holds. Later changes inside a
// submenu show when it opens, but an item added to root, or a first child given to an empty title,
// needs the bar filled again.
void fillMenuBar(QMenuBar& bar, MenuItem& root, Window* window) {
    for (int i = 0; i < root.Count(); ++i) {
        MenuItem* item = root.Item(i);
        if (item->isSeparator()) {
            bar.addSeparator();
        } else if (item->Count() > 0) {
            bar.addMenu(addSubmenu(bar, *item, true, window));
        } else {
            // A menu without items still shows its title.
            QMenu* empty = bar.addMenu(item->Text);
            empty->setEnabled(item->Enabled);
        }
    }
}

} // namespace detail

MenuItem* MenuItem::Popup() {
    tellGatheredNotices();
    // The sink is asked before the display and the item count are checked, so it can choose
    // without a screen.
    if (DialogSink* sink = dialogSink()) {
        return sink->popup(*this);
    }
    if (!displayAvailable() || Count() == 0) {
        return nullptr;
    }
    QMenu menu;
    detail::fill(menu, *this, false, nullptr);
    // The result points into the item tree, not into the local menu, so it outlives this call.
    return detail::itemOf(menu.exec(QCursor::pos()));
}

ContextualMenu::ContextualMenu(const ControlInit& init) : Control(init, new QWidget) {
    // Not a visible control: it has no area of its own.
    widget()->resize(0, 0);
    widget()->setVisible(false);
}

// Separators are known by their text alone, so a row with the text "-" becomes one. They count as
// rows in List and ListCount.
void ContextualMenu::AddRow(const QString& text) {
    items_.Append(text);
}

void ContextualMenu::AddSeparator() {
    items_.Append(QStringLiteral("-"));
}

void ContextualMenu::DeleteAllRows() {
    items_.RemoveAll();
}

QString ContextualMenu::List(int row) const {
    return items_.Item(row)->Text;
}

QString ContextualMenu::Popup() {
    MenuItem* chosen = items_.Popup();
    if (!chosen) {
        return {};
    }
    // Copied before the handler runs, since DeleteAllRows called there would destroy the chosen
    // item.
    const QString text = chosen->Text;
    const OneNotice press;
    fire(Action, text);
    return text;
}

} // namespace fw
