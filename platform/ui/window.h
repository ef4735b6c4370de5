#pragma once
// The framework's window: a hidden top-level widget holding named controls at absolute
// positions, its own events, and one lazily built instance per window class.
//
// The pattern of a window class (name, member and accessor of a control in one place):
//
//   class PreferencesWindow : public fw::Window {
//       FW_CONTROL(fw::TabPanel, TabPanel1)          // TabPanel1() and make_TabPanel1(box, place)
//       FW_CONTROL(fw::CheckBox, chkHighQuality)
//   public:
//       PreferencesWindow() : Window(604, 504, QStringLiteral("Skyloom Preferences")) {
//           make_TabPanel1({5, 5, 596, 493})->setPages({"Options", "Advanced"});
//           make_chkHighQuality({18, 40, 200, 20}, {TabPanel1(), 0})->setCaption("High quality");
//           chkHighQuality()->Action = [this] { chkHighQuality_Action(); }; // bind last
//       }
//       bool Event_CancelClose(bool appQuitting) override {
//           if (!appQuitting) {
//               Hide();
//           }
//           return !appQuitting;
//       }
//       void chkHighQuality_Action();
//   };
//   inline PreferencesWindow* frmPreferences() {
//       return fw::SingleInstance<PreferencesWindow>::get();
//   }
//
// The constructor builds the controls (in declaration order: later ones are in front); the first
// call of the accessor builds the window, runs the controls' Open events and then Event_Open,
// and returns it; later calls return the same window; after the window was closed the next call
// builds a new one. Code that reaches a control by name uses control<Kind>(name).
//
// Closing and waiting. A window outlives every handler, by construction: every event Qt
// delivers runs as a handler (fw::Application, application.h, counts them in one place), so
// the rule holds whoever bound the handler (a control's event, a menu-bar item, a timer, a plain
// QObject::connect on a widget's signal) and whichever window it closes. Close, requestClose,
// closeAll and quit only hide a window (its controls' events and its menu-bar items stop), and a
// closed window is deleted (from the event loop) once no handler runs any more, whatever they did
// meanwhile to let events run: a wait of thread.h, QCoreApplication::processEvents, a local
// QEventLoop, a modal dialog. A handler may therefore keep a window's pointer across such a pump
// and touch it afterwards (it asks isClosed(), or ended() of its WindowWait, before it goes on
// with the window's work); what it must not do is keep a window's pointer past its own return,
// nor a thread body across a yield outside every handler. Code that runs handlers outside the
// event loop (a program's start before exec) holds a fw::HandlerScope (thread.h) meanwhile.
//
// A handler that waits with events running (an HTTP request, Sleep on the interface thread, a
// loop that lets events through) holds a WindowWait for its window, which either keeps the
// window from taking input for the handler's duration (the window does not respond; its close
// box, and a Close or Cancel button that the wait names, still work) or leaves it open to the
// user; when the window closes meanwhile (its close box, its Close button, quit closes them
// all), the handler's waits end at once (a request is aborted and its connection closed) and
// ended() tells it to end quietly:
//
//   void EffectsLibraryWindow::PushButton1_Action() {
//       fw::WindowWait busy(this, fw::WindowWait::Input::Blocked, btnClose());
//       const QString reply = socket.Get(url, 80);   // returns at once once the window closed
//       if (busy.ended()) {
//           return;                                   // touches no control, shows no message
//       }
//       ...
//   }

#include "platform/core/exceptions.h"
#include "platform/core/thread.h"
#include "platform/core/timer.h"
#include "platform/ui/controls.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <type_traits>
#include <vector>

class QMenuBar;
class QEventLoop;
class QScrollArea;

