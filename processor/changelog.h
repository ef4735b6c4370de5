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

// The entries of a pass that sets the desktop, appended before it is set so that a change that
// shows always finds room in the log: reserveLog appends them as if every written picture will
// show (rolling over first, as saveLog does) and throws fw::IOException when they do not fit;
// settleLog then puts the entries of what is really shown in their place.
struct LogReservation {
    QString path;      // empty: nothing was appended (logging off, or no entry)
    qint64 before = 0; // the log's length before
    QStringList lines; // what was appended
};
LogReservation reserveLog(const PerMonitor<bool>& shown);
void settleLog(const LogReservation& reservation, const PerMonitor<bool>& shown);

} // namespace slproc::Module1
