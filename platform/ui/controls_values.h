#pragma once
// Combo boxes, sliders, progress bars and date controls.
// Setting a value from code runs the change handler at once, as the user's change does (only
// when the value changes).

#include "platform/ui/controls.h"

#include <QDate>
#include <QStringList>
#include <functional>

class QComboBox;
class QSlider;
class QProgressBar;
class QDateEdit;

namespace fw {

// An editable combo box: its value is its Text, which may be none of its items; what is pasted or
// dropped into it ends at its first line break (controls_oneline.h). Not editable, it is a pop-up
// menu whose Text is the chosen row's text. Adding and removing rows leaves Text
// and ListIndex as they are (removing the chosen row makes ListIndex -1); a row is chosen only
// by the user or by setting ListIndex or (not editable) Text.
class ComboBox : public Control {
public:
    explicit ComboBox(const ControlInit& init);

    bool Editable() const;
    void setEditable(bool on);
    // Completes typed text from the items (off by default).
    void setAutoComplete(bool on);

    QString Text() const;
    // Editable: the text as given. Not editable: chooses the first row with that text, ignoring
    // case; a text that is no row's leaves the box as it is.
    void setText(const QString& text);

    int ListCount() const;
    QString List(int row) const; // raises OutOfBoundsException outside 0 .. ListCount() - 1
    void AddRow(const QString& text);
    void AddRows(const QStringList& texts);
    void InsertRow(int row, const QString& text); // row 0 .. ListCount()
    void RemoveRow(int row);
    void DeleteAllRows();

    // -1: no row chosen. Outside -1 .. ListCount() - 1 raises OutOfBoundsException. Choosing a
    // row makes Text its text.
    int ListIndex() const;
    void setListIndex(int row);

    // Text changed: a row chosen, a key typed, or Text or ListIndex set from code.
    std::function<void()> Change;

private:
    QComboBox* box() const;
    void checkRow(int row, int count) const;
    // Runs an edit of the item list that keeps Text and ListIndex, and no handler.
    template <typename F> void keepingValue(F&& edit);
    void noticeText();
    QString lastText_;
};

// Horizontal unless taller than wide.
class Slider : public Control {
public:
    explicit Slider(const ControlInit& init);
    int Value() const;
    void setValue(int value); // kept within Minimum .. Maximum
    int Minimum() const;
    void setMinimum(int value);
    int Maximum() const;
    void setMaximum(int value);
    void setLineStep(int step);
    void setPageStep(int step);

    std::function<void()> ValueChanged;

protected:
    void resized() override;

private:
    QSlider* slider() const;
};

class ProgressBar : public Control {
public:
    explicit ProgressBar(const ControlInit& init);
    int Value() const;
    void setValue(int value); // kept within 0 .. Maximum
    int Maximum() const;
    void setMaximum(int value);

private:
    QProgressBar* bar() const;
};

// A date picker (day precision) with a calendar pop-up.
class DateControl : public Control {
public:
    explicit DateControl(const ControlInit& init);
    QDate DateValue() const;
    // An invalid date leaves the control as it is.
    void setDateValue(const QDate& date);
    // Fields as the framework's date took them: month 0 is December of the year before, day 0
    // the last day of the month before. A date that cannot be formed leaves the control as it is.
    void setDate(int year, int month, int day);

    std::function<void()> ValueChanged;

private:
    QDateEdit* edit() const;
};

} // namespace fw
