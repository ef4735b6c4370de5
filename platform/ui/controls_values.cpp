/*
 * Wraps Qt's combo box, slider, progress bar and date edit as framework controls: each constructor
 * makes its widget, hands it to Control and sets the starting state. The slider and date control
 * pass Qt's change signal straight on to their event; the progress bar raises none. The combo box
 * sends several signals and its own setters through one comparison with the last text reported, so
 * repeated signals for one change raise its event once. Its row edits run with signals blocked,
 * then put back the chosen row and typed text.
 */
#include "platform/ui/controls_values.h"

#include "platform/core/exceptions.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>

namespace fw {

// ---- ComboBox

ComboBox::ComboBox(const ControlInit& init) : Control(init, new QComboBox) {
    box()->setEditable(true);
    // Qt gives an editable box its own completer and adds typed text as a row on Enter. Both are
    // switched off here, and again in setEditable, because each switch to editable builds a new
    // line edit.
    box()->setInsertPolicy(QComboBox::NoInsert);
    box()->setCompleter(nullptr);
    box()->setMaxVisibleItems(20);
    auto notice = [this] {
        noticeText();
    };
    QObject::connect(box(), &QComboBox::currentTextChanged, box(), notice);
    QObject::connect(box(), &QComboBox::editTextChanged, box(), notice);
    QObject::connect(box(), &QComboBox::currentIndexChanged, box(), notice);
}

QComboBox* ComboBox::box() const {
    return static_cast<QComboBox*>(widget());
}

void ComboBox::noticeText() {
    const QString now = Text();
    if (now == lastText_) {
        return;
    }
    // Stored before the handler runs, so a handler that sets Text again is compared with the new
    // text and this one is not reported twice.
    lastText_ = now;
    fire(Change);
}

bool ComboBox::Editable() const {
    return box()->isEditable();
}

void ComboBox::setEditable(bool on) {
    if (on == Editable()) {
        return;
    }
    keepingValue([&] {
        box()->setEditable(on);
        if (on) {
            box()->setInsertPolicy(QComboBox::NoInsert);
            box()->setCompleter(nullptr);
        }
    });
    if (!on) {
        // A pop-up menu shows only rows: its text is its row's.
        const QSignalBlocker block(box());
        // Typed text gives way to the chosen row's, or to none, without firing Change; later
        // notices then compare with what the menu shows.
        lastText_ = Text();
    }
}

void ComboBox::setAutoComplete(bool on) {
    if (!Editable()) {
        return;
    }
    if (on) {
        auto* completer = new QCompleter(box()->model(), box());
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::InlineCompletion);
        box()->setCompleter(completer);
    } else {
        box()->setCompleter(nullptr);
    }
}

QString ComboBox::Text() const {
    return box()->currentText();
}

void ComboBox::setText(const QString& text) {
    if (Editable()) {
        box()->setEditText(text);
    } else {
        for (int i = 0; i < box()->count(); ++i) {
            if (box()->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
                box()->setCurrentIndex(i);
                break;
            }
        }
    }
    noticeText();
}

int ComboBox::ListCount() const {
    return box()->count();
}

void ComboBox::checkRow(int row, int count) const {
    if (row < 0 || row >= count) {
        throw OutOfBoundsException(Name() + QStringLiteral(": no row ") + QString::number(row));
    }
}

QString ComboBox::List(int row) const {
    checkRow(row, ListCount());
    return box()->itemText(row);
}

template <typename F> void ComboBox::keepingValue(F&& edit) {
    const QSignalBlocker block(box());
    const QString text = box()->currentText();
    const int index = box()->currentIndex();
    const QString chosen = index >= 0 ? box()->itemText(index) : QString();
    edit();
    // Qt chooses the first row added to an empty box and clears the text with the rows.
    int keep = -1;
    // The choice survives only if its old index still holds the same text. With rows A, B, C and B
    // chosen, inserting at 0 puts A at index 1, so keep stays -1 and InsertRow then chooses index
    // 2.
    if (index >= 0 && index < box()->count() && box()->itemText(index) == chosen) {
        keep = index;
    }
    if (box()->currentIndex() != keep) {
        box()->setCurrentIndex(keep);
    }
    // Comes last because setCurrentIndex overwrites the edit field with the row's text, or clears
    // it for -1.
    if (box()->isEditable() && box()->currentText() != text) {
        box()->setEditText(text);
    }
}

void ComboBox::AddRow(const QString& text) {
    keepingValue([&] { box()->addItem(text); });
}

void ComboBox::AddRows(const QStringList& texts) {
    keepingValue([&] { box()->addItems(texts); });
}

