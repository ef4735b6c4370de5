#include "platform/ui/window.h"
#include "platform/ui/display.h"
#include "platform/ui/messagebox.h"

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_oneline.h"
#include "platform/ui/dialogowner.h"

#include "platform/core/handlerfailure.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/placement.h"
#include "platform/ui/x11windowstate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace fw {

namespace {

// Every window alive, oldest first, for closeAll.
std::vector<QPointer<Window>>& openWindows() {
    static std::vector<QPointer<Window>> windows;
    return windows;
}

// Drops the mouse and key input meant for one window, but for one control's (its Close button).
class InputBlock : public QObject {
public:
    InputBlock(Window* window, QWidget* open) : window_(window), open_(open) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease: {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!window_ || widget == nullptr || widget->window() != window_.data()) {
                return false;
            }
            return !open_ || (widget != open_.data() && !open_->isAncestorOf(widget));
        }
        default:
            return false;
        }
    }

private:
    QPointer<Window> window_;
    QPointer<QWidget> open_;
};

// Deletes a closed window once no handler runs. Each try is the deferred deletion of a helper of
// its own: a window's own deferred deletion, once put off, cannot be posted again (Qt drops a
// second one for the same object while other events for it wait).
class WindowReaper : public QObject {
public:
    static void reap(Window* window) { (new WindowReaper(window))->deleteLater(); }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::DeferredDelete && window_) {
            if (handlerRuns()) {
                whenNoHandlerRuns([window = window_] {
                    if (window) {
                        reap(window);
                    }
                });
            } else {
                delete window_.data();
            }
        }
        return QObject::event(event);
    }

private:
    explicit WindowReaper(Window* window) : window_(window) {}
    QPointer<Window> window_;
};

} // namespace

Window::Window(int width, int height, const QString& title) : QWidget(nullptr) {
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setMouseTracking(true);
    content_->installEventFilter(this);
    setWindowTitle(title);
    applyFrame();
    applySize(qMax(0, width), qMax(0, height));
    openWindows().push_back(this);
}

Window::~Window() {
    for (WindowWait* wait : std::vector<WindowWait*>(waits_)) {
        wait->end();
        wait->window_ = nullptr;
    }
    // Handlers must not run while Qt takes the widgets down.
    for (Control* c : order_) {
        c->detach();
    }
    if (modalLoop_) {
        modalLoop_->quit();
    }
    delete content_; // the controls' widgets go while the controls still exist
    content_ = nullptr;
    auto& all = openWindows();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [this](const QPointer<Window>& w) { return !w || w == this; }),
              all.end());
}

QString Window::Title() const {
    return windowTitle();
}

void Window::setTitle(const QString& title) {
    setWindowTitle(title);
}

QPoint Window::contentOrigin() const {
    return scroll_ ? scroll_->pos() : content_->pos();
}

int Window::Left() const {
    return geometry().x() + contentOrigin().x();
}

int Window::Top() const {
    return geometry().y() + contentOrigin().y();
}

void Window::setLeft(int left) {
    placed_ = true;       // a position set by code wins over centring
    QRect g = geometry(); // without the frame, as the framework counted
    g.moveLeft(left - contentOrigin().x());
    setGeometry(g);
}

void Window::setTop(int top) {
    placed_ = true;
    QRect g = geometry();
    g.moveTop(top - contentOrigin().y());
    setGeometry(g);
}

int Window::Width() const {
    return content_->width();
}

int Window::Height() const {
    return content_->height();
}

void Window::setWidth(int width) {
    applySize(qMax(0, width), Height());
}

void Window::setHeight(int height) {
    applySize(Width(), qMax(0, height));
}

void Window::applySize(int width, int height) {
    const QSize before = content_->size();
    const int bar = menuBar_ ? menuBar_->sizeHint().height() : 0;
    if (menuBar_) {
        menuBar_->setGeometry(0, 0, width, bar);
    }
    if (scroll_) {
        content_->resize(width, height);
    } else {
        content_->setGeometry(0, bar, width, height);
    }
    if (resizeable_) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(width, height + bar);
    } else {
        setFixedSize(width, height + bar);
        if (isVisible()) {
            fitToArea();
        }
    }
    const QSize after = content_->size();
    if (after != before && before.isValid()) {
        hostResized(content_, after.width() - before.width(), after.height() - before.height());
        Event_Resized();
    }
}

void Window::hostResized(QWidget* host, int dw, int dh) {
    if (dw == 0 && dh == 0) {
        return;
    }
    for (Control* c : order_) {
        if (c->host_ == host) {
            c->followParentResize(dw, dh);
        }
    }
}

