#pragma once
// The change history: wallpaper.log (and the optional zivHistory.log, which nothing writes)
// shown in frmPreferences.lstLog newest first, and wallpaper.log rewritten at quit without the
// entries the user deleted from the list. The processing program appends to wallpaper.log
// while this program runs, so the rewrite starts from the file as it is then, not from the
// list: entries added since the last load stay.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace skyloom::changelog {

// One entry: full path, file name, monitor ("1" to "10" or "M"), date and time.
using Entry = std::array<QString, 4>;

// The entries to write back: those of `file` less, for each entry, as many copies as `loaded`
// holds more of it than `shown` (the rows still in the list). Nothing (no rewrite) when no
// entry that was loaded has left the list.
std::optional<std::vector<Entry>> entriesToKeep(const std::vector<Entry>& file,
                                                const std::vector<Entry>& loaded,
                                                const std::vector<Entry>& shown);

} // namespace skyloom::changelog

namespace skyloom::Module1 {

// Unless "Do not use wallpaper log" is ticked: empties frmPreferences.lstLog and fills it from
// the whole entries of wallpaper.log, then of zivHistory.log (a damaged piece is skipped, so it
// never shifts the entries after it), remembering the wallpaper.log entries read. In every
// case: widths "1,200,30,120", sorted by column 3, descending.
void loadLog();

// Unless "Do not use wallpaper log" is ticked: rewrites wallpaper.log (through a temporary
// file) from the whole entries of the file as it is now, without the loaded entries since
// removed from the list; writes nothing when none was removed. A failed write keeps the old file
// and adds a debug row.
void saveLogFile();

} // namespace skyloom::Module1
