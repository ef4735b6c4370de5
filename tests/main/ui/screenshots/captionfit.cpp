/*
 * Walks the named, visible controls below a window and compares the pixels each caption needs with
 * the pixels its box offers. captionsThatDoNotFit picks one check per control by its Qt type, and
 * the check appends a line to the shared list only when the caption is cut. Single-line captions
 * are measured by textWidth, to which each check adds the room its kind of control takes besides
 * the text. Word-wrapped labels are laid out in their box instead.
 */
#include "captionfit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace screenshots {

namespace {

// Line breaks become spaces so that a report stays on one line, and the object name comes first,
// where a reader can cut it off at the first colon.
QString overflow(const QWidget& w, const QString& text, int needs, int has) {
    return QStringLiteral("%1: \"%2\" needs %3 px, has %4")
        .arg(w.objectName(), QString(text).replace(u'\n', u' '))
        .arg(needs)
        .arg(has);
}

// The text's own width, line by line, with the widget's font.
int textWidth(const QWidget& w, const QString& text) {
    const QFontMetrics metrics(w.font());
    int widest = 0;
    for (const QString& line : text.split(u'\n')) {
        // An ampersand in a button caption marks the shortcut letter and is not drawn, so "&Open"
        // is measured as "Open".
        widest = std::max(widest, metrics.horizontalAdvance(QString(line).remove(u'&')));
    }
    return widest;
}

void checkLabel(const QLabel& label, QStringList& out) {
    const QString text = label.text();
    // A label showing a picture has no caption to measure.
    if (text.isEmpty() || !label.pixmap().isNull()) {
        return;
    }
    const QRect box = label.contentsRect();
    const QFontMetrics metrics(label.font());
    if (label.wordWrap()) {
        // The text is wrapped at the box's width with practically no limit on height, so the
        // result tells how tall all its rows are together. The width is compared as well, because
        // a single word wider than the box is not broken.
        const QRect needed = metrics.boundingRect(QRect(0, 0, box.width(), 100000),
                                                  int(label.alignment()) | Qt::TextWordWrap, text);
        if (needed.height() > box.height() || needed.width() > box.width()) {
            // The figures here are heights, and the suffix tells them from the widths reported
            // elsewhere.
            out << overflow(label, text, needed.height(), box.height()) + QStringLiteral(" (rows)");
        }
        return;
    }
    const int needs = textWidth(label, text);
    if (needs > box.width()) {
        out << overflow(label, text, needs, box.width());
    }
}

// A check box or radio button: indicator, spacing and text, as the style lays them out.
void checkIndicatorButton(const QAbstractButton& button, bool radio, QStringList& out) {
    const QString text = button.text();
    if (text.isEmpty()) {
        return;
    }
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = text;
    const QStyle* style = button.style();
    const QStyle::PixelMetric indicator =
        radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth;
    const QStyle::PixelMetric spacing =
        radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing;
    const int needs = style->pixelMetric(indicator, &option, &button) +
                      style->pixelMetric(spacing, &option, &button) + textWidth(button, text);
    if (needs > button.width()) {
        out << overflow(button, text, needs, button.width());
    }
}

void checkPushButton(const QPushButton& button, QStringList& out) {
    const QString text = button.text();
    if (text.isEmpty()) {
        return;
    }
    QStyleOptionButton option;
    option.initFrom(&button);
    const int margin = 2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
    const int icon = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
    const int needs = textWidth(button, text) + icon;
    // At most 4 px of margin are held back, however much the style asks for: a button 60 px wide
    // with a doubled margin of 12 counts as having 56.
    const int has = button.width() - std::min(margin, 4);
    if (needs > has) {
        out << overflow(button, text, needs, has);
    }
}

void checkGroupBox(const QGroupBox& box, QStringList& out) {
    const QString title = box.title();
    if (title.isEmpty()) {
        return;
    }
    // The frame's rounding and the title's indent on the left, as much again on the right.
    const int needs = textWidth(box, title) + 16;
    if (needs > box.width()) {
        out << overflow(box, title, needs, box.width());
    }
}

} // namespace

QStringList captionsThatDoNotFit(const QWidget& window, const QSet<QString>& mayElide) {
    QStringList out;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // isVisibleTo asks whether the control would show if the window did, so the window itself
        // need not be shown, while controls on a hidden page are passed over. Controls without an
        // object name are skipped too, as a report could not name them.
        if (!w->isVisibleTo(&window) || w->objectName().isEmpty() ||
            mayElide.contains(w->objectName())) {
            continue;
        }
        // qobject_cast also accepts subclasses, so controls derived from these Qt classes are
        // checked like them. Other kinds of widget add nothing.
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            checkLabel(*label, out);
        } else if (const auto* check = qobject_cast<const QCheckBox*>(w)) {
            checkIndicatorButton(*check, false, out);
        } else if (const auto* radio = qobject_cast<const QRadioButton*>(w)) {
            checkIndicatorButton(*radio, true, out);
        } else if (const auto* push = qobject_cast<const QPushButton*>(w)) {
            checkPushButton(*push, out);
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            checkGroupBox(*group, out);
        }
    }
    return out;
}

} // namespace screenshots
