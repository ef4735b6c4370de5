/*
 * Applies a common look to controls that already exist, so that page code can create a control and
 * style it in one expression. Nearly all helpers first go through tahoma() for the font, then set
 * text, colours or limits, and hand back the pointer they were given. The more special helpers
 * build on the plain ones: the multi-line label and the effect list on label(), the level field on
 * field().
 */
#include "main/ui/effectseditor/construction.h"

#include <QPalette>
#include <QWidget>

namespace skyloom::layout {

void tahoma(fw::Control* control) {
    control->setTextFont(QStringLiteral("Tahoma"));
    control->setTextSize(11);
}

fw::Label* label(fw::Label* label, const QString& text, bool bold, fw::Align align) {
    tahoma(label);
    label->setText(text);
    label->setBold(bold);
    label->setTextAlign(align);
    return label;
}

fw::Label* multilineLabel(fw::Label* l, const QString& text) {
    // The parameter is called l because the name label would hide the function called here.
    label(l, text);
    l->setMultiline(true);
    return l;
}

fw::GroupBox* group(fw::GroupBox* box, const QString& caption) {
    tahoma(box);
    box->setBold(true);
    box->setCaption(caption);
    return box;
}

fw::CheckBox* check(fw::CheckBox* box, const QString& caption, const QString& help) {
    tahoma(box);
    box->setCaption(caption);
    box->setHelpTag(help);
    return box;
}

fw::RadioButton* radio(fw::RadioButton* button, const QString& caption, const QString& help) {
    tahoma(button);
    button->setCaption(caption);
    button->setHelpTag(help);
    return button;
}

fw::PushButton* button(fw::PushButton* button, const QString& caption) {
    tahoma(button);
    button->setCaption(caption);
    return button;
}

fw::TextField* field(fw::TextField* field, const QString& text, int limit, const QString& help) {
    tahoma(field);
    field->setTextAlign(fw::Align::Right);
    // The arrows may write values longer than can be typed ("1000" into a 3-character field).
    field->setLimitText(limit);
    field->setText(text);
    field->setHelpTag(help);
    return field;
}

fw::TextField* levelField(fw::TextField* f, const QColor& background, const QColor& text,
                          const QString& help) {
    // Four characters leave room for a sign and three digits, such as "-100".
    field(f, QStringLiteral("0"), 4, help);
    f->setTextColor(text);
    // The control layer has no background colour for text fields; the palette carries it.
    QPalette palette = f->widget()->palette();
    palette.setColor(QPalette::Base, background);
    // The palette above is a copy, so the new background reaches the widget only through this
    // call.
    f->widget()->setPalette(palette);
    return f;
}

fw::ComboBox* combo(fw::ComboBox* box, const QStringList& items, bool completes) {
    tahoma(box);
    box->setEditable(true);
    box->setAutoComplete(completes);
    box->AddRows(items);
    // An empty list has no row 0 to choose, so the box is then left without a choice.
    if (!items.isEmpty()) {
        box->setListIndex(0);
    }
    return box;
}

fw::Rectangle* swatch(fw::Rectangle* rectangle, const QColor& colour) {
    rectangle->setFillColor(colour);
    rectangle->setBorderColor(QColor(0, 0, 0));
    rectangle->setBorderWidth(1);
    return rectangle;
}

fw::Label* effectList(fw::Label* l) {
    // The text contains no filter name, so readEffectList reads it as a list with nothing ticked.
    label(l, QStringLiteral("No effects"));
    l->setTextColor(QColor(128, 128, 128));
    return l;
}

} // namespace skyloom::layout