void Window::setResizeable(bool resizeable) {
    resizeable_ = resizeable;
    applyFrame();
    applySize(Width(), Height());
}

void Window::setMinimizeButton(bool on) {
    minimizeButton_ = on;
    applyFrame();
}

void Window::setMaximizeButton(bool on) {
    maximizeButton_ = on;
    applyFrame();
}

void Window::setCloseButton(bool on) {
    closeButton_ = on;
    applyFrame();
}

void Window::setMinSize(int width, int height) {
    if (resizeable_) {
        setMinimumSize(width, height);
    }
}

void Window::setMaxSize(int width, int height) {
    if (resizeable_) {
        setMaximumSize(width, height);
    }
}

void Window::setFloating(bool floating) {
    floating_ = floating;
    applyFrame();
}

void Window::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (!closed_) {
        runTellingFailures([this] { Event_MouseExit(); });
    }
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!content_ || closed_ || !resizeable_) {
        return; // a fixed window changes size only through applySize
    }
    const int bar = menuBar_ ? menuBar_->sizeHint().height() : 0;
    const QSize wanted(width(), qMax(0, height() - bar));
    const QSize before = content_->size();
    if (wanted == before) {
        return; // the size code asked for
    }
    if (menuBar_) {
        menuBar_->setGeometry(0, 0, wanted.width(), bar);
    }
    content_->setGeometry(0, bar, wanted.width(), wanted.height());
    hostResized(content_, wanted.width() - before.width(), wanted.height() - before.height());
    runTellingFailures([this] { Event_Resizing(); });
}

void Window::applyFrame() {
    Qt::WindowFlags flags = (floating_    ? Qt::Tool
                             : isDialog() ? Qt::Dialog
                                          : Qt::Window) |
                            Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (closeButton_) {
        flags |= Qt::WindowCloseButtonHint;
    }
    if (minimizeButton_) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (maximizeButton_ && resizeable_) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    const bool shown = isVisible();
    setWindowFlags(flags); // hides a shown window
    if (shown) {
        show();
    }
}

void Window::Show() {
    show();
    if (displayAvailable()) {
        raise();
        activateWindow();
    }
}

void Window::Hide() {
    hide();
}

void Window::ShowModal() {
    tellGatheredNotices();
    if (DialogSink* sink = dialogSink()) {
        sink->showModal(*this);
        return;
    }
    if (!displayAvailable()) {
        return; // nobody could close it
    }
    setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    modalLoop_ = &loop;
    QPointer<Window> self(this);
    loop.exec();
    if (self) {
        modalLoop_ = nullptr;
        setWindowModality(Qt::NonModal);
    }
}

void Window::Close() {
    if (closed_) {
        return;
    }
    forceClose_ = true;
    close();
    forceClose_ = false;
}

bool Window::requestClose(bool appQuitting) {
    if (closed_) {
        return true;
    }
    askQuitting_ = appQuitting;
    closedAtQuit_ = appQuitting;
    const bool wasForced = forceClose_;
    forceClose_ = false;
    close(); // closeEvent asks Event_CancelClose
    forceClose_ = wasForced;
    askQuitting_ = false;
    closedAtQuit_ = closed_ && appQuitting;
    return closed_;
}

bool Window::closeAll(bool appQuitting) {
    const std::vector<QPointer<Window>> all = openWindows();
    bool allClosed = true;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (*it && !(*it)->isClosed() && !(*it)->requestClose(appQuitting)) {
            allClosed = false;
        }
    }
    return allClosed;
}

void Window::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    // A failing CancelClose keeps nothing open.
    bool keep = false;
    if (!forceClose_) {
        runTellingFailures([&] { keep = Event_CancelClose(askQuitting_); });
    }
    if (keep) {
        event->ignore();
        return;
    }
    event->accept();
    finishClose();
}

void Window::finishClose() {
    closed_ = true;
    runTellingFailures([this] { Event_Close(); });
    for (Control* c : order_) {
        c->detach();
    }
    if (modalLoop_) {
        modalLoop_->quit();
        modalLoop_ = nullptr;
    }
    hide();
    // Handlers may still run or wait inside a nested loop: they end quietly first, and the
    // deletion waits until the last of them has returned (event).
    for (WindowWait* wait : std::vector<WindowWait*>(waits_)) {
        wait->end();
    }
    WindowReaper::reap(this);
}

