#pragma once
// The rules behind the preferences window's controls, on plain values: the numeric fields'
// up/down arrows, the timer unit button, and the keyword delimiter's refused characters.

#include <QString>
#include <optional>

namespace skyloom::prefs {

// A numeric field as the arrows read it: its leading number made whole (halves away from
// zero), 0 when the text does not begin with a number. No value when the number lies outside
// the whole numbers a field can hold.
std::optional<int> fieldNumber(const QString& text);

// What the arrows of one field do.
struct ArrowRule {
    int minimum = 0;
    int maximum = 0;
    // Up: a result above this becomes maximum (the maximum itself unless given).
    std::optional<int> upLimit;
    // Down: a result below this becomes this (the minimum unless given).
    std::optional<int> downFloor;
    // The value taken when the field cannot be read (unless given, the nearest whole number).
    std::optional<int> unreadable;
};

// The field's text after one press. Neither direction tests the other bound.
QString arrowUp(const QString& text, const ArrowRule& rule);
QString arrowDown(const QString& text, const ArrowRule& rule);

// The arrows of the preferences window, by field.
ArrowRule cpuDelayArrows();                  // udChangeEvery11: 1 to 99
ArrowRule changeEveryArrows(bool seconds);   // udChangeEvery: 1 to 9999, 15 in seconds
ArrowRule changeAfterArrows();               // udChangeAfter: 0 to 10
ArrowRule smallSizeArrows();                 // udChangeEvery1 and udChangeEvery12
ArrowRule categoryHoursArrows();             // udChangeAfter1: 1 to 60
ArrowRule multiMonWidthArrows(int monitor1); // udmultiMonWidth: monitor 1's width to 99999
ArrowRule scheduleDaysArrows();              // udChangeDayBefore: 0 to 180

// The lowest change interval in seconds.
inline constexpr int kLeastSeconds = 15;

// The timer unit button: what a press leaves.
struct TimerUnit {
    QString caption;  // "M" or "S"
    QString interval; // txtChangeEvery's text
    int periodMs = 0; // minuteTick's new period
    QString debug;    // lblDebug
};
// From caption ("S", any case, is seconds; anything else minutes) and the interval's text.
TimerUnit toggleTimerUnit(const QString& caption, const QString& interval);

// After the unit button or "Change every x min or secs": minuteTick runs again, but with "Change
// at startup after" the only box ticked a countdown that had stopped stays so: it stopped once
// it asked for that one change.
bool tickRunsAfter(bool every, bool atStartUp, bool tickRan);

// The first character of a delimiter text that cannot serve as the keyword delimiter: "|",
// "/", "\", ".", "{", "}" or a control character. None for an acceptable text.
std::optional<QChar> refusedDelimiter(const QString& text);
// What the user is told for a refused character.
QString delimiterRefusal(QChar refused);
// What replaces a refused delimiter.
inline constexpr char16_t kDefaultDelimiter = u';';

} // namespace skyloom::prefs
