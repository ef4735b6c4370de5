#pragma once
// The two tests the picture choice makes of a candidate: does its file exist, and does its
// orientation suit the monitor. They change nothing and only answer.

#include <QString>

namespace skyloom::selection {

enum class Orientation {
    Suits,        // suits the monitor, or is not tested (a web picture, a missing file)
    WrongAspect,  // landscape on a portrait monitor or the other way round
    Unresolvable, // the path names no possible file (not absolute, or its folder is missing)
    Unreadable,   // the file exists but is not a picture that can be read
};

// The orientation of the picture at path against a monitor marked aspect ("L", "P" or empty).
// A picture less high than wide is landscape; every other one, a square included, portrait.
Orientation orientationOf(const QString& path, const QString& aspect);

// The framework-style answer: the path, "wrongAspect", or "" for an unresolvable path. A file
// that cannot be read as a picture raises fw::NilObjectException.
QString checkOrientation(const QString& path, const QString& aspect);

// True only for a local regular file that exists (never for a web picture, a folder, a FIFO, a
// device or "").
bool checkFileExists(const QString& path);

inline const QString kWrongAspect = QStringLiteral("wrongAspect");

} // namespace skyloom::selection
