#pragma once
// Which control of the effects editor holds which line of a profile. Reader and writer both go
// through this one table, so they agree line for line.

#include <span>

namespace skyloom::effects {

enum class LineKind {
    Radio,  // radio button: "True" / "False"
    Check,  // check box: "True" / "False"
    Field,  // text field: its text
    Combo,  // editable combo box: its text, never its row
    Label,  // effect-list label: its text
    Colour, // colour swatch: three lines, red, green, blue
};

struct ProfileLine {
    int line; // first line (a colour takes this line and the next two)
    LineKind kind;
    const char* control;
};

// Every control-bearing line in line order. Lines 59 to 67 and 79 hold nothing.
std::span<const ProfileLine> profileLineTable();

} // namespace skyloom::effects
