/*
 * Turns the list of monitors into geometry tables and the text rows that describe them. The survey
 * first settles how many monitors count, then classifies their arrangement, and only then measures
 * them one by one. The tables belong to the caller and carry the start sizes from one survey to
 * the next, so the same object has to be passed each time. List positions start at 0 and table
 * positions at 1, which is why each screen is read at n - 1.
 */
#include "main/selection/screensurvey.h"

#include "main/selection/rules/selectionrules.h"
#include "platform/core/exceptions.h"

#include <algorithm>

namespace skyloom::selection {

QString monitorConfiguration(const std::vector<QRect>& screens, int monitorCount) {
    if (monitorCount < 2) {
        return QStringLiteral("Horizontal");
    }
    // The two references below need at least two entries, and the loop reads up to index
    // monitorCount - 1. A count taken from the list itself, as surveyScreens does, passes this
    // test.
    if (screens.size() < static_cast<size_t>(monitorCount)) {
        throw fw::NilObjectException(QStringLiteral("no screen for a monitor"));
    }
    const QRect& primary = screens[0];
    const QRect& second = screens[1];
    bool sameSizes = true;
    bool stacked = false;
    for (int k = 1; k < monitorCount; ++k) {
        const QRect& screen = screens[static_cast<size_t>(k)];
        // Width is held against the first monitor but height against the second, so the primary's
        // own height has no say: a 1920x1080 primary with two 1920x1200 monitors still counts as
        // same sizes.
        if (screen.width() != primary.width() || screen.height() != second.height()) {
            sameSizes = false;
        }
        // With the primary's top at 0, a monitor 1080 high passes at top -1080 and fails at -1000,
        // where it reaches below that top.
        if (screen.top() <= primary.top() - screen.height()) {
            stacked = true;
        }
    }
    return sameSizes && stacked ? QStringLiteral("Grid") : QStringLiteral("Horizontal");
}

QString monitorRow(const SurveyTables& t, int n) {
    const auto i = static_cast<size_t>(n);
    return QStringLiteral("Monitor ") + QString::number(n) + QStringLiteral(" - Start Up: ") +
           QString::number(t.widthStart[i]) + QLatin1Char('x') + QString::number(t.heightStart[i]) +
           QStringLiteral(" - Current: ") + QString::number(t.width[i]) + QLatin1Char('x') +
           QString::number(t.height[i]) + QStringLiteral(" - Position: ") +
           QString::number(t.left[i]) + QLatin1Char(',') + QString::number(t.top[i]) +
           QStringLiteral(" - Aspect: ") + t.aspect[i];
}

SurveyResult surveyScreens(const std::vector<fw::ScreenInfo>& screens, const QString& osVersion,
                           const QString& mode, SurveyTables& t) {
    SurveyResult result;
    t.monitorCount = std::min(static_cast<int>(screens.size()), formats::kMonitorCount);
    if (osVersion.contains(QLatin1String(" 10.4"))) {
        t.monitorCount = 1;
        result.rows.append(QStringLiteral("MAC OS X 10.4 detected. Support limited to 1 monitor."));
    }
    // Cleared before the early exits, and because the loop below adds to them.
    t.fullWidth = 0;
    t.fullHeight = 0;
    result.configuration = QStringLiteral("Grid");
    if (screens.empty()) {
        throw fw::NilObjectException(QStringLiteral("no primary screen"));
    }
    std::vector<QRect> geometries;
    for (const fw::ScreenInfo& screen : screens) {
        geometries.push_back(screen.geometry);
    }
    result.configuration = monitorConfiguration(geometries, t.monitorCount);
    if (!mode.isEmpty()) {
        return result;
    }
    result.measured = true;
    for (int n = 1; n <= t.monitorCount; ++n) {
        const fw::ScreenInfo& screen = screens[static_cast<size_t>(n - 1)];
        const auto i = static_cast<size_t>(n);
        t.width[i] = screen.Width();
        t.height[i] = screen.Height();
        t.left[i] = screen.Left();
        t.top[i] = screen.Top();
        // Has to come before the row is built, which prints the start size. A width of 0 marks a
        // size not yet recorded.
        if (t.widthStart[i] == 0) {
            t.widthStart[i] = t.width[i];
            t.heightStart[i] = t.height[i];
        }
        t.aspect[i] = aspectOf(screen.Width(), screen.Height());
        result.rows.append(monitorRow(t, n));
        // Widths add up and the greatest height wins, whatever the positions: 1920x1080 and
        // 1280x1024 give 3200x1080, side by side or stacked.
        t.fullWidth += t.width[i];
        t.fullHeight = std::max(t.fullHeight, t.height[i]);
    }
    const fw::ScreenInfo& primary = screens[0];
    t.taskBarHeight = primary.Height() - primary.AvailableHeight();
    result.rows.append(QStringLiteral("Primary taskbar height: ") +
                       QString::number(t.taskBarHeight));
    result.rows.append(QStringLiteral("Full desktop size: ") + QString::number(t.fullWidth) +
                       QLatin1Char('x') + QString::number(t.fullHeight));
    result.rows.append(QStringLiteral("Monitor Configuration: ") + result.configuration);
    return result;
}

} // namespace skyloom::selection
