#pragma once
// Menus: a tree of items for a window's menu bar (Window::setMenuBar) and for contextual menus
// popped up at the mouse; and the contextual-menu control whose rows are built at run time.
//
// With no display (the offscreen platform) a pop-up returns at once with nothing chosen, unless
// a dialog sink (dialogs.h) chooses.

#include "platform/pictures/picture.h"
#include "platform/ui/controls.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QMenuBar;

namespace fw {

class MenuItem {
public:
    explicit MenuItem(const QString& text = {}, const QString& name = {});
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    QString Text;             // "-" makes a separator
    QString Name;             // how code finds the item
    QString KeyboardShortcut; // a key sequence as Qt writes it: "Ctrl+Q", "Ctrl+Shift+N"
    bool Enabled = true;
    bool Checked = false;
    PicturePtr Icon; // shown beside the text; none when null
    QVariant Tag;    // whatever the menu's builder wants back with the choice
    // Runs when the item is chosen from a menu bar; true when handled.
    std::function<bool()> Action;

    bool isSeparator() const { return Text == u"-"; }

    MenuItem* Append(const QString& text, const QString& name = {});
    MenuItem* Append(std::unique_ptr<MenuItem> item);
    MenuItem* Insert(int index, const QString& text, const QString& name = {}); // 0 .. Count()
    void Remove(int index);
    void RemoveAll();
    int Count() const { return int(children_.size()); }
    MenuItem* Item(int index) const; // raises OutOfBoundsException outside 0 .. Count() - 1
    MenuItem* Parent() const { return parent_; }
    // This item or the first below it with that name (exact), depth first; nullptr if none.
    MenuItem* find(const QString& name);

    // Shows the children as a contextual menu at the mouse and waits until it closes. Returns
    // the item chosen (runs no Action), nullptr when nothing was chosen or there is no display.
    MenuItem* Popup();

private:
    std::vector<std::unique_ptr<MenuItem>> children_;
    MenuItem* parent_ = nullptr;
};

// The contextual-menu control: rows of text added at run time; Popup shows them at the mouse
// and, when a row is chosen, runs Action with the row's text before it returns.
class ContextualMenu : public Control {
public:
    explicit ContextualMenu(const ControlInit& init);

    void AddRow(const QString& text);
    void AddSeparator();
    void DeleteAllRows();
    int ListCount() const { return items_.Count(); }
    QString List(int row) const; // raises OutOfBoundsException outside the rows
    MenuItem& items() { return items_; }

    // The chosen row's text, or "" when nothing was chosen.
    QString Popup();

    std::function<void(const QString& text)> Action;

private:
    MenuItem items_;
};

namespace detail {
// Builds Qt menus from a tree; choosing a menu-bar item runs its Action as a handler of the
// window that holds the bar.
void fillMenuBar(QMenuBar& bar, MenuItem& root, Window* window);
void fillMenu(QMenu& menu, MenuItem& parent);
} // namespace detail

} // namespace fw
