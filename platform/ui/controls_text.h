#pragma once
// Labels, single-line text fields and multi-line text areas.
// Setting Text from code runs TextChange at once, as typing does (only when the text changes).

#include "platform/ui/controls.h"

#include <QColor>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace fw {

class TypingLimit;

// Static text. Plain text (never rich text), on one line unless multi-line, transparent unless
// opaque.
class Label : public Control {
public:
    explicit Label(const ControlInit& init);
    QString Text() const;
    void setText(const QString& text);
    QColor TextColor() const { return colour_; }
    void setTextColor(const QColor& colour);
    Align TextAlign() const { return align_; }
    void setTextAlign(Align align);
    bool Multiline() const { return multiline_; }
    void setMultiline(bool on);
    bool Opaque() const { return opaque_; }
    void setOpaque(bool on); // the window's background colour behind the text
    // A single line longer than the box ends in an ellipsis; Text stays whole.
    void setElided(bool on);

private:
    QLabel* label() const;
    void applyAlignment();
    QColor colour_ = QColor(0, 0, 0);
    Align align_ = Align::Default;
    bool multiline_ = false;
    bool opaque_ = false;
};

class TextField : public Control {
public:
    explicit TextField(const ControlInit& init);
    QString Text() const;
    void setText(const QString& text);
    bool ReadOnly() const;
    void setReadOnly(bool on);
    // The most characters that typing leaves in the field (0: no limit). Text set by code is
    // kept whole, and typing may shorten it.
    int LimitText() const { return limit_; }
    void setLimitText(int characters);
    Align TextAlign() const { return align_; }
    void setTextAlign(Align align);
    QColor TextColor() const { return colour_; }
    void setTextColor(const QColor& colour);
    QString CueText() const;
    void setCueText(const QString& text); // shown while the field is empty

    std::function<void()> TextChange;
    // Return was pressed in the field or it lost the focus.
    std::function<void()> EditingEnded;

private:
    QLineEdit* edit() const;
    int limit_ = 0;
    TypingLimit* limiter_; // owned by the line edit
    Align align_ = Align::Default;
    QColor colour_ = QColor(0, 0, 0);
};

// Multi-line text. Text given with CR, LF or CR LF line ends reads back with LF.
class TextArea : public Control {
public:
    explicit TextArea(const ControlInit& init);
    QString Text() const;
    void setText(const QString& text);
    void AppendText(const QString& text);
    bool ReadOnly() const;
    void setReadOnly(bool on);
    QColor TextColor() const { return colour_; }
    void setTextColor(const QColor& colour);
    // Scroll bars: on keeps the bar always shown, off never shows it. Lines wrap at the area's
    // width, so without a horizontal bar no text is out of reach.
    void setScrollbarVertical(bool on);
    void setScrollbarHorizontal(bool on);

    std::function<void()> TextChange;

private:
    QPlainTextEdit* edit() const;
    QColor colour_ = QColor(0, 0, 0);
};

} // namespace fw