namespace fw {

class MenuItem;
class PushButton;
class WindowWait;

class Window : public QWidget {
public:
    // Content size in pixels; the window is built hidden, fixed in size, centred on the main
    // screen when first shown and kept inside its available area (title and menu bar on it).
    // A fixed-size window larger than that area takes what fits of it, its content scrolled.
    // A fixed-size window without a minimise button that is not floating is a dialog to the
    // window manager, transient for the window in front when it is shown; so is a window that
    // belongs to its opener (setBelongsToOpener). A dialog that has such an owner has no
    // task-bar entry of its own: the task bar lists it with its owner.
    Window(int width, int height, const QString& title = {});
    ~Window() override;

    // Frame.
    QString Title() const;
    void setTitle(const QString& title);
    // Screen position of the content area's top left corner (below any menu bar).
    int Left() const;
    int Top() const;
    void setLeft(int left);
    void setTop(int top);
    int Width() const;
    int Height() const;
    // Content size; controls follow by their locks (Control::LockBottom and friends).
    void setWidth(int width);
    void setHeight(int height);
    bool Resizeable() const { return resizeable_; }
    void setResizeable(bool resizeable);
    void setMinimizeButton(bool on);
    void setMaximizeButton(bool on);
    void setCloseButton(bool on);
    void setMinSize(int width, int height);
    void setMaxSize(int width, int height);
    // Centred on the main screen when first shown (the default); false keeps Qt's placement.
    void setCentred(bool centred) { centred_ = centred; }
    // When first shown, centred over the active window instead (the front-most of the
    // program's windows on screen while none is active, the main screen while none is shown);
    // implies centring.
    void setCentredOverActive(bool on) {
        overActive_ = on;
        centred_ = centred_ || on;
    }
    // A window that belongs to whichever window opens it, as a dialog does, also when it can be
    // resized or minimised: a dialog to the window manager, transient for the window in front
    // at each showing, and centred over it when first shown.
    void setBelongsToOpener(bool on) {
        belongsToOpener_ = on;
        setCentredOverActive(on);
        applyFrame();
    }
    // A floating window (a utility window that stays above the program's other windows).
    void setFloating(bool floating);
    // Kept out of the task bar (the window manager's skip-taskbar state) from its next showing.
    void setSkipTaskbar(bool skip) { skipTaskbar_ = skip; }
    bool skipsTaskbar() const { return skipTaskbar_; }
    bool isDialog() const {
        return !floating_ && (belongsToOpener_ || (!resizeable_ && !minimizeButton_));
    }

    bool Visible() const { return isVisible(); }
    void Show();
    void Hide();
    // Shows the window and waits until it is hidden or closed. With no display the dialog sink
    // (dialogs.h) gets the window and the call returns when the sink returns.
    void ShowModal();
    // Closes the window without asking (Event_Close runs); the window is destroyed afterwards.
    void Close();
    // Asks Event_CancelClose first; closes when it does not keep the window. True when closed.
    bool requestClose(bool appQuitting);
    // Asks every open window in turn, the newest first, as at quit. True when all closed.
    static bool closeAll(bool appQuitting);
    bool isClosed() const { return closed_; }
    // Closed as at quit (requestClose or closeAll with appQuitting): it stays its class's single
    // instance for as long as it exists, so code that runs on during the quit reads the values
    // it holds instead of a window built anew.
    bool closedAtQuit() const { return closedAtQuit_; }

    // The area the controls lie in (window coordinates are relative to it).
    QWidget* content() const { return content_; }
    // The frame the window manager drew around the window; null before it has one.
    QMargins frameMargins() const;
    // Whether the content is scrolled, as the screen is smaller than the window.
    bool contentScrolled() const { return scroll_ != nullptr; }

    // Menu bar: the children of the root are the menus. The window shares the tree.
    void setMenuBar(std::shared_ptr<MenuItem> root);
    MenuItem* MenuBar() const { return menuRoot_.get(); }
    // Rebuilds the menu bar after items were added or removed.
    void refreshMenuBar();
    QMenuBar* menuBarWidget() const { return menuBar_; }

