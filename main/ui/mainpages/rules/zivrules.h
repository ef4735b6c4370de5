#pragma once
// Rules of the ZiV page without windows: the lines of a <name>.ziv profile as loading reads them
// (the lines saving writes are dialogs::zivLines), the page's arrows, the smallest inset on
// leaving the size fields, and where the guide box goes.

#include "main/ui/effectseditor/rules/arrowrules.h"
#include "shared/formats/monitors.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace skyloom::ziv {

// A number line as loading writes it into its field: the number the line begins with (0 when
// none), the fraction dropped, as plain decimal text ("007" gives "7", "12px" gives "12").
QString wholeNumberText(const QString& line);

// The border line ticks the border only when it is "True" or "true".
bool borderLine(const QString& line);

// Line n (from 1) of a profile's lines; "" past the end.
QString line(const QStringList& lines, int n);

// The page's arrows beside their fields; the monitor number's upper bound is the number of
// monitors in use.
std::vector<ArrowPair> zivArrows(int monitorCount);

// What leaving the width or height field leaves in it: the minimum's text when the field reads
// below it (as a fraction: 99.5 is below 100; "" reads 0), else nothing to change.
std::optional<QString> raisedToMinimum(const QString& text, int minimum);
inline constexpr int kMinimumWidth = 100;
inline constexpr int kMinimumHeight = 50;

// One edge of the guide box: the chosen monitor's edge (edges[n], n read from the monitor
// field, "0" counting as monitor 1) plus the offset field, summed as fractions and made whole.
// None when the monitor has no entry (below 0 or above 10): the box then stays where it is.
// The edges are the module state's per-monitor array (Module1::PerMonitor<int>).
std::optional<int> guideEdge(const std::array<int, formats::kMonitorCount + 1>& edges,
                             const QString& monitorText, const QString& offsetText);

} // namespace skyloom::ziv
