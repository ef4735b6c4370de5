#include "processor/changelog.h"

#include "platform/core/date.h"
#include "platform/core/exceptions.h"
#include "platform/core/filewriter.h"
#include "platform/core/folderitem.h"
#include "platform/core/storedlines.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"

namespace slproc {

QString logFileName(const QString& picture) {
    return picture.mid(picture.lastIndexOf(QLatin1Char('/')) + 1);
}

QStringList logEntry(const QString& picture, const QString& monitor, const QString& dateTime) {
    return {picture, logFileName(picture), monitor, dateTime};
}

QStringList passLogLines(const Module1::PerMonitor<QString>& papers, int monitorCount,
                         const Module1::PerMonitor<bool>& logged, const QString& dateTime) {
    bool same = true;
    bool all = true;
    for (int n = 1; n <= monitorCount; ++n) {
        same = same && fw::textEquals(papers[n], papers[1]);
        all = all && logged[n];
    }
    QStringList lines;
    if (monitorCount < 1) {
        return lines;
    }
    if (same && all) {
        lines << logEntry(papers[1], QStringLiteral("M"), dateTime);
        return lines;
    }
    for (int n = 1; n <= monitorCount; ++n) {
        if (logged[n]) {
            lines << logEntry(papers[n], QString::number(n), dateTime);
        }
    }
    return lines;
}

qsizetype findReserved(const QByteArray& text, const QByteArray& reserved, qint64 hint) {
    if (reserved.isEmpty()) {
        return -1;
    }
    const auto startsLine = [&text](qsizetype at) {
        return at == 0 || text.at(at - 1) == '\n';
    };
    if (hint >= 0 && hint <= text.size() - reserved.size() &&
        startsLine(static_cast<qsizetype>(hint)) &&
        QByteArrayView(text).sliced(static_cast<qsizetype>(hint), reserved.size()) == reserved) {
        return static_cast<qsizetype>(hint);
    }
    for (qsizetype at = text.lastIndexOf(reserved); at >= 0;
         at = at > 0 ? text.lastIndexOf(reserved, at - 1) : -1) {
        if (startsLine(at)) {
            return at;
        }
    }
    return -1;
}

} // namespace slproc

namespace slproc::Module1 {

namespace {

// Copies the log to wallpaper.bak and removes it only when the copy is complete.
void rollOver(const fw::FolderItemPtr& log) {
    const fw::FolderItemPtr backup = dataFile(QStringLiteral("wallpaper.bak"));
    try {
        fw::writeWholeFile(fw::deref(backup).path(), fw::readWholeFile(log->path()));
    } catch (const fw::RuntimeException&) {
        return;
    }
    log->Delete();
}

} // namespace

namespace {

fw::FolderItemPtr rolledLog() {
    const fw::FolderItemPtr log = dataFile(QStringLiteral("wallpaper.log"));
    if (fw::deref(log).Exists() && log->Length() > kLogRollOverBytes) {
        rollOver(log);
    }
    return log;
}

QStringList linesFor(const PerMonitor<bool>& logged) {
    return passLogLines(Papers, MonitorCount, logged, fw::Date().SQLDateTime());
}

// The entries as the line encoder stores them in the log, found again by these bytes.
QByteArray bytesOf(const QStringList& lines) {
    return fw::storedLineBytes(QStringLiteral("wallpaper.log"), lines, 0);
}

} // namespace

void saveLog() {
    if (!chkLogActive) {
        return;
    }
    const fw::FolderItemPtr log = rolledLog();
    // A monitor counts when its new picture was written and, outside the update mode
    // (which sets no desktop), is shown.
    const bool update = fw::textEquals(forcedMode, QStringLiteral("UPDATE"));
    PerMonitor<bool> logged{};
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        logged[n] = desktopFileWritten[n] && (update || desktopFileShown[n]);
    }
    const QStringList lines = linesFor(logged);
    if (lines.isEmpty()) {
        return;
    }
    // One write for the whole pass: a kill or a full disk leaves the log without this pass's
    // entries, never with part of one, which would put every later entry out of step.
    fw::appendStoredLines(log->path(), lines);
}