bool Window::event(QEvent* event) {
    // Qt may deliver a deletion inside a loop that a handler runs (any handler: it may hold this
    // window's pointer), or that a thread body opened.
    if (event->type() == QEvent::DeferredDelete && handlerRuns()) {
        WindowReaper::reap(this);
        return true;
    }
    return QWidget::event(event);
}

WindowWait::WindowWait(Window* window, Input input, const Control* closeButton) : window_(window) {
    if (window_ == nullptr || window_->isClosed()) {
        owner_.end();
        return;
    }
    window_->waits_.push_back(this);
    if (input == Input::Blocked) {
        inputBlock_ = std::make_unique<InputBlock>(
            window_, closeButton != nullptr ? closeButton->widget() : nullptr);
    }
}

WindowWait::~WindowWait() {
    if (window_ != nullptr) {
        std::erase(window_->waits_, this);
    }
}

void WindowWait::end() {
    owner_.end();
    inputBlock_.reset();
}

namespace {

// How often, and how far apart, a window asks for its frame once mapped.
constexpr int kFrameTries = 100;
constexpr int kFrameRetryMs = 50;

// The frame around a window's content as the window manager last drew one, for placing a
// window before its own frame is known: they all get the same decoration.
QMargins& lastFrameMargins() {
    static QMargins margins;
    return margins;
}

// None until the window manager has framed the window. On X11 only its own word counts: until
// it has published the frame, Qt reckons one from the window tree, and while the frame is still
// being built that gives its first 1x1 size, which centred the window's corner instead.
std::optional<QMargins> knownFrame(const QWidget& window) {
    if (onX11()) {
        return frameExtents(&window);
    }
    return drawnFrame(window.geometry(), window.frameGeometry());
}

QRect outerGeometry(const QWidget& window) {
    return window.geometry().marginsAdded(knownFrame(window).value_or(QMargins()));
}

} // namespace

void Window::fitToArea() {
    if (resizeable_ || !content_) {
        return;
    }
    QScreen* screen = placeArea_.isValid() ? nullptr : this->screen();
    const QRect area = placeArea_.isValid() ? placeArea_
                       : screen             ? screen->availableGeometry()
                                            : QRect();
    if (!area.isValid()) {
        return;
    }
    const QSize room = area.size().shrunkBy(knownFrame(*this).value_or(lastFrameMargins()));
    const int bar = menuBar_ ? menuBar_->sizeHint().height() : 0;
    const QSize whole(content_->width(), content_->height() + bar);
    const QSize fitted =
        fittedWindowSize(whole, room, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    if (fitted == whole) {
        if (scroll_) {
            QWidget* content = scroll_->takeWidget();
            content->setParent(this);
            content->setGeometry(0, bar, whole.width(), whole.height() - bar);
            content->show();
            delete scroll_;
            scroll_ = nullptr;
        }
    } else if (!scroll_) {
        const QSize size = content_->size();
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(false);
        scroll_->setWidget(content_);
        content_->resize(size);
        scroll_->show();
    }
    if (scroll_) {
        scroll_->setGeometry(0, bar, fitted.width(), fitted.height() - bar);
    }
    if (menuBar_) {
        menuBar_->setGeometry(0, 0, fitted.width(), bar);
    }
    setFixedSize(fitted);
}

void Window::placeCentred() {
    const QMargins margins = knownFrame(*this).value_or(lastFrameMargins());
    const QPoint corner = fittedFramePosition(size().grownBy(margins), placeOver_, placeArea_);
    // The content is placed, not the frame: a move of the frame goes by Qt's own idea of it,
    // which lags behind the window manager's.
    setGeometry(QRect(corner + QPoint(margins.left(), margins.top()), size()));
}

void Window::showEvent(QShowEvent* event) {
    if (!placed_ && centred_) {
        placed_ = true;
        // The window it will be transient for: the active one, or the front-most on screen
        // while none is (a message box that has just closed leaves none).
        QWidget* active = overActive_ ? dialogOwner(this) : nullptr;
        if (QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen()) {
            placeArea_ = screen->availableGeometry();
            placeOver_ = active ? outerGeometry(*active) : placeArea_;
            fitPending_ = true;
            fitToArea();
            placeCentred();
        }
    } else {
        fitToArea();
    }
    const bool owned = isDialog() && attachToOwner(*this);
    noteFrontWindow(this);
    // Only a window whose owner is on screen leaves the task bar: without one nothing would
    // lead back to it.
    ownedEntry_ = owned;
    setSkipTaskbarState(this, skipTaskbar_ || owned);
    settleOwnedEntries(true);
    QWidget::showEvent(event);
    if (fitPending_ && windowHandle()) {
        windowHandle()->removeEventFilter(this);
        windowHandle()->installEventFilter(this);
    }
}

QMargins Window::frameMargins() const {
    return knownFrame(*this).value_or(QMargins());
}

void Window::settleFrame(int triesLeft) {
    if (!fitPending_ || closed_ || !windowHandle()) {
        return;
    }
    // Framed: fitted and placed again with the frame's real size.
    if (const std::optional<QMargins> margins = knownFrame(*this)) {
        fitPending_ = false;
        windowHandle()->removeEventFilter(this);
        lastFrameMargins() = *margins;
        fitToArea();
        placeCentred();
        return;
    }
    // A busy window manager may frame it after the mapping, with no event here to tell: the
    // frame is asked for again a little later.
    if (triesLeft > 0) {
        QTimer::singleShot(kFrameRetryMs, this, [this, triesLeft] { settleFrame(triesLeft - 1); });
    }
}

void Window::hideEvent(QHideEvent* event) {
    if (modalLoop_) {
        modalLoop_->quit();
    }
    QWidget::hideEvent(event);
    settleOwnedEntries(false);
}

void Window::settleOwnedEntries(bool ownerShown) {
    const QWindow* own = windowHandle();
    if (own == nullptr) {
        return;
    }
    for (const QPointer<Window>& w : openWindows()) {
        if (w && w != this && w->ownedEntry_ && w->isVisible() && w->windowHandle() &&
            w->windowHandle()->transientParent() == own) {
            setSkipTaskbarState(w, w->skipTaskbar_ || ownerShown);
        }
    }
}

void Window::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !closed_) {
        if (isActiveWindow()) {
            noteFrontWindow(this);
            runTellingFailures([this] { Event_Activate(); });
        } else {
            runTellingFailures([this] { Event_Deactivate(); });
        }
    }
    QWidget::changeEvent(event);
}

