// The screen survey bound to the module state and the windows.

#include "main/selection/module1selection.h"
#include "main/selection/screensurvey.h"
#include "main/state/module1.h"
#include "main/ui/effectseditor/profileeditor.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/ui/screens.h"

#include <QSysInfo>

namespace skyloom::Module1 {

namespace {

// Copies the module tables so that the survey can work on explicit state. A field added here also
// needs its line in storeTables, or the survey's change to it is lost.
selection::SurveyTables currentTables() {
    selection::SurveyTables t;
    t.monitorCount = MonitorCount;
    t.width = ADDesktopWidth;
    t.height = ADDesktopHeight;
    t.left = ADDesktopX;
    t.top = ADDesktopY;
    t.widthStart = DesktopWidthStart;
    t.heightStart = DesktopHeightStart;
    t.aspect = ADAspect;
    t.fullWidth = desktopFullWidth;
    t.fullHeight = desktopFullheight;
    t.taskBarHeight = TaskBarHeight;
    return t;
}

// The way back from currentTables, with the same fields in the opposite direction.
void storeTables(const selection::SurveyTables& t) {
    MonitorCount = t.monitorCount;
    ADDesktopWidth = t.width;
    ADDesktopHeight = t.height;
    ADDesktopX = t.left;
    ADDesktopY = t.top;
    DesktopWidthStart = t.widthStart;
    DesktopHeightStart = t.heightStart;
    ADAspect = t.aspect;
    desktopFullWidth = t.fullWidth;
    desktopFullheight = t.fullHeight;
    TaskBarHeight = t.taskBarHeight;
}

} // namespace

void GetMonitorInfo(const QString& mode) {
    fw::ListBox* info = frmSkyloom()->lstSystemInfo();
    // The list is emptied before the survey, so it stays empty if the survey throws; the new rows
    // are added only at the end.
    info->DeleteAllRows();
    selection::SurveyTables tables = currentTables();
    selection::SurveyResult result;
    try {
        result =
            selection::surveyScreens(fw::screens(), QSysInfo::prettyProductName(), mode, tables);
    } catch (...) {
        storeTables(tables); // what was set before the failure stays
        throw;
    }
    // The steps below read MonitorCount and desktopFullWidth from the module, not from the local
    // copy, so the tables must be stored first.
    storeTables(tables);
    // This stands outside the measured test, so a call that only counts the monitors applies it
    // too.
    if (MonitorCount == 1) {
        frmPreferences()->chkMultiIgnore()->setValue(true);
        frmPreferences()->chkMultiIgnore()->setEnabled(false);
    }
    if (result.measured) {
        // Effects slots count from 1: with two monitors, slots 1 and 2 are enabled.
        for (int n = 1; n <= MonitorCount; ++n) {
            frmSkyloom()->MonitorEffects(n)->setEnabled(true);
        }
        // The profile reader falls back on TaskBarHeight, which is set by now.
        loadEffects(QStringLiteral("Monitor 1"));
        frmPreferences()->txtMultiMonWidth()->setText(QString::number(desktopFullWidth));
    }
    for (const QString& row : result.rows) {
        info->AddRow(row);
    }
}

} // namespace skyloom::Module1