LogReservation reserveLog(const PerMonitor<bool>& shown) {
    LogReservation reservation;
    if (!chkLogActive) {
        return reservation;
    }
    PerMonitor<bool> logged{};
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        logged[n] = desktopFileWritten[n] && shown[n];
    }
    reservation.lines = linesFor(logged);
    if (reservation.lines.isEmpty()) {
        return reservation;
    }
    const fw::FolderItemPtr log = rolledLog();
    // A line break is refused here, naming the log, before the note is written.
    const QByteArray entries = fw::storedLineBytes(log->path().carried(), reservation.lines, 0);
    const qint64 length = log->Exists() ? log->Length() : 0;
    fw::writeStoredLines(fw::deref(dataFile(QLatin1String(kUnshownNoteName))).path(),
                         QStringList(QString::number(length)) + reservation.lines);
    // After a crash the note that undoes the entries is there whenever they are.
    fw::syncDeferredFolders();
    reservation.before = fw::appendWhole(log->path(), entries);
    reservation.path = log->path().carried();
    return reservation;
}

namespace {

// Puts `kept` in the place of the reserved block in the file at path; false when the file does
// not hold the block. A block at the end is cut off (no room needed), any other is rewritten
// with the whole file.
bool replaceReserved(const QString& path, const QByteArray& reserved, qint64 hint,
                     const QByteArray& kept) {
    const fw::FolderItemPtr file = fw::FolderItem::fromPath(fw::Path::fromCarried(path));
    if (!file || !file->Exists() || file->Directory()) {
        return false;
    }
    const QByteArray text = fw::readWholeFile(fw::Path::fromCarried(path));
    const qsizetype at = findReserved(text, reserved, hint);
    if (at < 0) {
        return false;
    }
    if (at + reserved.size() == text.size()) {
        fw::truncateFile(fw::Path::fromCarried(path), at);
        if (!kept.isEmpty()) {
            fw::appendWhole(fw::Path::fromCarried(path), kept);
        }
        return true;
    }
    fw::writeWholeFile(fw::Path::fromCarried(path),
                       text.left(at) + kept + text.mid(at + reserved.size()));
    return true;
}

} // namespace

namespace {

// Settles the reserved block in the log, or in its backup after a roll-over.
void replaceInLogOrBackup(const QByteArray& reserved, qint64 hint, const QByteArray& kept) {
    if (!replaceReserved(fw::deref(dataFile(QStringLiteral("wallpaper.log"))).path().carried(),
                         reserved, hint, kept)) {
        replaceReserved(fw::deref(dataFile(QStringLiteral("wallpaper.bak"))).path().carried(),
                        reserved, -1, kept);
    }
}

} // namespace

void dropUnshownNote() {
    const fw::FolderItemPtr note = dataFile(QLatin1String(kUnshownNoteName));
    if (note && note->Exists() && !note->Directory()) {
        note->Delete();
    }
}

void settleUnshownNote() {
    const fw::FolderItemPtr note = dataFile(QLatin1String(kUnshownNoteName));
    if (!note || !note->Exists() || note->Directory()) {
        return;
    }
    const QByteArray text = fw::readWholeFile(note->path());
    const qsizetype end = text.indexOf('\n');
    bool ok = false;
    const qint64 hint = end > 0 ? text.left(end).toLongLong(&ok) : -1;
    if (end > 0) {
        replaceInLogOrBackup(text.mid(end + 1), ok ? hint : -1, {});
    }
    note->Delete();
}

void settleLog(const LogReservation& reservation, const PerMonitor<bool>& shown) {
    if (reservation.path.isEmpty()) {
        return;
    }
    PerMonitor<bool> logged{};
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        logged[n] = desktopFileWritten[n] && shown[n];
    }
    const QStringList lines = linesFor(logged);
    // The reserved entries stand when they are what happened (the date-time aside).
    bool same = lines.size() == reservation.lines.size();
    for (qsizetype i = 0; same && i < lines.size(); i += 4) {
        same = lines.mid(i, 3) == reservation.lines.mid(i, 3);
    }
    if (same) {
        return;
    }
    const QByteArray reserved = bytesOf(reservation.lines);
    const QByteArray kept = lines.isEmpty() ? QByteArray() : bytesOf(lines);
    // Another pass may have rolled the log over meanwhile: the entries then stand in the backup.
    replaceInLogOrBackup(reserved, reservation.before, kept);
}

} // namespace slproc::Module1
