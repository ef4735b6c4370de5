#pragma once
// The rules that decide whether one picture is spread over all monitors, and by which cut.

#include <QString>

namespace slproc {

enum class SpanKind { None, Larger, Width, Height };

struct SpanRule {
    SpanKind kind = SpanKind::None;
    double width = 0;  // threshold width
    double height = 0; // threshold height
};

// The rule of a threshold text on a desktop of fullWidth x fullHeight: its kind from the
// text's first word ("Larger", "Width", "Height", any case; None for anything else), the
// thresholds scaled by the percentage of the twelve known texts, the full size otherwise.
SpanRule spanRule(const QString& ruleText, int fullWidth, int fullHeight);
// Whether a picture of width x height meets the rule (equality meets it).
bool pictureSpans(const SpanRule& rule, int width, int height);
// The side-by-side cut serves the "Larger" rules of the horizontal layout; every other
// case takes the cut for any arrangement.
bool usesSideBySideCut(const QString& layoutMode, SpanKind kind);

} // namespace slproc
