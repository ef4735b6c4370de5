#pragma once
// The lines of an effects profile (effects/<name>.cfg, 126 lines by position): for each, the
// name of the effects editor's control that holds it and what kind of value it is. The main
// program binds the names to its controls, SLProc to its globals, so both read every line alike.

#include <span>
#include <string_view>

namespace formats {

constexpr int kProfileLines = 126;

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
// The line of a control, or nullptr for a name the table does not hold.
const ProfileLine* findProfileLine(std::string_view control);

} // namespace formats
