/*
 * Turns screen rectangles and a few settings into the monitor sizes, offsets and layout name that
 * the pass works with. surveyScreens computes on plain values alone, while GetMonitorInfo collects
 * its input from the framework and the Module1 globals and stores the result back there. The cap
 * and the forced sizes must therefore be loaded before GetMonitorInfo runs. Screens are indexed
 * from 0 and the per-monitor arrays from 1.
 */
#include "processor/screensurvey.h"

#include "platform/core/strings.h"
#include "platform/ui/screens.h"

#include <QSysInfo>
#include <algorithm>
#include <climits>

namespace slproc {

ScreenSurvey surveyScreens(const ScreenSurveyInput& input) {
    ScreenSurvey out;
    const int screenCount = static_cast<int>(std::min<size_t>(input.screens.size(), 10));
    // Three screens with a cap of 2 give 2 monitors, and a negative cap gives 0. The upper bound
    // keeps n inside the per-monitor arrays.
    out.monitorCount = std::clamp(std::min(screenCount, input.monitorCap), 0, 10);
    if (fw::InStr(input.osVersion, QStringLiteral(" 10.4")) > 0) {
        out.monitorCount = std::min(out.monitorCount, 1);
        out.macVersion = QStringLiteral("low");
    }
    if (out.monitorCount > 1) {
        const int mainTop = input.screens[0].y();
        for (int i = 1; i < out.monitorCount; ++i) {
            const QRect& s = input.screens[static_cast<size_t>(i)];
            // With the main top at 0, a screen at y -1080 of height 1080 ends at 0 and makes a
            // grid, while one at y -1000 ends at 80 and does not. The 64-bit sum cannot overflow.
            if (qint64(s.y()) + s.height() <= mainTop) {
                out.layoutMode = QStringLiteral("Grid");
            }
        }
    }
    QRect box;
    int forcedX = 0;
    for (int n = 1; n <= out.monitorCount; ++n) {
        const QRect& s = input.screens[static_cast<size_t>(n - 1)];
        if (input.forceScreens) {
            out.width[n] = input.forcedWidth[n];
            out.height[n] = input.forcedHeight[n];
            out.x[n] = forcedX;
            out.y[n] = 0;
            // Forced widths 1920 and 1280 give x positions 0 and 1920 and a full width of 3200. A
            // negative width adds nothing, and the sum stops at INT_MAX.
            forcedX = static_cast<int>(
                std::clamp<qint64>(qint64(forcedX) + std::max(0, out.width[n]), 0, INT_MAX));
            out.fullWidth = forcedX;
            out.fullHeight = std::max(out.fullHeight, out.height[n]);
        } else {
            out.width[n] = s.width();
            out.height[n] = s.height();
            box = box.isNull() ? s : box.united(s);
        }
    }
    // The offsets need the finished box, hence a second loop. Screens starting at x -1280 and 0
    // get offsets 0 and 1280, so none is negative.
    if (!input.forceScreens && out.monitorCount > 0) {
        for (int n = 1; n <= out.monitorCount; ++n) {
            const QRect& s = input.screens[static_cast<size_t>(n - 1)];
            out.x[n] = s.x() - box.x();
            out.y[n] = s.y() - box.y();
        }
        out.fullWidth = box.width();
        out.fullHeight = box.height();
    }
    // This comes from the real main screen even when sizes are forced: 1080 high with 1040
    // available gives 40.
    if (!input.screens.empty()) {
        out.taskBarHeight = input.screens[0].height() - input.mainAvailableHeight;
    }
    return out;
}

} // namespace slproc

namespace slproc::Module1 {

void GetMonitorInfo() {
    ScreenSurveyInput input;
    const std::vector<fw::ScreenInfo> screens = fw::screens();
    for (const fw::ScreenInfo& s : screens) {
        input.screens.push_back(s.geometry);
    }
    if (!screens.empty()) {
        input.mainAvailableHeight = screens.front().AvailableHeight();
    }
    // The version text that once told Mac OS X 10.4 apart; a Linux system's name never
    // holds " 10.4", so the survey always takes the path of the later systems.
    input.osVersion = QSysInfo::prettyProductName();
    input.monitorCap = monitorCap;
    input.forceScreens = chkForceScreens;
    input.forcedWidth = monitorWidth;
    input.forcedHeight = monitorHeight;

    const ScreenSurvey survey = surveyScreens(input);
    MonitorCount = survey.monitorCount;
    macVersion = survey.macVersion;
    layoutMode = survey.layoutMode;
    // Slots above the new count are not written and keep what they held before.
    for (int n = 1; n <= MonitorCount; ++n) {
        ADDesktopWidth[n] = survey.width[n];
        ADDesktopHeight[n] = survey.height[n];
        ADDesktopX[n] = survey.x[n];
        ADDesktopY[n] = survey.y[n];
    }
    desktopFullWidth = survey.fullWidth;
    desktopFullheight = survey.fullHeight;
    TaskBarHeight = survey.taskBarHeight;
}

} // namespace slproc::Module1
