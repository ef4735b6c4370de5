#pragma once
// Small helpers that give the editor's controls their layout values. Every control with text
// shows "Tahoma" at 11 unless said otherwise.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/controls_values.h"

#include <QColor>
#include <QString>
#include <QStringList>

namespace skyloom::layout {

void tahoma(fw::Control* control);

fw::Label* label(fw::Label* label, const QString& text, bool bold = false,
                 fw::Align align = fw::Align::Default);
fw::Label* multilineLabel(fw::Label* label, const QString& text);
fw::GroupBox* group(fw::GroupBox* box, const QString& caption);
fw::CheckBox* check(fw::CheckBox* box, const QString& caption, const QString& help = {});
fw::RadioButton* radio(fw::RadioButton* button, const QString& caption, const QString& help = {});
fw::PushButton* button(fw::PushButton* button, const QString& caption);
// A right-aligned number field with its layout text; limit 0 means no greatest length.
fw::TextField* field(fw::TextField* field, const QString& text, int limit = 0,
                     const QString& help = {});
// A level field: coloured background, contrasting text.
fw::TextField* levelField(fw::TextField* field, const QColor& background, const QColor& text,
                          const QString& help);
// An editable combo box whose value is its text: items, then the first chosen (when any).
fw::ComboBox* combo(fw::ComboBox* box, const QStringList& items, bool completes = false);
// A colour swatch: the fill colour with a one-pixel black border.
fw::Rectangle* swatch(fw::Rectangle* rectangle, const QColor& colour);
// An effect-list label: grey text.
fw::Label* effectList(fw::Label* label);

} // namespace skyloom::layout
