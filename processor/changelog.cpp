#include "processor/changelog.h"

#include "platform/date.h"
#include "platform/exceptions.h"
#include "platform/filewriter.h"
#include "platform/strings.h"
#include "platform/textstream.h"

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

QByteArray bytesOf(const QStringList& lines) {
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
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
    fw::appendWhole(log->path(), bytesOf(lines));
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
    reservation.before = fw::appendWhole(log->path(), bytesOf(reservation.lines));
    reservation.path = log->path();
    return reservation;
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
    fw::truncateFile(reservation.path, reservation.before);
    if (!lines.isEmpty()) {
        fw::appendWhole(reservation.path, bytesOf(lines));
    }
}

} // namespace slproc::Module1
