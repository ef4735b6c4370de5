#pragma once
// The format of settings.cfg, as pure functions: value texts <-> lines, and the reading rules
// that turn a value into a control state. No window is needed here; the table that ties each
// line to its control is in settingstable.h.
//
// The file holds exactly kLineCount lines, each "<value>=<key>" followed by LF, in UTF-8 without
// a byte order mark. Readers find a setting by its line number alone; the key only labels it.

#include "shared/formats/settingslines.h"
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

namespace skyloom::settingsfile {

constexpr int kLineCount = formats::kSettingsLines;

// How the writer turns a source into a value text.
enum class Form {
    Boolean, // "True" / "False"
    Text,    // the text exactly as held, possibly empty
    Red,     // one component of a colour, "0" to "255"
    Green,
    Blue,
    Fraction, // a slider position 0 to 100 divided by 100: 75 gives "0.75"
    NotUsed,  // the fixed text "NOTUSED"
    Moved,    // the fixed text "moved"
};

// How the reader applies a value.
enum class Rule {
    Ignored,                 // placeholder lines
    CheckWhenTrue,           // checked for "1" or "True"; anything else leaves it unchanged
    CheckWhenTrueOrEmpty,    // checked for "1", "True" or ""; anything else leaves it unchanged
    UncheckWhenFalse,        // checked first, then unchecked for "0" or "False"
    CheckOnlyWhenTrue,       // unchecked first, then checked for "True" only ("1" is false)
    UncheckWhenFalseOrEmpty, // unchecked first, then checked unless "0", "False" or ""
    Text,                    // the value unchanged, "" included
    TextOrDefault,           // the value; "" gives the line's default
    DesktopWidth,            // the value; "0" or "" give the sum of the surveyed widths
    PresetThenText,          // the line's preset first, then the value when it is not ""
    ScreenSize,              // the surveyed size first, then the value when it is not ""
    ColourComponent,         // a number held until the blue line sets the colour
    Fraction,                // the number times 100 as a slider position
};

// Whole-text equality ignoring letter case ("TRUE" is "True"); no trimming.
bool valueIs(const QString& value, const char* literal);

// --- Writing ----------------------------------------------------------------------------------

QString booleanText(bool value);
// One component of a 24-bit RGB colour as a decimal text: red bits 16 to 23, green 8 to 15,
// blue 0 to 7. form must be Red, Green or Blue.
QString colourComponentText(const QColor& colour, Form form);
// position / 100 in its shortest decimal form: 75 gives "0.75", 100 "1", 0 "0".
QString fractionText(int position);
// The fixed text of a placeholder form ("NOTUSED", "moved"); "" for any other form.
QString placeholderText(Form form);
// "<value>=<key>", nothing quoted or escaped.
QString settingsLine(const QString& value, const QString& key);

// --- Reading ----------------------------------------------------------------------------------

// Whether the start of a settings file (up to kLineCount lines of it) holds settings at all: text
// of which at most one byte in eight is no text (NUL or another control byte but tab and the
// line ends, or a byte that is not part of UTF-8). A value may hold such bytes (a folder named in
// Latin-1, a BEL or a NUL in a value) and is read as any text is; random bytes, zeros or a binary
// file put in the file's place are a damaged file, not settings.
bool settingsTextReadable(const QByteArray& head);

// The two steps of a truth rule: the state the box is first set to (none for the rules that
// leave it unchanged), then the state the value sets (none: leave it as it is).
struct CheckSteps {
    std::optional<bool> preset;
    std::optional<bool> value;
};
// Rule must be one of the five truth rules.
CheckSteps checkSteps(Rule rule, const QString& value);
// The final state a truth rule gives a box that held `before`.
bool checkResult(Rule rule, const QString& value, bool before);

// The text a text rule sets: TextOrDefault gives fallback for "", Text the value as it is.
QString textResult(Rule rule, const QString& value, const QString& fallback);
// Lines 24 to 30: the number the value begins with (0 when none), rounded and kept in 0 to 255.
int colourNumber(const QString& value);
// Line 72: the number the value begins with times 100, rounded ("0.75" gives 75; no number 0).
int sliderPosition(const QString& value);

// Lines 73 to 92: the monitor (1 to 10) a screen-size line belongs to, and whether it is the
// width line (the first of its pair).
int screenMonitor(int line);
bool isScreenWidthLine(int line);

} // namespace skyloom::settingsfile

namespace skyloom::Module1 {

// The value of one settings line: the text before its last "=" (keys never hold "=", so a value
// with "=" reads back whole); the whole line when it has none; "" for an empty line. Untrimmed.
QString interpretSetting(const QString& line);

} // namespace skyloom::Module1
