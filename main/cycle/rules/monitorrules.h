#pragma once
// The rules that turn the pictures proposed for a change into each monitor's final picture, on
// plain values: the history rule, one monitor at a time, groupings and the final verification.
// The change cycle applies them in this order after its per-monitor pass.

#include "shared/formats/monitors.h"

#include <QString>
#include <QStringList>
#include <array>

namespace skyloom::cycle {

using MonitorTexts =
    std::array<QString, formats::kMonitorCount + 1>; // index n for monitor n; 0 unused

// Whether a monitor's new picture joins its history: only with "Prevent reoccurring
// wallpapers" on, and never a local copy of a web picture (a path holding "flrPaper", letter
// case ignored).
bool recordsHistory(const QString& picture, bool noRepeats);

// One monitor at a time: every monitor but the one whose turn it is (turn) gets its last
// picture back when it has one; then the turn passes to the next monitor, back to 1 after
// monitorCount.
void keepLastPictures(MonitorTexts& papers, const MonitorTexts& lastPictures, int monitorCount,
                      int& turn);

// Whether a grouping applies: one of its entries equals (letter case ignored) the picture of
// monitor 1, or, with priority on, of any monitor 1 .. monitorCount. Empty entries never match.
bool groupingApplies(const QStringList& entries, const MonitorTexts& papers, int monitorCount,
                     bool priority);
// An applied grouping: its entries in order become the pictures of monitors 1, 2, ..., as far
// as there are monitors; entries beyond monitorCount are not used.
void assignGrouping(MonitorTexts& papers, const QStringList& entries, int monitorCount);

// The first monitor 1 .. monitorCount without a picture; 0 when every one has one.
int firstMonitorWithoutPicture(const MonitorTexts& papers, int monitorCount);

} // namespace skyloom::cycle
