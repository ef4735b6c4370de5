#pragma once
// The effects profile file: 126 lines, one value per line, whose meaning is their position.
// These functions only turn lines into file text and back; which control holds which line is
// shared/formats/profilelines.h.

#include <QColor>
#include <QString>
#include <QStringList>

#include "shared/formats/profilelines.h"

namespace skyloom::effects {

using formats::kProfileLines;

// The profile label of a monitor slot: "Multi" for 11, otherwise the decimal number (so 12 gives
// "12"; no other value is tested).
QString profileLabel(int monitor);
// "Monitor " followed by the label: the profile's name, and its file name without ".cfg".
QString profileName(int monitor);

// The monitor slot a profile name stands for: 1 to 10 for "Monitor 1" to "Monitor 10", 11 for
// "Monitor Multi" (letter case ignored); 0 for any other name.
int monitorOfProfileName(const QString& name);

// The lines of a profile file: exactly 126, missing ones empty and those past 126 dropped. They
// are stored through the one line encoder (platform/core/storedlines.h).
QStringList profileFileLines(const QStringList& lines);
// Exactly 126 lines of a profile text: LF, CR LF and CR end a line; lines past the end read as
// empty, lines past 126 are ignored.
QStringList decodeProfile(const QString& text);

// Forms of single values.
QString boolLine(bool value);
// Three lines: red, green and blue in decimal.
QStringList colourLines(const QColor& colour);
// A colour from three lines: each the number it begins with (0 when none), made whole by dropping
// the fraction and kept within 0 to 255.
QColor colourFromLines(const QString& red, const QString& green, const QString& blue);

} // namespace skyloom::effects
