#pragma once
// The base of every control: name, geometry in window coordinates, visibility, fonts and the
// mouse, focus and key events that all kinds share.
//
// A control is made by its window (Window::add, window.h) with a box given in WINDOW
// coordinates, also when it lies in a container (a tab panel page, a group box, a rectangle or a
// canvas): the box is mapped into the container's own coordinates here, and Left/Top read back
// in window coordinates. Moving a container moves its children. A control is shown only while
// its own Visible is true, its page is the current page of its tab panel and its parent is shown.
// Controls are stacked in creation order, a later one in front.
//
// Events are std::function members named after the framework's events. A window binds them after
// it has set a control up, so initial values set in the window's constructor run no handler.

#include "platform/core/handlerfailure.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

class QWidget;
class QEvent;

namespace fw {

class Window;
class Control;

// A box in window coordinates: left, top, width, height.
struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where a control lies: on the window itself (no parent), in a container, or on a page of a tab
// panel (pages count from 0).
struct Place {
    Place() = default;
    Place(Control* container, int tabPage = -1) : parent(container), page(tabPage) {}
    Control* parent = nullptr;
    int page = -1;
};

// What Window::add hands to a control's constructor.
struct ControlInit {
    Window* window = nullptr;
    QString name;
    int index = -1; // member index in a control array; -1 for a single control
    Box box;
    Place place;
};

// What a drag carries: a text, file paths (absolute), or both. A drag out offers text whole; a
// drop gives the text it received as lines instead (linesOfText, storedlines.h: none holds a
// line break, empty lines left out), so a dropped text reaches a row or a stored line only as
// the rows a file of its lines would be read back as.
struct DragItem {
    QString text;      // a drag out: the text offered
    QStringList files; // a drag out or a drop
    QStringList lines; // a drop: the dropped text's lines
};

// Horizontal text alignment, as the framework numbered it.
enum class Align { Default = 0, Left = 1, Center = 2, Right = 3 };

// The font of a control: "System" (or empty) is the system's font; a size of 0 keeps the
// system's standard size; other sizes are points, one point being one pixel (72 dpi).
QFont controlFont(const QString& family, double size, bool bold, bool italic, bool underline);

// True while a MouseDown handler runs for the platform's contextual-menu click (the right
// button); false outside MouseDown and for every other button.
bool IsContextualClick();

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& Name() const { return name_; }
    int Index() const { return index_; } // -1 unless a member of a control array
    Window* window() const { return window_; }
    QWidget* widget() const { return widget_; }
    Control* Parent() const { return parent_; }
    int PanelIndex() const { return page_; } // page of the parent tab panel, -1 when none

    // The control's own visibility (true also while its page or parent is hidden).
    bool Visible() const;
    void setVisible(bool visible);
    bool Enabled() const;
    void setEnabled(bool enabled);
    QString HelpTag() const;
    void setHelpTag(const QString& text);

    // Window coordinates. Setting them moves the control (and a container's children with it).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    void setBox(const Box& box);

    // Which edges of its parent the control keeps its distance to when the parent is resized.
    // Default: left and top. Locked left and right (or top and bottom) it stretches.
    bool LockLeft = true;
    bool LockTop = true;
    bool LockRight = false;
    bool LockBottom = false;

    // Text style; every text-bearing kind shows it.
    QString TextFont() const { return textFont_; }
    double TextSize() const { return textSize_; }
    bool Bold() const { return bold_; }
    bool Italic() const { return italic_; }
    bool Underline() const { return underline_; }
    void setTextFont(const QString& family);
    void setTextSize(double size);
    void setBold(bool bold);
    void setItalic(bool italic);
    void setUnderline(bool underline);

    void SetFocus();
    void Refresh();

    // Events shared by all kinds. Coordinates are relative to the control.
    // MouseDown returns true to take the click: the control's own handling of it is then
    // skipped, and MouseDrag and MouseUp follow.
    std::function<void()> Open; // once, when the window opens, before the window's Event_Open
    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseDrag;
    std::function<void(int x, int y)> MouseUp;
    std::function<void(int x, int y)> MouseMove;
    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    // The key typed as a text (Return chr(13), Tab chr(9), Backspace chr(8), Escape chr(27),
    // Delete chr(127), arrows chr(28) to chr(31)); true consumes the key.
    std::function<bool(const QString& key)> KeyDown;

    // Containers: the widget that holds the children placed on the given page (-1: no page).
    // Raises OutOfBoundsException for a page that does not exist; nullptr when not a container.
    virtual QWidget* childHost(int page) const;
    // All widgets that hold children (every page of a tab panel).
    virtual std::vector<QWidget*> childHosts() const;

    // Runs the Open event; Window calls it once.
    void runOpen();
    // Moves and stretches the control by its locks after its parent grew by (dw, dh).
    void followParentResize(int dw, int dh);

protected:
    // Takes the widget, puts it into its parent at the box and shows it.
    Control(const ControlInit& init, QWidget* widget);

    // Widgets whose mouse events count as the control's (a list's viewport, for instance).
    void watch(QWidget* w);
    // After the control's size or font changed: kinds with inner parts lay them out again.
    virtual void resized() {}
    // Called before the window is destroyed: no handler may run from then on.
    virtual void detach();

public:
    // True once the window is going: no handler runs any more.
    bool detached() const { return detached_; }
    // The one way a handler of this control runs: nothing once the window is closed or going.
    // An unbound handler gives R(), and so does one that fails: its failure is told here
    // (runTellingFailures, handlerfailure.h) and ends that handler alone.
    template <typename R, typename... P, typename... A>
    R fire(const std::function<R(P...)>& handler, A&&... args) const {
        if (!handler || detached_) {
            return R();
        }
        if constexpr (std::is_void_v<R>) {
            runTellingFailures([&] { handler(std::forward<A>(args)...); });
        } else {
            R result{};
            runTellingFailures([&] { result = handler(std::forward<A>(args)...); });
            return result;
        }
    }

private:
    friend class Window;
    friend class ControlEventHook;
    QPoint hostOrigin() const;
    void applyFont();
    bool handleEvent(QWidget* source, QEvent* event);

    Window* window_;
    QString name_;
    int index_;
    Control* parent_;
    int page_;
    QWidget* widget_;
    QWidget* host_;
    QString textFont_ = QStringLiteral("System");
    double textSize_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    bool mouseTaken_ = false;
    bool detached_ = false;
};

} // namespace fw
