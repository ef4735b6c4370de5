#pragma once
// The change log wallpaper.log (four lines per entry) and its roll-over to wallpaper.bak.

#include "processor/module1.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace slproc {

// The note of a pass whose reserved entries stand in the log before its desktop is set.
inline constexpr char kUnshownNoteName[] = ".slproc.unshown";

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

// Where the block `reserved` (whole lines) stands in text: at `hint` when it is there, else at
// its last place that starts a line; -1 when text does not hold it.
qsizetype findReserved(const QByteArray& text, const QByteArray& reserved, qint64 hint);

} // namespace slproc

namespace slproc::Module1 {

// Appends the entries of this pass to wallpaper.log (nothing while chkLogActive is false),
// rolling a log above kLogRollOverBytes over to wallpaper.bak first. The log is removed only
// once wallpaper.bak holds its copy; when the copy fails the entries go to the old log.
void saveLog();

// The entries of a pass that sets the desktop, appended before it is set so that a change that
// shows always finds room in the log: reserveLog appends them as if every written picture will
// show (rolling over first, as saveLog does) and throws fw::IOException when they do not fit;
// settleLog then puts the entries of what is really shown in their place. Settling reads the
// log as it is then (other passes may have added to it or rolled it over meanwhile) and touches
// only the reserved lines, in wallpaper.log or, after a roll-over, in wallpaper.bak; it never
// makes a file longer than its other lines and the shown entries need.
struct LogReservation {
    QString path;      // empty: nothing was appended (logging off, or no entry)
    qint64 before = 0; // the log's length before
    QStringList lines; // what was appended
};
LogReservation reserveLog(const PerMonitor<bool>& shown);
void settleLog(const LogReservation& reservation, const PerMonitor<bool>& shown);

// reserveLog notes its entries in kUnshownNoteName of the data folder before appending them;
// the pass removes the note just before it sets the desktop. A note that a pass finds (under
// the data-folder lock) was left by a pass that ended before its desktop changed: its entries
// stand for nothing shown and go, with the note.
void dropUnshownNote();
void settleUnshownNote();

} // namespace slproc::Module1
