/*
 * Wraps Qt's buttons as controls whose clicks or state changes run the bound handlers through
 * fire. Captions and values are kept in the Qt widget itself, and calls such as setValue, Push or
 * clickUp go through it too, so they raise the same signals as the user's actions. Default and
 * cancel buttons are registered with the window.
 */
#include "platform/ui/controls_buttons.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/window.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace fw {

PushButton::PushButton(const ControlInit& init) : Control(init, new QPushButton) {
    // In a QDialog, an auto-default button would become the default one merely by getting the
    // focus.
    button()->setAutoDefault(false);
    QObject::connect(button(), &QPushButton::clicked, button(), [this] {
        const OneNotice press;
        fire(Action);
    });
}

QPushButton* PushButton::button() const {
    return static_cast<QPushButton*>(widget());
}

QString PushButton::Caption() const {
    return button()->text();
}

void PushButton::setCaption(const QString& caption) {
    button()->setText(caption);
}

void PushButton::setDefault(bool on) {
    default_ = on;
    button()->setDefault(on);
    if (on) {
        window()->setDefaultButton(this);
    } else if (window()->defaultButton() == this) {
        // Cleared only while this button is the registered one, so switching off an earlier
        // default leaves its successor in place.
        window()->setDefaultButton(nullptr);
    }
}

void PushButton::setCancel(bool on) {
    cancel_ = on;
    if (on) {
        window()->setCancelButton(this);
    } else if (window()->cancelButton() == this) {
        window()->setCancelButton(nullptr);
    }
}

void PushButton::Push() {
    if (button()->isEnabled()) {
        button()->click();
    }
}

BevelButton::BevelButton(const ControlInit& init) : PushButton(init) {}

void BevelButton::setIcon(PicturePtr picture) {
    icon_ = std::move(picture);
    if (icon_) {
        const QPixmap pixmap = QPixmap::fromImage(icon_->image());
        button()->setIcon(QIcon(pixmap));
        // Without this the icon would be scaled down to the style's standard size.
        button()->setIconSize(pixmap.size());
    } else {
        button()->setIcon(QIcon());
    }
}

CheckBox::CheckBox(const ControlInit& init) : Control(init, new QCheckBox) {
    // toggled comes with each change of state, so setValue from code fires Action too, but not
    // when the value is already the same.
    QObject::connect(box(), &QCheckBox::toggled, box(), [this] { fire(Action); });
}

QCheckBox* CheckBox::box() const {
    return static_cast<QCheckBox*>(widget());
}

QString CheckBox::Caption() const {
    return box()->text();
}

void CheckBox::setCaption(const QString& caption) {
    box()->setText(caption);
}

bool CheckBox::Value() const {
    return box()->isChecked();
}

void CheckBox::setValue(bool value) {
    box()->setChecked(value);
}

RadioButton::RadioButton(const ControlInit& init) : Control(init, new QRadioButton) {
    QObject::connect(button(), &QRadioButton::toggled, button(), [this](bool on) {
        // Choosing another button in a group toggles two of them, one off and one on; only the
        // newly chosen one fires Action.
        if (on) {
            fire(Action);
        }
    });
}

QRadioButton* RadioButton::button() const {
    return static_cast<QRadioButton*>(widget());
}

QString RadioButton::Caption() const {
    return button()->text();
}

void RadioButton::setCaption(const QString& caption) {
    button()->setText(caption);
}

bool RadioButton::Value() const {
    return button()->isChecked();
}

void RadioButton::setValue(bool value) {
    if (value || !button()->isChecked()) {
        button()->setChecked(value);
        return;
    }
    // An exclusive group refuses to lose its checked button; the framework allowed it.
    button()->setAutoExclusive(false);
    // Must happen while the button is outside its group. The toggle to off fires no Action.
    button()->setChecked(false);
    button()->setAutoExclusive(true);
}

UpDownArrows::UpDownArrows(const ControlInit& init) : Control(init, new QWidget) {
    up_ = new QToolButton(widget());
    down_ = new QToolButton(widget());
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        // Holding an arrow down repeats clicked, and with it Up or Down. Without a focus policy, a
        // click leaves the focus where it was.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->show();
        // The arrows cover the whole widget, so its mouse events arrive at them.
        watch(b);
    }
    QObject::connect(up_, &QToolButton::clicked, up_, [this] { fire(Up); });
    QObject::connect(down_, &QToolButton::clicked, down_, [this] { fire(Down); });
    // The base constructor could not reach this class's resized, so the arrows get their first
    // layout here.
    resized();
}

void UpDownArrows::resized() {
    const int w = widget()->width();
    const int h = widget()->height();
    up_->setGeometry(0, 0, w, h / 2);
    // The lower arrow takes the odd pixel: a height of 25 gives 12 above and 13 below.
    down_->setGeometry(0, h / 2, w, h - h / 2);
}

void UpDownArrows::clickUp() {
    up_->click();
}

void UpDownArrows::clickDown() {
    down_->click();
}

} // namespace fw
