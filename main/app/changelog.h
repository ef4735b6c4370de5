#pragma once
// The change log as the application shell handles it: the list is loaded at start-up, and the
// quit command rewrites wallpaper.log from it only while the list is as new as the file. The
// processing program appends to the file after every change, so a list loaded before that is
// older than the file, and rewriting from it would drop the new entries.

#include <QDateTime>

namespace skyloom::changelog {

// Module1.loadLog, remembering when the list was filled.
void loadLog();
// Module1.saveLogFile, unless wallpaper.log changed after the list was last loaded (or the list
// was never loaded while the file exists). True when the rewrite was asked for.
bool saveLogFileIfCurrent();

// The rule: the file's last change (invalid: no file) against the list's load time (invalid:
// never loaded).
bool listIsCurrent(const QDateTime& fileModified, const QDateTime& listLoaded);

} // namespace skyloom::changelog
