#pragma once
// The screen survey: which monitors the pass composes for, their sizes and positions.

#include "processor/module1.h"

#include <QRect>
#include <QString>
#include <vector>

namespace slproc {

struct ScreenSurveyInput {
    std::vector<QRect> screens; // the framework's screens, the main one first
    int mainAvailableHeight = 0;
    QString osVersion;
    int monitorCap = 10;
    bool forceScreens = false;
    Module1::PerMonitor<int> forcedWidth{};
    Module1::PerMonitor<int> forcedHeight{};
};

struct ScreenSurvey {
    int monitorCount = 0;
    QString macVersion = QStringLiteral("high");
    QString layoutMode = QStringLiteral("Horizontal");
    Module1::PerMonitor<int> width{};
    Module1::PerMonitor<int> height{};
    Module1::PerMonitor<int> x{};
    Module1::PerMonitor<int> y{};
    int fullWidth = 0;
    int fullHeight = 0;
    int taskBarHeight = 0;
};

// The survey's rules on plain values. Monitor n is screen n - 1, at most the cap and 10
// monitors (none for a cap below 1). Positions are relative to the top-left corner of the
// bounding box of the monitors in use, and the full desktop is that box. With forced sizes
// the monitors stand side by side at their forced sizes, in survey order. The layout is
// "Grid" when a monitor lies wholly above the main one, else "Horizontal".
ScreenSurvey surveyScreens(const ScreenSurveyInput& input);

} // namespace slproc

namespace slproc::Module1 {

// Surveys the screens now into the screen globals.
void GetMonitorInfo();

} // namespace slproc::Module1