void ComboBox::InsertRow(int row, const QString& text) {
    checkRow(row, ListCount() + 1);
    const int index = box()->currentIndex();
    keepingValue([&] { box()->insertItem(row, text); });
    if (index >= row) {
        const QSignalBlocker block(box());
        const QString typed = box()->currentText();
        box()->setCurrentIndex(index + 1); // the chosen row moved down
        if (box()->isEditable()) {
            box()->setEditText(typed);
        }
    }
}

void ComboBox::RemoveRow(int row) {
    checkRow(row, ListCount());
    const int index = box()->currentIndex();
    keepingValue([&] { box()->removeItem(row); });
    if (index > row) {
        const QSignalBlocker block(box());
        const QString typed = box()->currentText();
        box()->setCurrentIndex(index - 1);
        if (box()->isEditable()) {
            box()->setEditText(typed);
        }
    }
    // A menu's Text can go with its row, and the blocked signals said nothing of it. An editable
    // box kept its text, so it has nothing to report.
    if (!Editable()) {
        noticeText();
    }
}

void ComboBox::DeleteAllRows() {
    keepingValue([&] { box()->clear(); });
    if (!Editable()) {
        noticeText();
    }
}

int ComboBox::ListIndex() const {
    return box()->currentIndex();
}

void ComboBox::setListIndex(int row) {
    if (row != -1) {
        checkRow(row, ListCount());
    }
    box()->setCurrentIndex(row);
    noticeText();
}

// ---- Slider

Slider::Slider(const ControlInit& init) : Control(init, new QSlider(Qt::Horizontal)) {
    slider()->setRange(0, 100);
    QObject::connect(slider(), &QSlider::valueChanged, slider(), [this] { fire(ValueChanged); });
    // Called directly because a virtual call made while Control's constructor runs cannot reach
    // this override.
    resized();
}

QSlider* Slider::slider() const {
    return static_cast<QSlider*>(widget());
}

void Slider::resized() {
    slider()->setOrientation(Height() > Width() ? Qt::Vertical : Qt::Horizontal);
}

int Slider::Value() const {
    return slider()->value();
}

void Slider::setValue(int value) {
    slider()->setValue(value);
}

int Slider::Minimum() const {
    return slider()->minimum();
}

void Slider::setMinimum(int value) {
    slider()->setMinimum(value);
}

int Slider::Maximum() const {
    return slider()->maximum();
}

void Slider::setMaximum(int value) {
    // Qt pulls the value into the new range, which fires ValueChanged: value 80 becomes 50 under a
    // maximum of 50. A maximum below the minimum lowers the minimum too.
    slider()->setMaximum(value);
}

void Slider::setLineStep(int step) {
    slider()->setSingleStep(step);
}

void Slider::setPageStep(int step) {
    slider()->setPageStep(step);
}

// ---- ProgressBar

ProgressBar::ProgressBar(const ControlInit& init) : Control(init, new QProgressBar) {
    bar()->setRange(0, 100);
    bar()->setValue(0);
    bar()->setTextVisible(false);
}

QProgressBar* ProgressBar::bar() const {
    return static_cast<QProgressBar*>(widget());
}

int ProgressBar::Value() const {
    return bar()->value();
}

void ProgressBar::setValue(int value) {
    // Qt ignores a value outside the range; the framework showed the nearest end.
    bar()->setValue(qBound(0, value, bar()->maximum()));
}

int ProgressBar::Maximum() const {
    return bar()->maximum();
}

void ProgressBar::setMaximum(int value) {
    // Qt keeps the two ends in order, so a negative maximum would drag the minimum below 0. A
    // range of 0 to 0 shows the busy indicator.
    bar()->setMaximum(qMax(0, value));
}

// ---- DateControl

DateControl::DateControl(const ControlInit& init) : Control(init, new QDateEdit) {
    edit()->setCalendarPopup(true);
    edit()->setDate(QDate::currentDate());
    QObject::connect(edit(), &QDateEdit::dateChanged, edit(), [this] { fire(ValueChanged); });
}

QDateEdit* DateControl::edit() const {
    return static_cast<QDateEdit*>(widget());
}

QDate DateControl::DateValue() const {
    return edit()->date();
}

void DateControl::setDateValue(const QDate& date) {
    if (date.isValid()) {
        edit()->setDate(date);
    }
}

void DateControl::setDate(int year, int month, int day) {
    const QDate first(year, 1, 1);
    if (!first.isValid()) {
        return;
    }
    // Starting from the first of January keeps addMonths from ever shortening the day. Month 3,
    // day 0 goes two months on to 1 March, then back one day to the last of February; month 14 is
    // February of the next year.
    setDateValue(first.addMonths(month - 1).addDays(day - 1));
}

} // namespace fw
