#pragma once
// Reading a monitor's effects profile (effects/<name>.cfg, 126 lines by position) into the
// profile values of Module1.

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

#include <variant>
#include <vector>

namespace slproc {

// --- The conversions of a profile line, on plain texts ---

// True exactly for "True" in any letter case ("1" is false).
bool profileBool(const QString& line);
// The leading number with its fraction dropped; 0 when there is none or it is not finite;
// limited to the int range.
int profileInteger(const QString& line);
// The leading number with its fraction; 0 when there is none or it is not finite.
float profileSingle(const QString& line);
// Three lines as integers, each limited to 0..255, as one opaque colour.
QColor profileColour(const QString& red, const QString& green, const QString& blue);

// Applies the 126 lines of a profile (lines[0] is line 1; lines past the end read as empty)
// with the reader's fallbacks: an empty line 78 gives taskBarHeight, empty lines 99 to 101
// give "5", "4" and "Fill w/ Aspect", and line 116 counts only for the profile named
// "Monitor Multi".
// A profile line's name in the shared line table and the global that takes it.
struct ProfileBinding {
    const char* control;
    std::variant<bool*, QString*, int*, float*, QColor*> global;
};
// Which global of Module1 takes which profile line. Lines the editor holds and a pass does not
// use (the alternate tiles, the primary picture) have no binding and are not read.
const std::vector<ProfileBinding>& profileBindings();

void applyProfileLines(const QStringList& lines, const QString& name, int taskBarHeight);

} // namespace slproc

namespace slproc::Module1 {

// Reads effects/<name>.cfg. An empty name reads nothing. A missing profile shows its notice
// (unless warnings are off), copies the program's default profiles into a missing effects
// folder and leaves the profile values as they were.
void loadEffects(const QString& name);

// The 126 lines of effects/<name>.cfg (found ignoring case), with no notice and no change to
// the profile values; nullopt when there is no such file.
std::optional<QStringList> profileLines(const QString& name);

} // namespace slproc::Module1
