#pragma once
// The look the windows' controls are created with: Tahoma at 11 pixels unless a window says
// otherwise (the control layer's stand-in where Tahoma is missing), and colours written as
// 0xRRGGBB.

#include "platform/ui/controls.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"

#include <QColor>

namespace skyloom::ui {

inline constexpr double kTextSize = 11;

// Gives a text-bearing control Tahoma at the given size; returns the control.
template <typename C> C* tahoma(C* control, double size = kTextSize) {
    control->setTextFont(QStringLiteral("Tahoma"));
    control->setTextSize(size);
    return control;
}

// Gives a control the system's font at the system's standard size; returns the control.
template <typename C> C* systemFont(C* control) {
    control->setTextFont(QStringLiteral("System"));
    control->setTextSize(0);
    return control;
}

// Tahoma, a caption and (when given) a help tag, for the kinds with a caption.
template <typename C>
C* captioned(C* control, const QString& caption, const QString& helpTag = {}) {
    tahoma(control)->setCaption(caption);
    if (!helpTag.isEmpty()) {
        control->setHelpTag(helpTag);
    }
    return control;
}

// Tahoma, a text and (when given) a help tag, for labels and text fields.
template <typename C> C* withText(C* control, const QString& text, const QString& helpTag = {}) {
    tahoma(control)->setText(text);
    if (!helpTag.isEmpty()) {
        control->setHelpTag(helpTag);
    }
    return control;
}

// A numeric field: Tahoma, right-aligned, its text, at most limit characters (0: no limit).
// Whole numbers show as typed, which is all the "###" display format does to them.
inline fw::TextField* numberField(fw::TextField* field, const QString& text, int limit = 0,
                                  const QString& helpTag = {}) {
    withText(field, text, helpTag);
    field->setTextAlign(fw::Align::Right);
    field->setLimitText(limit);
    return field;
}

inline QColor rgb(unsigned hex) {
    return QColor(int((hex >> 16) & 0xFF), int((hex >> 8) & 0xFF), int(hex & 0xFF));
}

} // namespace skyloom::ui