    // Makes a control of kind C (see ControlInit) and registers it under its name.
    template <typename C> C* add(const QString& name, const Box& box, const Place& place = {}) {
        return adopt(std::make_unique<C>(ControlInit{this, name, -1, box, place}));
    }
    // A member of a control array: name and index together name it.
    template <typename C>
    C* addMember(const QString& name, int index, const Box& box, const Place& place = {}) {
        return adopt(std::make_unique<C>(ControlInit{this, name, index, box, place}));
    }
    // The control of that name (and index), or nullptr.
    Control* findControl(const QString& name, int index = -1) const;
    // The control of that name as kind C: raises NilObjectException when there is none and
    // TypeMismatchException when it is of another kind.
    template <typename C> C* control(const QString& name, int index = -1) const {
        Control* c = findControl(name, index);
        if (!c) {
            throw NilObjectException(QStringLiteral("no control named ") + name);
        }
        auto* typed = dynamic_cast<C*>(c);
        if (!typed) {
            throw TypeMismatchException(QStringLiteral("control ") + name +
                                        QStringLiteral(" is of another kind"));
        }
        return typed;
    }
    // In creation order.
    const std::vector<Control*>& controls() const { return order_; }
    int ControlCount() const { return int(order_.size()); }

    // Runs the controls' Open events, then Event_Open; only the first call does anything.
    void runOpen();

    // The window's own events.
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    // True keeps the window (the handler may hide it); appQuitting tells whether the program quits.
    virtual bool Event_CancelClose(bool appQuitting) {
        (void)appQuitting;
        return false;
    }
    virtual void Event_MouseMove(int x, int y) {
        (void)x;
        (void)y;
    }
    virtual void Event_Activate() {}
    virtual void Event_Deactivate() {}
    // The pointer left the window.
    virtual void Event_MouseExit() {}
    // The window's size changed other than through setWidth/setHeight (the user resizes it);
    // the controls have already followed by their locks.
    virtual void Event_Resizing() {}
    // After the content size changed (setWidth, setHeight), once the controls followed.
    virtual void Event_Resized() {}

    // The push buttons that Return and Escape press (PushButton::setDefault/setCancel).
    void setDefaultButton(PushButton* button) { defaultButton_ = button; }
    void setCancelButton(PushButton* button) { cancelButton_ = button; }
    PushButton* defaultButton() const { return defaultButton_; }
    PushButton* cancelButton() const { return cancelButton_; }

    // Moves and stretches the controls held by host after it grew by (dw, dh).
    void hostResized(QWidget* host, int dw, int dh);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename C> C* adopt(std::unique_ptr<C> control) {
        C* raw = control.get();
        registerControl(std::move(control));
        return raw;
    }
    void registerControl(std::unique_ptr<Control> control);
    void applyFrame();
    void applySize(int width, int height);
    void placeCentred();
    // The content's top left corner within the window.
    QPoint contentOrigin() const;
    // Sizes a fixed window to what of it fits in the available area, scrolling its content
    // when the whole does not.
    void fitToArea();
    // The task-bar entry of the dialogs this window owns: given back while it is hidden, since
    // the task bar lists them only with it, and taken again when it shows.
    void settleOwnedEntries(bool ownerShown);
    // Fits and places the window again once its frame is known, asking again up to triesLeft
    // times while it is not.
    void settleFrame(int triesLeft);
    void finishClose();
    friend class WindowWait;

