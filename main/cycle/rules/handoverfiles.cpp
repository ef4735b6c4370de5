/*
 * Builds the lines of the hand-over and history files apart from writing them. The line builders
 * and file names are pure, and both writers share one path, differing only in how a failure
 * reaches the caller.
 */
#include "main/cycle/rules/handoverfiles.h"

#include "main/selection/rules/selectionrules.h"
#include "platform/core/exceptions.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"

#include <algorithm>

namespace skyloom::cycle {

QStringList wallpaperLines(const MonitorTexts& papers, int monitorCount) {
    // The first line is the cap, not the number of monitors in use: with monitorCount 2 the result
    // is "10", papers[1], papers[2].
    QStringList lines{QString::number(formats::kMonitorCount)};
    const int count = std::clamp(monitorCount, 0, formats::kMonitorCount);
    for (int n = 1; n <= count; ++n) {
        lines.append(papers[n]);
    }
    return lines;
}

QStringList methodLines(const QString& mode) {
    return {mode};
}

QStringList historyLines(const QString& history) {
    QStringList lines;
    for (const QString& piece : history.split(selection::kHistorySeparator)) {
        // The separator that ends the last entry leaves an empty piece after it, which must not
        // become a blank line.
        if (!piece.isEmpty()) {
            lines.append(piece);
        }
    }
    return lines;
}

QString backgroundFileName(int monitor) {
    return QStringLiteral("background") + QString::number(monitor) + QStringLiteral(".cfg");
}

QString usedListFileName(int monitor) {
    return QStringLiteral("usedList") + QString::number(monitor) + QStringLiteral(".lst");
}

void writeLinesOrThrow(const fw::FolderItemPtr& file, const QStringList& lines) {
    fw::deref(file, "no hand-over file");
    const fw::TextOutputStreamPtr out = fw::TextOutputStream::Create(file);
    for (const QString& line : lines) {
        out->WriteLine(line);
    }
    out->Close();
}

bool writeLines(const fw::FolderItemPtr& file, const QStringList& lines) {
    try {
        writeLinesOrThrow(file, lines);
        return true;
    } catch (...) {
        // The catch-all also catches the exception that ends a killed thread; this passes it on,
        // so that a cancel is not reported as a failed write.
        fw::rethrowIfKilled();
        return false;
    }
}

} // namespace skyloom::cycle
