#pragma once
// Push buttons, bevel buttons, check boxes, radio buttons and up/down arrows.
// Setting Value from code runs Action at once, as a click does (only when the value changes).

#include "platform/pictures/picture.h"
#include "platform/ui/controls.h"

#include <functional>

class QPushButton;
class QCheckBox;
class QRadioButton;
class QToolButton;

namespace fw {

class PushButton : public Control {
public:
    explicit PushButton(const ControlInit& init);

    QString Caption() const;
    void setCaption(const QString& caption);
    // The default button is pressed by Return, the cancel button by Escape, when no control
    // takes the key.
    bool Default() const { return default_; }
    void setDefault(bool on);
    bool Cancel() const { return cancel_; }
    void setCancel(bool on);
    // Presses the button from code: Action runs when the button is enabled.
    void Push();

    std::function<void()> Action;

protected:
    QPushButton* button() const;

private:
    bool default_ = false;
    bool cancel_ = false;
};

// A push button that shows a picture (centred, beside the caption when there is one).
class BevelButton : public PushButton {
public:
    explicit BevelButton(const ControlInit& init);
    const PicturePtr& Icon() const { return icon_; }
    void setIcon(PicturePtr picture);

private:
    PicturePtr icon_;
};

class CheckBox : public Control {
public:
    explicit CheckBox(const ControlInit& init);
    QString Caption() const;
    void setCaption(const QString& caption);
    bool Value() const;
    // Runs Action when the value changes.
    void setValue(bool value);

    std::function<void()> Action; // ticked or unticked, by the user or by code

private:
    QCheckBox* box() const;
};

// Radio buttons with the same parent (window, page, group box, rectangle) form one group.
class RadioButton : public Control {
public:
    explicit RadioButton(const ControlInit& init);
    QString Caption() const;
    void setCaption(const QString& caption);
    bool Value() const;
    // True selects it (the others of its group go off); false takes it off. Action runs when it
    // becomes selected.
    void setValue(bool value);

    std::function<void()> Action; // chosen

private:
    QRadioButton* button() const;
};

// Two arrow buttons, one above the other; holding one repeats.
class UpDownArrows : public Control {
public:
    explicit UpDownArrows(const ControlInit& init);

    std::function<void()> Up;
    std::function<void()> Down;

    // Clicks from code, as the user's clicks.
    void clickUp();
    void clickDown();

protected:
    void resized() override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace fw
