#include "platform/ui/controls_text.h"

#include "platform/core/bytetext.h"
#include "platform/ui/controls_oneline.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>

namespace fw {

namespace {

// The text as given, kept where the shown one differs from it.
constexpr char kGivenText[] = "fwGivenText";

Qt::Alignment horizontal(Align align) {
    switch (align) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

void setTextColour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Active, role, colour);
    p.setColor(QPalette::Inactive, role, colour);
    w->setPalette(p);
}

QString withLineFeeds(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// A label that, when asked, draws a single line too long for its box cut at the end with an
// ellipsis; its text stays whole.
class ElidingLabel : public QLabel {
public:
    bool elide = false;

protected:
    void paintEvent(QPaintEvent* event) override {
        const QRect box = contentsRect();
        if (!elide || wordWrap() || fontMetrics().horizontalAdvance(text()) <= box.width()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        if (autoFillBackground()) {
            p.fillRect(rect(), palette().brush(backgroundRole()));
        }
        p.setPen(palette().color(foregroundRole()));
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, box.width());
        // Too long for the box: it starts at the left whatever its alignment, so its start shows.
        p.drawText(box, int((alignment() & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft), shown);
    }
};

} // namespace

// What typing may leave in a field. LimitText bounds what is typed, not what code sets: an edit
// is taken while the text stays within the limit or no longer than the text before it, so a
// longer text that code set can still be shortened (QLineEdit::setMaxLength would cut the code's
// text as well). What is pasted or dropped ends at its first line break (controls_oneline.h).
class TypingLimit : public OneLine {
public:
    explicit TypingLimit(QLineEdit* edit) : OneLine(edit) {}
    void setLimit(int characters) { limit_ = characters; }
    // Code is about to set text (or has set it): it is taken whatever it holds.
    void allow(const QString& text) {
        allowed_ = qMax<qsizetype>(limit_, text.size());
        remember(text);
        codeSets_ = true;
    }
    void codeDone() { codeSets_ = false; }
    State validate(QString& input, int& cursor) const override {
        if (!codeSets_) {
            cutAtLineBreak(input, cursor);
            if (limit_ > 0 && input.size() > allowed_) {
                return Invalid;
            }
        }
        allowed_ = qMax<qsizetype>(limit_, input.size());
        remember(input);
        return Acceptable;
    }

private:
    int limit_ = 0;
    mutable qsizetype allowed_ = 0; // the length of the text last taken, at least the limit
    bool codeSets_ = false;
};

// ---- Label

Label::Label(const ControlInit& init) : Control(init, new ElidingLabel) {
    label()->setTextFormat(Qt::PlainText);
    label()->setWordWrap(false);
    applyAlignment();
}

QLabel* Label::label() const {
    return static_cast<QLabel*>(widget());
}

QString Label::Text() const {
    const QVariant given = label()->property(kGivenText);
    return given.isValid() ? given.toString() : label()->text();
}

void Label::setText(const QString& text) {
    const QString shown = readableText(text);
    label()->setText(shown);
    label()->setProperty(kGivenText, shown == text ? QVariant() : QVariant(text));
}

void Label::setTextColor(const QColor& colour) {
    colour_ = colour;
    setTextColour(label(), QPalette::WindowText, colour);
}

void Label::setTextAlign(Align align) {
    align_ = align;
    applyAlignment();
}

void Label::setMultiline(bool on) {
    multiline_ = on;
    label()->setWordWrap(on);
    applyAlignment();
}

void Label::setElided(bool on) {
    static_cast<ElidingLabel*>(label())->elide = on;
    label()->update();
}

void Label::setOpaque(bool on) {
    opaque_ = on;
    label()->setAutoFillBackground(on);
}

void Label::applyAlignment() {
    label()->setAlignment(horizontal(align_) | (multiline_ ? Qt::AlignTop : Qt::AlignVCenter));
}

// ---- TextField

TextField::TextField(const ControlInit& init)
    : Control(init, new QLineEdit), limiter_(new TypingLimit(edit())) {
    edit()->setValidator(limiter_);
    QObject::connect(edit(), &QLineEdit::textChanged, edit(), [this] { fire(TextChange); });
    QObject::connect(edit(), &QLineEdit::editingFinished, edit(), [this] { fire(EditingEnded); });
}

QLineEdit* TextField::edit() const {
    return static_cast<QLineEdit*>(widget());
}

QString TextField::Text() const {
    return edit()->text();
}

void TextField::setText(const QString& text) {
    limiter_->allow(text);
    edit()->setText(text);
    limiter_->codeDone();
}

bool TextField::ReadOnly() const {
    return edit()->isReadOnly();
}

void TextField::setReadOnly(bool on) {
    edit()->setReadOnly(on);
    // A field that takes no typing lies on the window's colour, not in the white of one that does.
    const QPalette standard = QApplication::palette(edit());
    const QColor base = standard.color(on ? QPalette::Window : QPalette::Base);
    QPalette p = edit()->palette();
    p.setColor(QPalette::Active, QPalette::Base, base);
    p.setColor(QPalette::Inactive, QPalette::Base, base);
    edit()->setPalette(p);
}

void TextField::setLimitText(int characters) {
    limit_ = qMax(0, characters);
    limiter_->setLimit(limit_);
    limiter_->allow(Text());
    limiter_->codeDone();
}

void TextField::setTextAlign(Align align) {
    align_ = align;
    edit()->setAlignment(horizontal(align) | Qt::AlignVCenter);
}

void TextField::setTextColor(const QColor& colour) {
    colour_ = colour;
    setTextColour(edit(), QPalette::Text, colour);
}

QString TextField::CueText() const {
    return edit()->placeholderText();
}

void TextField::setCueText(const QString& text) {
    edit()->setPlaceholderText(text);
}

// ---- TextArea

TextArea::TextArea(const ControlInit& init) : Control(init, new QPlainTextEdit) {
    edit()->setTabChangesFocus(true);
    watch(edit()->viewport());
    QObject::connect(edit(), &QPlainTextEdit::textChanged, edit(), [this] { fire(TextChange); });
}

QPlainTextEdit* TextArea::edit() const {
    return static_cast<QPlainTextEdit*>(widget());
}

QString TextArea::Text() const {
    return edit()->toPlainText();
}

void TextArea::setText(const QString& text) {
    const QString normal = withLineFeeds(text);
    if (normal != Text()) {
        edit()->setPlainText(normal);
    }
}

void TextArea::AppendText(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    QTextCursor cursor(edit()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(withLineFeeds(text));
}

bool TextArea::ReadOnly() const {
    return edit()->isReadOnly();
}

void TextArea::setReadOnly(bool on) {
    edit()->setReadOnly(on);
}

void TextArea::setTextColor(const QColor& colour) {
    colour_ = colour;
    setTextColour(edit(), QPalette::Text, colour);
}

void TextArea::setScrollbarVertical(bool on) {
    edit()->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TextArea::setScrollbarHorizontal(bool on) {
    edit()->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

} // namespace fw
