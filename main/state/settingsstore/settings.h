#pragma once
// The settings store: settings.cfg written from and read back into the live settings, the
// controls of frmPreferences, frmSkyloom, frmScreens and frmEffectsConfig (and
// Module1.imageBrowsePath). The file's lines and their sources are in settingstable.h.

#include <QStringList>

namespace skyloom::Module1 {

// Rewrites <data folder>/settings.cfg from the current state of every source, through a
// temporary file and a rename. On any failure (no data folder, a file that cannot be written, a
// value with a line break, a missing control) it shows "An error occurred whilst attempting to
// save your settings" with the failure's own reason ("No space left on device"), leaves the
// previous file as it was and returns false. Callers that confirm a save confirm only true.
// A settings.cfg that cannot be read (no permission, a FIFO, a folder) is not written over: the
// save fails, naming it. A value read from the file with bytes that are not UTF-8 is written back
// as those bytes for as long as its setting holds the text they were read as.
bool saveSettings();

// Restores the live settings from settings.cfg, line by line by position (missing lines read as
// empty, lines after the 97th are ignored). No file: writes one from the controls as they stand.
// A file that cannot be read through or holds no settings (not a regular file, no permission,
// no text at all, NULs counted as no text): keeps the values read so far, keeps the damaged file
// aside (settings.cfg.damaged, or .damaged.1, .2 ... beside older ones; copied when it can be
// read, else moved there as it is), writes a fresh one, then shows "Settings file was damaged, a
// new version has been created (LS)" and after it the save's failure, if any. A value with NULs,
// control bytes or bytes that are not UTF-8 is a value like any other.
// Then (not after a missing file) sets seven empty texts to their defaults. Never fails to its
// caller.
void loadSettings();

} // namespace skyloom::Module1

namespace skyloom::settingsfile {

// The 97 lines as the writer forms them from the sources now. Throws the framework's errors for
// a missing control or one of another kind.
QStringList currentLines();

// Hands saveSettings to the windows that save the settings themselves (their Save buttons).
void installSettingsSaver();

} // namespace skyloom::settingsfile
