/*
 * Turns the pictures chosen for a change into the final one per monitor, working in place on the
 * Module1 arrays. Each monitor is handled in turn from 1 upwards, then come the rules that look at
 * all monitors together: keeping last pictures, and groupings. Only when every monitor has a
 * picture is the result recorded as the last pictures, which the next change reads. The order
 * matters, since each later rule overwrites what an earlier one left in Papers.
 */
#include "main/cycle/monitorpass.h"

#include "main/categories/groupings.h"
#include "main/cycle/rules/handoverfiles.h"
#include "main/cycle/rules/monitorrules.h"
#include "main/effects/profilefiles.h"
#include "main/selection/module1selection.h"
#include "main/selection/rules/selectionrules.h"
#include "main/selection/selectionreports.h"
#include "main/state/datafolder.h"
#include "main/state/module1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/filenames.h"
#include "platform/core/strings.h"
#include "platform/core/thread.h"

#include <algorithm>

namespace skyloom::cycle {

namespace {

// Effects profile lines read per monitor.
constexpr int kUsePrimaryLine = 124;
constexpr int kMosaicLine = 98;
constexpr int kAltBackgroundLine = 114;
constexpr int kAltBackgroundCategoryLine = 115;

void debug(const QString& text) {
    selection::debugLine(text);
}

fw::FolderItemPtr processFile(const QString& name) {
    return fw::childIgnoringCase(Module1::dataFile(QStringLiteral("process")), name);
}

// Runs in ascending order of monitor, so a monitor that copies Papers[1] gets monitor 1's picture
// after its own rules, a forced one included.
void monitorPass(int monitor) {
    using namespace Module1;
    const QString profile = QString::number(monitor);
    const auto lineIsTrue = [&](int line) {
        return fw::textEquals(getEffectFileLine(profile, line), QStringLiteral("True"));
    };

    if (Bool(getEffectFileLine(profile, kUsePrimaryLine))) {
        Papers[monitor] = Papers[1];
        debug(QStringLiteral("Monitor image set to same as primary: ") + profile);
    }
    if (lineIsTrue(kMosaicLine)) {
        debug(QStringLiteral("Checking for mozaic effect filter"));
        getRandomTile(monitor);
    }
    if (lineIsTrue(kAltBackgroundLine)) {
        // Each monitor's web background gets a copy of its own name.
        QString back = selectRandomPaper(getEffectFileLine(profile, kAltBackgroundCategoryLine),
                                         QStringLiteral("background") + profile);
        // With nothing found in the category, the background falls back to the picture this
        // monitor holds at this point.
        if (back.isEmpty()) {
            back = Papers[monitor];
        }
        // A failed write here costs only a debug row and the pass goes on, unlike the history file
        // below, whose failure ends the pass.
        if (!writeLines(processFile(backgroundFileName(monitor)), {back})) {
            debug(QStringLiteral("output failed"));
        }
    }
    // A forced picture returns before the history steps, so it is neither added to preUsedPapers
    // nor causes the used list to be written.
    if (!forcedWallpapers[monitor].isEmpty()) {
        debug(QStringLiteral("Using forced wallpapers instead of selected"));
        Papers[monitor] = forcedWallpapers[monitor];
        return;
    }
    debug(QStringLiteral("Selected Wallpaper (") + profile + QStringLiteral(") :") +
          Papers[monitor]);
    if (recordsHistory(Papers[monitor], frmPreferences()->chkNoRepeatsAll()->Value())) {
        preUsedPapers[monitor] =
            selection::appendToHistory(preUsedPapers[monitor], Papers[monitor]);
    }
    // Written even when the picture was not recorded, so the file follows the history in memory on
    // each unforced pass.
    writeLinesOrThrow(dataFile(usedListFileName(monitor)), historyLines(preUsedPapers[monitor]));
}

// The first grouping in list order that applies wins and the rest are not read. A name whose
// grouping cannot be read counts as an empty list of entries.
void applyGroupings() {
    using namespace Module1;
    MainWindow* main = frmSkyloom();
    debug(QStringLiteral("Check groupings for selected wallpapers"));
    loadGroupings();
    fw::ComboBox* names = main->cboGroups();
    for (int g = 0; g < names->ListCount(); ++g) {
        // From the file: the editor's rows may hold an edit that is not saved.
        const QStringList entries = readGrouping(names->List(g)).value_or(QStringList());
        if (groupingApplies(entries, Papers, MonitorCount, main->chkGroupPriority()->Value())) {
            assignGrouping(Papers, entries, MonitorCount);
            return;
        }
        fw::yieldThread();
    }
}

} // namespace

bool applyMonitorRules() {
    using namespace Module1;
    // Keeps the loops within the monitors the formats provide for, whatever MonitorCount holds; a
    // negative count becomes 0.
    const int count = std::clamp(MonitorCount, 0, formats::kMonitorCount);
    // The folder has to exist before the first monitor, because monitorPass writes its background
    // file there.
    if (const fw::FolderItemPtr data = dataFolder()) {
        fw::childIgnoringCase(data, QStringLiteral("process"))->CreateAsFolder();
    }
    for (int n = 1; n <= count; ++n) {
        monitorPass(n);
        fw::yieldThread();
    }
    // Runs before the groupings, so a grouping that applies can still replace a picture kept from
    // the last change.
    if (frmPreferences()->chkCycleSep()->Value()) {
        keepLastPictures(Papers, lastPaperFile, count, cyclesepnum);
    }
    applyGroupings();

    debug(QStringLiteral("final verification"));
    // Leaving here keeps lastPaperFile as it was after the previous successful change.
    if (firstMonitorWithoutPicture(Papers, count) != 0) {
        return false;
    }
    for (int n = 1; n <= count; ++n) {
        lastPaperFile[n] = Papers[n];
    }
    return true;
}

} // namespace skyloom::cycle
