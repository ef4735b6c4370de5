/*
 * Works on arrays indexed by monitor number, changing the proposed pictures in place or answering
 * a question about them. Loops over monitors take their bound from heldCount, so a count out of
 * range cannot lead past the array.
 */
#include "main/cycle/rules/monitorrules.h"

#include "platform/core/strings.h"

#include <algorithm>

namespace skyloom::cycle {

namespace {

int heldCount(int monitorCount) {
    return std::clamp(monitorCount, 0, formats::kMonitorCount);
}

} // namespace

bool recordsHistory(const QString& picture, bool noRepeats) {
    return noRepeats && !picture.contains(QStringLiteral("flrPaper"), Qt::CaseInsensitive);
}

void keepLastPictures(MonitorTexts& papers, const MonitorTexts& lastPictures, int monitorCount,
                      int& turn) {
    const int count = heldCount(monitorCount);
    for (int n = 1; n <= count; ++n) {
        // With turn 2 of 3 monitors, 1 and 3 get their last pictures back and 2 keeps its new one.
        // A monitor with no last picture keeps the proposed one as well.
        if (n != turn && !lastPictures[n].isEmpty()) {
            papers[n] = lastPictures[n];
        }
    }
    ++turn;
    // Also brings back a turn left above a count that has since shrunk.
    if (turn > count) {
        turn = 1;
    }
}

bool groupingApplies(const QStringList& entries, const MonitorTexts& papers, int monitorCount,
                     bool priority) {
    const int count = heldCount(monitorCount);
    for (const QString& entry : entries) {
        // Without this skip, an empty entry would equal the empty picture of a monitor that has
        // none.
        if (entry.isEmpty()) {
            continue;
        }
        for (int m = 1; m <= count; ++m) {
            if ((m == 1 || priority) && fw::textEquals(entry, papers[m])) {
                return true;
            }
        }
    }
    return false;
}

void assignGrouping(MonitorTexts& papers, const QStringList& entries, int monitorCount) {
    const int count = std::min<qsizetype>(heldCount(monitorCount), entries.size());
    for (int i = 0; i < count; ++i) {
        // Entries count from 0 and monitors from 1, so entries[0] goes to monitor 1. Monitors
        // beyond the last entry keep their pictures.
        papers[i + 1] = entries[i];
    }
}

int firstMonitorWithoutPicture(const MonitorTexts& papers, int monitorCount) {
    const int count = heldCount(monitorCount);
    for (int n = 1; n <= count; ++n) {
        if (papers[n].isEmpty()) {
            return n;
        }
    }
    return 0;
}

} // namespace skyloom::cycle