    QWidget* content_;
    QScrollArea* scroll_ = nullptr; // holds content_ while the window is fitted smaller
    QMenuBar* menuBar_ = nullptr;
    std::shared_ptr<MenuItem> menuRoot_;
    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<Control*> order_;
    QHash<QString, Control*> byName_;
    PushButton* defaultButton_ = nullptr;
    PushButton* cancelButton_ = nullptr;
    bool resizeable_ = false;
    bool minimizeButton_ = true;
    bool maximizeButton_ = false;
    bool closeButton_ = true;
    bool centred_ = true;
    bool overActive_ = false;
    bool belongsToOpener_ = false;
    bool floating_ = false;
    bool placed_ = false;
    bool fitPending_ = false; // placed before the window manager gave the frame's size
    QRect placeOver_;         // what the first showing centred the window on
    QRect placeArea_;         // and the screen's available area then
    bool skipTaskbar_ = false;
    bool ownedEntry_ = false; // out of the task bar as its owner's dialog
    bool opened_ = false;
    bool closed_ = false;
    bool closedAtQuit_ = false;
    bool forceClose_ = false;
    bool askQuitting_ = false;
    QEventLoop* modalLoop_ = nullptr;
    std::vector<WindowWait*> waits_;
};

// A handler's hold on its window while it waits with events running (see Closing and waiting
// above): its waits end when the window closes, and the window's input may be blocked
// meanwhile. On the interface thread only, as a local of the handler.
class WindowWait {
public:
    enum class Input {
        Blocked, // the window takes no mouse or key input meanwhile (its close box still works)
        Open,    // the user may act on the window meanwhile
    };
    // closeButton, when given, takes input still while the rest of the window is blocked: the
    // window's own Close or Cancel button, whose handler closes the window and so ends the wait
    // as the close box does.
    WindowWait(Window* window, Input input, const Control* closeButton = nullptr);
    ~WindowWait();
    WindowWait(const WindowWait&) = delete;
    WindowWait& operator=(const WindowWait&) = delete;

    // The window was closed (or was already closed) while the handler held it.
    bool ended() const { return owner_.ended(); }

private:
    friend class Window;
    void end();

    Window* window_;
    WaitOwner owner_;
    std::unique_ptr<QObject> inputBlock_;
};

// One lazily built instance of window class W: built with W() or, when a Tag is given, with
// W(Tag{}), so that one class can have several single instances, one per tag.
template <typename W, typename Tag = void> class SingleInstance {
public:
    // The instance; builds it (constructor, then the Open events) when there is none or the
    // last one was closed, unless it was closed as at quit and still exists.
    static W* get() {
        QPointer<W>& p = slot();
        if (!p || (p->isClosed() && !p->closedAtQuit())) {
            if constexpr (std::is_void_v<Tag>) {
                p = new W();
            } else {
                p = new W(Tag{});
            }
            p->runOpen(); // re-entrant calls from Event_Open find the instance already
        }
        return p.data();
    }
    // Whether a live instance exists, without building one.
    static bool exists() {
        const QPointer<W>& p = slot();
        return p && !p->isClosed();
    }
    // Destroys the instance at once (tests).
    static void destroy() {
        QPointer<W>& p = slot();
        delete p.data();
        p = nullptr;
    }

private:
    static QPointer<W>& slot() {
        static QPointer<W> instance;
        return instance;
    }
};

} // namespace fw

// Declares a control of a window class in one place: the accessor Name(), the member and the
// maker make_Name(box, place), which creates the control under the name "Name". Leaves the class
// in a public section.
#define FW_CONTROL(Kind, Name)                                                                     \
public:                                                                                            \
    Kind* Name() const {                                                                           \
        return &fw::deref(Name##_, #Name);                                                         \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Kind* Name##_ = nullptr;                                                                       \
    Kind* make_##Name(const fw::Box& box, const fw::Place& place = {}) {                           \
        return Name##_ = add<Kind>(QStringLiteral(#Name), box, place);                             \
    }                                                                                              \
                                                                                                   \
public:

// A control array: the accessor Name(index) looks the member up by name and index;
// make_Name(index, box, place) creates one member.
#define FW_CONTROL_ARRAY(Kind, Name)                                                               \
public:                                                                                            \
    Kind* Name(int index) const {                                                                  \
        return control<Kind>(QStringLiteral(#Name), index);                                        \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Kind* make_##Name(int index, const fw::Box& box, const fw::Place& place = {}) {                \
        return addMember<Kind>(QStringLiteral(#Name), index, box, place);                          \
    }                                                                                              \
                                                                                                   \
public:
