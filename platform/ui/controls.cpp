/*
 * Carries the behaviour that all controls share on top of one Qt widget each. The constructor puts
 * the widget into its host, and watch attaches a ControlEventHook that passes the widget's events
 * to handleEvent, which runs the bound handlers and decides whether Qt still sees the event.
 * Geometry is stored by the widget relative to its host; hostOrigin converts to and from window
 * coordinates. Size changes go through setBox, which tells the window about each child host, while
 * followParentResize applies the locks and ends in setBox again.
 */
#include "platform/ui/controls.h"

#include "platform/core/exceptions.h"
#include "platform/ui/controls_oneline.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace fw {

// Forwards the events of a control's widgets to the control.
class ControlEventHook : public QObject {
public:
    ControlEventHook(Control* control, QObject* parent) : QObject(parent), control_(control) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildPolished) {
            // A line edit made after the control (a combo box made editable again, a cell
            // editor) is polished before it takes input.
            keepOneLine(control_->widget());
        }
        auto* w = qobject_cast<QWidget*>(watched);
        // True stops the event here, so the widget's own handling never runs; false lets it go on.
        return w && control_->handleEvent(w, event);
    }

private:
    Control* control_;
};

namespace {

// The button of the press whose MouseDown handler is running.
Qt::MouseButton pressedButton = Qt::NoButton;

// The framework's key texts for keys that type no character.
QString keyText(const QKeyEvent& e) {
    // Keys are matched by code first, since Qt's own text for them is empty or differs from these
    // characters: an arrow has none, for example.
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(13));
    case Qt::Key_Tab:
        return QString(QChar(9));
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Delete:
        return QString(QChar(127));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    default:
        return e.text();
    }
}

// The windows name fonts of other systems that Linux seldom has. fontconfig would show them in
// DejaVu Sans, which is wider, so captions laid out for them are cut off; Liberation Sans
// (Arial's metrics) comes close to their width. A family that is installed is used itself.
constexpr int kStandInStretch = 95;

QString standInFor(const QString& family) {
    static const QStringList narrowUiFonts{QStringLiteral("Tahoma"),
                                           QStringLiteral("Lucida Grande"),
                                           QStringLiteral("Geneva"), QStringLiteral("Verdana")};
    return narrowUiFonts.contains(family, Qt::CaseInsensitive) ? QStringLiteral("Liberation Sans")
                                                               : QString();
}

} // namespace

// pressedButton is set just around the MouseDown call in handleEvent, so this reads as false
// everywhere else.
bool IsContextualClick() {
    return pressedButton == Qt::RightButton;
}

QFont controlFont(const QString& family, double size, bool bold, bool italic, bool underline) {
    const QFont base = QApplication::font();
    QFont f;
    const bool system = family.isEmpty() || family.compare(u"System", Qt::CaseInsensitive) == 0;
    // Every attribute is set, so nothing is inherited from a container's font.
    const QString standIn = system ? QString() : standInFor(family);
    if (standIn.isEmpty()) {
        f.setFamily(system ? base.family() : family);
    } else if (QFontDatabase::hasFamily(family)) {
        f.setFamily(family);
    } else {
        // The stand-in, narrowed to the width the captions were laid out for.
        f.setFamily(standIn);
        f.setStretch(kStandInStretch);
    }
    if (size > 0) {
        // Qt accepts only pixel sizes above 0, so a size of 0.4, which rounds to 0, becomes 1.
        f.setPixelSize(qMax(1, qRound(size)));
    } else if (base.pixelSize() > 0) {
        // A font whose size was set in points reports a pixel size of -1; the point size is copied
        // in that case.
        f.setPixelSize(base.pixelSize());
    } else {
        f.setPointSizeF(base.pointSizeF());
    }
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

// The control owns the widget from the call on: until it has a parent, each failing path must
// delete it, or it would leak.
Control::Control(const ControlInit& init, QWidget* widget)
    : window_(init.window), name_(init.name), index_(init.index), parent_(init.place.parent),
      page_(init.place.page), widget_(widget), host_(nullptr) {
    if (!window_) {
        delete widget;
        throw NilObjectException(QStringLiteral("control without a window"));
    }
    if (parent_) {
        try {
            host_ = parent_->childHost(page_);
        } catch (...) {
            delete widget;
            throw;
        }
        if (!host_) {
            delete widget;
            throw TypeMismatchException(parent_->Name() + QStringLiteral(" holds no controls"));
        }
    } else {
        host_ = window_->content();
        // Without a parent a page has no meaning, so a given one is dropped and PanelIndex reads
        // -1.
        page_ = -1;
    }
    widget_->setParent(host_);
    widget_->setObjectName(name_);
    const QPoint origin = hostOrigin();
    // The box arrives in window coordinates: a left of 120 in a host that starts at 100 becomes
    // 20. A negative size is taken as 0.
    widget_->setGeometry(init.box.left - origin.x(), init.box.top - origin.y(),
                         qMax(0, init.box.width), qMax(0, init.box.height));
    widget_->setVisible(true); // own flag; shown on screen when the host is
    // This reaches resized() while the base is still being built, so a derived override is not
    // called; a kind with inner parts has to lay them out in its own constructor.
    applyFont();
    watch(widget_);
}

Control::~Control() = default;

void Control::watch(QWidget* w) {
    w->setMouseTracking(true);
    // The hook is a child of the watched widget and goes away with it. Tracking is on because
    // MouseMove needs moves without a pressed button.
    w->installEventFilter(new ControlEventHook(this, w));
}

void Control::detach() {
    detached_ = true;
}

QPoint Control::hostOrigin() const {
    QWidget* content = window_->content();
    // Computed afresh at each call, because a container may have moved since. Controls directly on
    // the content need no shift.
    return host_ == content ? QPoint(0, 0) : host_->mapTo(content, QPoint(0, 0));
}

bool Control::Visible() const {
    // isHidden tells the widget's own flag; isVisible would also be false while a parent or page
    // is hidden.
    return !widget_->isHidden();
}

void Control::setVisible(bool visible) {
    widget_->setVisible(visible);
}

bool Control::Enabled() const {
    // Asks relative to the host, so a disabled container does not make its children read as
    // disabled.
    return widget_->isEnabledTo(host_);
}

void Control::setEnabled(bool enabled) {
    widget_->setEnabled(enabled);
}

QString Control::HelpTag() const {
    return widget_->toolTip();
}

void Control::setHelpTag(const QString& text) {
    widget_->setToolTip(text);
}

int Control::Left() const {
    return widget_->x() + hostOrigin().x();
}

int Control::Top() const {
    return widget_->y() + hostOrigin().y();
}

int Control::Width() const {
    return widget_->width();
}

int Control::Height() const {
    return widget_->height();
}

void Control::setLeft(int left) {
    setBox({left, Top(), Width(), Height()});
}

void Control::setTop(int top) {
    setBox({Left(), top, Width(), Height()});
}

void Control::setWidth(int width) {
    setBox({Left(), Top(), width, Height()});
}

void Control::setHeight(int height) {
    setBox({Left(), Top(), Width(), height});
}

// The sizes are compared after Qt has applied the geometry, since a widget's minimum or maximum
// may alter what was asked for. Children thus follow the real change, and a pure move triggers no
// layout.
void Control::setBox(const Box& box) {
    const QPoint origin = hostOrigin();
    const QSize before = widget_->size();
    widget_->setGeometry(box.left - origin.x(), box.top - origin.y(), qMax(0, box.width),
                         qMax(0, box.height));
    const QSize after = widget_->size();
    if (after != before) {
        resized();
        for (QWidget* host : childHosts()) {
            window_->hostResized(host, after.width() - before.width(),
                                 after.height() - before.height());
        }
    }
}

// With dw = 20, a control at left 10 and width 100 becomes 120 wide when locked on both sides, or
// moves to left 30 when locked on the right alone. Without a right lock it stays. Top and bottom
// work alike.
void Control::followParentResize(int dw, int dh) {
    int left = widget_->x();
    int top = widget_->y();
    int width = widget_->width();
    int height = widget_->height();
    if (LockRight) {
        if (LockLeft) {
            width += dw;
        } else {
            left += dw;
        }
    }
    if (LockBottom) {
        if (LockTop) {
            height += dh;
        } else {
            top += dh;
        }
    }
    // The values above are relative to the host; the origin is added because setBox subtracts it
    // again.
    const QPoint origin = hostOrigin();
    setBox({left + origin.x(), top + origin.y(), width, height});
}

void Control::setTextFont(const QString& family) {
    textFont_ = family;
    applyFont();
}

void Control::setTextSize(double size) {
    textSize_ = size;
    applyFont();
}

void Control::setBold(bool bold) {
    bold_ = bold;
    applyFont();
}

void Control::setItalic(bool italic) {
    italic_ = italic;
    applyFont();
}

void Control::setUnderline(bool underline) {
    underline_ = underline;
    applyFont();
}

void Control::applyFont() {
    widget_->setFont(controlFont(textFont_, textSize_, bold_, italic_, underline_));
    resized(); // inner parts sized by their text
}

void Control::SetFocus() {
    widget_->setFocus(Qt::OtherFocusReason);
}

void Control::Refresh() {
    widget_->update();
}

QWidget* Control::childHost(int) const {
    return nullptr;
}

std::vector<QWidget*> Control::childHosts() const {
    return {};
}

void Control::runOpen() {
    fire(Open);
}

// The returned value tells the hook whether to swallow the event. Handlers called here directly
// let their exceptions pass to the caller, unlike those run through fire.
bool Control::handleEvent(QWidget* source, QEvent* event) {
    if (detached_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The event may come from an inner widget, so its position is mapped to the control's main
        // widget first.
        const QPoint p = source->mapTo(widget_, e->position().toPoint());
        if (!MouseDown) {
            return false;
        }
        // A MouseDown handler may run a nested event loop in which another press arrives, so the
        // outer button is kept and put back, also when the handler throws.
        const Qt::MouseButton outer = pressedButton;
        pressedButton = e->button();
        bool taken = false;
        try {
            taken = MouseDown(p.x(), p.y());
        } catch (...) {
            pressedButton = outer;
            throw;
        }
        pressedButton = outer;
        if (taken) {
            mouseTaken_ = true;
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = source->mapTo(widget_, e->position().toPoint());
        // After a taken press, moves with a button held are swallowed even when MouseDrag is
        // unbound, as the widget never saw the press they belong to.
        if (mouseTaken_ && e->buttons() != Qt::NoButton) {
            if (MouseDrag) {
                MouseDrag(p.x(), p.y());
            }
            return true;
        }
        if (MouseMove && e->buttons() == Qt::NoButton) {
            MouseMove(p.x(), p.y());
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (!mouseTaken_) {
            return false;
        }
        // Cleared before MouseUp runs, so that a nested loop or an exception in it cannot leave
        // the control dragging.
        mouseTaken_ = false;
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = source->mapTo(widget_, e->position().toPoint());
        if (MouseUp) {
            MouseUp(p.x(), p.y());
        }
        return true;
    }
    case QEvent::Enter:
        // Inner watched widgets are left out, or crossing between the parts of one control would
        // count as entering it again.
        if (source == widget_ && MouseEnter) {
            MouseEnter();
        }
        return false;
    case QEvent::Leave:
        if (source == widget_ && MouseExit) {
            MouseExit();
        }
        return false;
    case QEvent::FocusIn:
        // A popup, such as a menu, borrows the focus and gives it back; neither step counts as a
        // focus change for the handlers.
        if (source == widget_ && GotFocus &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            GotFocus();
        }
        return false;
    case QEvent::FocusOut:
        if (source == widget_ && LostFocus &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            LostFocus();
        }
        return false;
    case QEvent::KeyPress:
        if (KeyDown) {
            const QString key = keyText(*static_cast<QKeyEvent*>(event));
            // A key without text, such as Shift alone, skips the handler and goes on to the
            // widget.
            return !key.isEmpty() && KeyDown(key);
        }
        return false;
    default:
        return false;
    }
}

} // namespace fw
