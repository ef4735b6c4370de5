#pragma once
// The size of the month calendar the processing program draws: seven rows of one text line plus
// the row spacing, seven columns twice the width of "00" with the width of "W" between them.

#include <QString>

namespace skyloom {

// Measured on a scratch picture with the given font and size (points, a fraction allowed).
int calendarHeight(const QString& font, double size, int spacing);
int calendarWidth(const QString& font, double size);

// The monitor a window title names: its last blank-separated word as a whole number ("Multi" and
// "x" give 0).
int monitorOfTitle(const QString& title);

} // namespace skyloom

namespace skyloom::Module1 {

// The calendar's height and width with the effects editor's font, size and spacing now. The
// monitor does not enter the measurement.
int getCalendarHeight(int monitor);
int getCalenderWidth(int monitor);

} // namespace skyloom::Module1
