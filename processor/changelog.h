#pragma once
// The change log wallpaper.log (four lines per entry) and its roll-over to wallpaper.bak.

#include "processor/module1.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace slproc {

// Above this many bytes the log rolls over before the next entry.
inline constexpr qint64 kLogRollOverBytes = 2'048'576;

// The file name of a picture: the text after its last "/" (the whole text without one).
QString logFileName(const QString& picture);

// The four lines of one entry: picture, its file name, monitor ("M" or the number) and the
// date-time in SQL form.
QStringList logEntry(const QString& picture, const QString& monitor, const QString& dateTime);

// The entries of a pass: one "M" entry when every monitor in use shows the picture of
// monitor 1 (letter case ignored), else one entry per monitor in use in order. Monitors whose
// `logged` flag is false (their new picture is not on the desktop) are left out.
QStringList passLogLines(const Module1::PerMonitor<QString>& papers, int monitorCount,
                         const Module1::PerMonitor<bool>& logged, const QString& dateTime);

} // namespace slproc

namespace slproc::Module1 {

// Appends the entries of this pass to wallpaper.log (nothing while chkLogActive is false),
// rolling a log above kLogRollOverBytes over to wallpaper.bak first. The log is removed only
// once wallpaper.bak holds its copy; when the copy fails the entries go to the old log.
void saveLog();

} // namespace slproc::Module1