void Window::keyPressEvent(QKeyEvent* event) {
    // Keys that no control took: Return presses the default button, Escape the cancel button.
    PushButton* target = nullptr;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        target = defaultButton_;
    } else if (event->key() == Qt::Key_Escape) {
        target = cancelButton_;
    }
    if (target && target->widget()->isVisibleTo(this) && target->widget()->isEnabledTo(this)) {
        target->Push();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    const bool shownOrMoved =
        (event->type() == QEvent::Expose && windowHandle() && windowHandle()->isExposed()) ||
        event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (fitPending_ && watched == windowHandle() && shownOrMoved) {
        settleFrame(kFrameTries);
    }
    if (watched == content_ && event->type() == QEvent::MouseMove && !closed_) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        runTellingFailures([&] { Event_MouseMove(p.x(), p.y()); });
    }
    return QWidget::eventFilter(watched, event);
}

void Window::setMenuBar(std::shared_ptr<MenuItem> root) {
    menuRoot_ = std::move(root);
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setNativeMenuBar(false);
    }
    refreshMenuBar();
}

void Window::refreshMenuBar() {
    if (!menuBar_) {
        return;
    }
    menuBar_->clear();
    qDeleteAll(menuBar_->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    if (menuRoot_) {
        detail::fillMenuBar(*menuBar_, *menuRoot_, this);
    }
    menuBar_->setVisible(true);
    applySize(Width(), Height());
}

void Window::registerControl(std::unique_ptr<Control> control) {
    Control* c = control.get();
    const QString key = c->Index() < 0 ? c->Name() : c->Name() + u'#' + QString::number(c->Index());
    if (byName_.contains(key)) {
        delete c->widget();
        throw RuntimeException(QStringLiteral("two controls named ") + key);
    }
    byName_.insert(key, c);
    // Whatever kind it is, no line edit of it takes a line break.
    keepOneLine(c->widget());
    order_.push_back(c);
    owned_.push_back(std::move(control));
}

Control* Window::findControl(const QString& name, int index) const {
    const QString key = index < 0 ? name : name + u'#' + QString::number(index);
    return byName_.value(key, nullptr);
}

void Window::runOpen() {
    if (opened_) {
        return;
    }
    opened_ = true;
    // The Open events are handlers, also where a window is built outside the event loop.
    const HandlerScope scope;
    for (Control* c : std::vector<Control*>(order_)) {
        c->runOpen();
    }
    if (!closed_) {
        Event_Open();
    }
}

} // namespace fw
