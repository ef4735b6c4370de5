#pragma once
// The screen survey on plain values: from the monitors of the framework layer to the
// per-monitor geometry tables and the rows of the main window's system information list.

#include "platform/ui/screens.h"
#include "shared/formats/monitors.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace skyloom::selection {

// Monitors surveyed at most (formats::kMonitorCount); screens from the eleventh on are left out.

// The tables the survey writes, indexed by monitor number 1 to 10 (index 0 unused). Entries
// above monitorCount keep what an earlier survey left; a start size, once recorded (not 0), is
// never overwritten.
struct SurveyTables {
    int monitorCount = 0;
    std::array<int, 11> width{};
    std::array<int, 11> height{};
    std::array<int, 11> left{};
    std::array<int, 11> top{};
    std::array<int, 11> widthStart{};
    std::array<int, 11> heightStart{};
    std::array<QString, 11> aspect{};
    int fullWidth = 0;
    int fullHeight = 0;
    int taskBarHeight = 0;
};

struct SurveyResult {
    // The rows of the system information list, in order.
    QStringList rows;
    // True when the survey measured the monitors (an empty mode); false when it stopped after
    // counting them.
    bool measured = false;
    // "Grid" or "Horizontal".
    QString configuration;
};

// "Grid" exactly when there are two or more monitors, every monitor after the first has the
// first monitor's width and the second monitor's height, and at least one of them lies wholly
// above the first (its bottom at or above the first one's top); "Horizontal" otherwise.
// screens[0] is the primary monitor; only the first monitorCount entries count.
QString monitorConfiguration(const std::vector<QRect>& screens, int monitorCount);

// "Monitor <n> - Start Up: <w>x<h> - Current: <w>x<h> - Position: <x>,<y> - Aspect: <L|P>".
QString monitorRow(const SurveyTables& tables, int monitor);

// Surveys the monitors (screens[0] the primary one) into tables and gives the information
// rows. A version text holding " 10.4" limits the survey to one monitor, with a row that says
// so. A non-empty mode stops after counting: the geometry tables keep their values, the full
// desktop size is 0 and only the rows made so far are given. An empty list of screens raises
// fw::NilObjectException (there is no primary monitor), with the count and totals already set.
SurveyResult surveyScreens(const std::vector<fw::ScreenInfo>& screens, const QString& osVersion,
                           const QString& mode, SurveyTables& tables);

} // namespace skyloom::selection
