#pragma once
// The small files that hand one change to SLProc, and each monitor's history of shown pictures.
// Every file is text in UTF-8 with LF line ends, one value per line, written whole each time.
//
//   process/wallpaper.cfg      "10", then the picture of monitor 1, 2, ... MonitorCount
//   process/method.cfg         the change mode: "FORCE" or an empty line
//   process/background<n>.cfg  the alternative background picture of monitor n
//   usedList<n>.lst            monitor n's history, oldest first, one picture per line

#include "main/cycle/rules/monitorrules.h"
#include "platform/core/folderitem.h"

#include <QString>
#include <QStringList>
#include <array>

namespace skyloom::cycle {

// The lines of wallpaper.cfg: the cap, then papers[1] .. papers[monitorCount] (monitorCount is
// held to 0 .. 10).
QStringList wallpaperLines(const MonitorTexts& papers, int monitorCount);
// The one line of method.cfg: the mode as the trigger gave it.
QStringList methodLines(const QString& mode);

// A history text (each entry followed by selection::kHistorySeparator) as file lines: the
// entries in order, empty ones dropped. The picture choice reads the file back with
// selection::historyFromLines.
QStringList historyLines(const QString& history);

// "background<n>.cfg" and "usedList<n>.lst", n in decimal without leading zeros.
QString backgroundFileName(int monitor);
QString usedListFileName(int monitor);

// Writes the lines (each followed by LF) as the whole new content of file, through a temporary
// file and a rename, so a failed write leaves the previous file as it was. writeLines reports a
// failure by false; writeLinesOrThrow raises fw::IOException (fw::NilObjectException for a nil
// file).
bool writeLines(const fw::FolderItemPtr& file, const QStringList& lines);
void writeLinesOrThrow(const fw::FolderItemPtr& file, const QStringList& lines);

} // namespace skyloom::cycle
