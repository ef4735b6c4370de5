#pragma once
// The up/down arrows beside the editor's number fields: one click reads the field as a whole
// number, adds or subtracts 1, keeps the result within the arrow's bounds and writes it back.

#include <QString>
#include <optional>
#include <span>

namespace skyloom {

// A missing floor or ceiling leaves that side unbounded.
struct StepBounds {
    std::optional<int> floor;
    std::optional<int> ceiling;
};

// The field text after one step: the number the text begins with (0 when none, the fraction
// dropped), plus delta, raised to the floor, then lowered to the ceiling, as plain decimal text.
QString stepNumber(const QString& text, int delta, const StepBounds& bounds);

// One pair of arrows of the editor, the field it steps and its bounds for each direction.
struct ArrowPair {
    const char* arrows;
    const char* field;
    StepBounds down;
    StepBounds up;
};

// Every pair of arrows of the editor's six pages.
std::span<const ArrowPair> editorArrows();

} // namespace skyloom
