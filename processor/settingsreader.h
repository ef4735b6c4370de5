#pragma once
// Reading the change and the settings: process/wallpaper.cfg, process/method.cfg and
// settings.cfg of the data folder, by line position.

#include <QColor>
#include <QString>
#include <QStringList>

namespace slproc {

// --- The conversions of a settings line's value, on plain texts ---

// "1" or "True" (any case).
bool settingFlag(const QString& value);
// "1", "True" or empty.
bool settingFlagOrEmpty(const QString& value);
// Anything but "0", "False" or empty.
bool settingNotOff(const QString& value);
// The leading decimal number, 0 when there is none; limited to the int range, and 0 for a
// number that is not finite.
int settingNumber(const QString& value);
// Three numbers, each limited to 0..255, as one opaque colour.
QColor settingColour(const QString& red, const QString& green, const QString& blue);

// Applies the lines read from settings.cfg (lines[0] is line 1) to the settings of Module1.
// The reader hands over 95 lines (empty ones past the end of the file); a shorter list means
// the read failed there, and the settings of the lines not read keep their values.
void applySettingsLines(const QStringList& lines);
// Applies process/wallpaper.cfg: line 1 the monitor cap, lines 2 to 11 the pictures.
void applyWallpaperLines(const QStringList& lines);

} // namespace slproc

namespace slproc::Module1 {

// The value of a settings line: the text before its last "=" (keys never hold "=", values
// may); the whole line when it has none.
QString interpretSettings(const QString& line);

// Reads the three files into Module1 (the pictures, the mode, the settings). A missing
// settings.cfg shows its notice and leaves the start values.
void loadSettings();
// The change alone: the pictures (process/wallpaper.cfg) and the mode (process/method.cfg),
// each when its file is there.
void loadHandOver();
// settings.cfg alone, with the notice when it is missing.
void loadSettingsFile();

} // namespace slproc::Module1
