/*
 * Takes the main window from stored data to a running program: Event_Open loads settings,
 * groupings and categories, shows the window, arms the change timer and then creates the worker
 * threads. Its steps share the preferences window's controls, Module1's state and the main
 * window's Minutes, which counts the ticks of minuteTick left before a change. Later steps read
 * what earlier ones loaded, so their order matters. The version check runs beside all this on its
 * own thread and hands only the final quit back to the main thread.
 */
#include "main/app/startupsequence.h"

#include "main/app/app.h"
#include "main/app/bottombuttons.h"
#include "main/app/changecountdown.h"
#include "main/app/cyclelink.h"
#include "main/app/rules/shellrules.h"
#include "main/categories/categorylist.h"
#include "main/categories/groupings.h"
#include "main/cycle/nextchange.h"
#include "main/cycle/rules/cyclestatus.h"
#include "main/selection/module1selection.h"
#include "main/state/datafolder.h"
#include "main/state/module1.h"
#include "main/state/settingsstore/countdown.h"
#include "main/state/settingsstore/settings.h"
#include "main/state/settingsstore/startup.h"
#include "main/ui/dialogs/openwithdefault.h"
#include "main/ui/dialogs/previewwindow.h"
#include "main/ui/dialogs/storedialogs/dialogopeners.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/mainpages/pipprofiles.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "main/ui/status/changelogview.h"
#include "main/ui/status/smallstatefiles.h"
#include "main/ui/status/thumbnails.h"
#include "platform/core/conversions.h"
#include "platform/core/http.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "platform/core/timer.h"
#include "platform/ui/messagebox.h"

#include <QFontDatabase>
#include <algorithm>
#include <limits>
#include <memory>

namespace skyloom::startup {

using namespace Qt::StringLiterals;

namespace {

constexpr int kVersionTimeoutSeconds = 80;
// The version file is one short line.
constexpr qint64 kVersionFileMaxBytes = 64 * 1024;

class VersionCheck : public fw::Thread {
public:
    // The kill belongs in this destructor, while the object is still a VersionCheck; by the time
    // the base's destructor runs, the override of Event_Run is gone.
    ~VersionCheck() override { Kill(); }

protected:
    void Event_Run() override { runVersionCheck(); }
};

// Owns the single check. It is null until the first start, and a finished check stays here until
// the next start replaces it.
std::unique_ptr<VersionCheck>& versionCheck() {
    static std::unique_ptr<VersionCheck> check;
    return check;
}

void fillFontLists(MainWindow& main) {
    fw::ComboBox* lists[] = {frmEffectsConfig()->cboFont(), main.cboZivFont(),
                             frmEffectsConfig()->cboCalFont()};
    // Emptying the lists first keeps a second call from doubling the rows.
    for (fw::ComboBox* list : lists) {
        list->DeleteAllRows();
    }
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        for (fw::ComboBox* list : lists) {
            list->AddRow(family);
        }
    }
}

// The timer unit.
void applyTimerUnit(MainWindow& main, PreferencesWindow& preferences) {
    // In minutes mode a tick is one minute and Minutes is left alone. In seconds mode the tick is
    // the whole interval and Minutes is 1: "45" gives a period of 45000 ms.
    fw::Timer* tick = main.minuteTick();
    if (shell::minutesUnit(preferences.btnChangeTimer()->Caption())) {
        tick->setEnabled(false);
        tick->setPeriod(fw::minuteMs());
        tick->setEnabled(true);
        return;
    }
    fw::TextField* interval = preferences.txtChangeEvery();
    // The field itself is rewritten, so the window shows the interval in force: "5" becomes "15"
    // and the period 15000 ms.
    if (fw::Val(interval->Text()) < 15) {
        interval->setText(u"15"_s);
    }
    tick->setEnabled(false);
    // The product is a double so that it cannot overflow. The range is tested before the
    // conversion to int, and a period that int cannot hold, from 2147484 seconds up, becomes 1000
    // ms.
    const double period = fw::Val(interval->Text()) * 1000.0;
    tick->setPeriod(
        period >= 1 && period <= std::numeric_limits<int>::max() ? fw::truncToInt(period) : 1000);
    tick->setEnabled(true);
    main.Minutes = 1;
}

// The change at start-up.
void armChangeAtStartup(MainWindow& main, PreferencesWindow& preferences) {
    // The start-up change wins over the interval when both boxes are ticked. With neither ticked,
    // Minutes keeps the value it had.
    if (preferences.chkChangeStartUp()->Value()) {
        main.Minutes = fw::CLong(preferences.txtChangeAfter()->Text());
    } else if (preferences.chkChangeEvery()->Value()) {
        // A tick lasts one whole interval in seconds mode, so the next change is one tick away.
        main.Minutes = shell::minutesUnit(preferences.btnChangeTimer()->Caption())
                           ? fw::CLong(preferences.txtChangeEvery()->Text())
                           : 1;
    }
}

} // namespace

void Event_Open(MainWindow& main) {
    Module1::setupUIMac();
    main.DateControl2()->setTextSize(8);
    main.DateControl1()->setTextSize(8);
    Module1::migrateSettings();
    if (app().quitting) {
        return; // a window built while the program quits
    }
    app().setupMacMenu();
    Module1::GetMonitorInfo(QString());
    Module1::loadLog();
    Module1::updateBuildNumber();
    fillFontLists(main);
    // Both timers rest during the loading, so that no tick acts on half-loaded state if events are
    // handled meanwhile.
    main.minuteTick()->setEnabled(false);
    main.Timer1()->setEnabled(false);
    Module1::loadSettings();
    loadPreviewWindow();
    Module1::loadGroupings();
    Module1::loadPips();
    {
        // The inner scope limits the hold to these two loads.
        const Module1::SettingUpdatesHeld held;
        Module1::LoadCategories();
        Module1::loadAppExclusions();
    }
    PreferencesWindow& preferences = *frmPreferences();
    // "Don't show in dock": the task bar is this desktop's dock.
    main.setSkipTaskbar(preferences.chkMacIcon()->Value());
    if (!preferences.chkStartMin()->Value()) {
        main.Show();
    }
    if (preferences.chkVersionCheck()->Value()) {
        startVersionCheck();
    }
    Module1::loadTimerSettings();
    // Reads the unit's caption and the interval field, so it follows the loading of the timer
    // settings. It has to precede armChangeAtStartup, whose count would otherwise be overwritten
    // with 1 in seconds mode.
    applyTimerUnit(main, preferences);
    main.minuteTick()->setEnabled(true);
    main.Timer1()->setEnabled(true);
    if (main.lstCategories()->ListCount() > 0) {
        main.lstCategories()->setListIndex(0);
    }
    Module1::updatePreviews();
    armChangeAtStartup(main, preferences);
    cycle::noteArmedInterval();
    // The time to the first change: the one at start-up, else the interval's; or none.
    cycle::showCountdown(preferences.chkChangeStartUp()->Value() ? cycle::CountdownWords::StartUp
                                                                 : cycle::CountdownWords::Change);
    main.repaint();
    cyclelink::createWorkerThreads();
    // With no delay the start-up change begins now that the threads exist, not a tick later.
    if (preferences.chkChangeStartUp()->Value() && main.Minutes == 0) {
        // A delay text that holds no number reads as 0 as well and begins the change here.
        countdown::changeDue();
    }
    // A list that is there but cannot be read is no first start: it was told already.
    if (main.lstCategories()->ListCount() == 0 && !Module1::categoryListUnread() &&
        fw::askYesNo(u"Welcome to Skyloom, would you like to set up a wallpaper category now?"_s,
                     true, u"Skyloom 6"_s)) {
        // The question and this dialog wait for the user, so they come last, when the timers and
        // threads are already set up.
        dialogs::showNewCategory();
    }
}

// Hides only: the timers and worker threads are not stopped here.
void Event_Close(MainWindow& main) {
    main.Hide();
    hidePreviewWindow();
}

void Event_MouseMove(MainWindow& main, int x, int y) {
    (void)x;
    (void)y;
    // Going through Off makes each move begin the wait afresh, so the updater fires only after the
    // pointer has rested for a whole period.
    main.updater()->setMode(fw::TimerMode::Off);
    main.updater()->setMode(fw::TimerMode::Single);
}

void loadPreviewWindow() {
    int width = PreviewWindow::kLeastWidth;
    int height = PreviewWindow::kLeastHeight;
    try {
        const fw::TextInputStreamPtr in =
            fw::TextInputStream::Open(Module1::dataFile(u"previewWindow.cfg"_s));
        const QString first = in->ReadLine();
        const QString second = in->ReadLine();
        in->Close();
        width = fw::CLong(first);
        height = fw::CLong(second);
    } catch (...) {
        // Both are reset together, so a failure between the two assignments cannot pair the file's
        // width with the least height.
        width = PreviewWindow::kLeastWidth;
        height = PreviewWindow::kLeastHeight;
    }
    // Each side is raised on its own: a file with 100 and 400 gives 180 and 400.
    Module1::previewWidth = std::max(width, int(PreviewWindow::kLeastWidth));
    Module1::previewHeight = std::max(height, int(PreviewWindow::kLeastHeight));
}

void startVersionCheck() {
    if (versionCheckRunning()) {
        return;
    }
    // Replacing the pointer destroys the old check and so kills its thread, which is why a running
    // one returns above.
    versionCheck() = std::make_unique<VersionCheck>();
    versionCheck()->Run();
}

bool versionCheckRunning() {
    const auto& check = versionCheck();
    return check && check->State() != fw::Thread::NotRunning;
}

void runVersionCheck() {
    const fw::HttpResult answer =
        fw::httpGetPage(buttons::versionFileUrl(), kVersionTimeoutSeconds, kVersionFileMaxBytes);
    MainWindow* main = frmSkyloom();
    const statefiles::Version running{main->majorNumber, main->minorNumber, main->BuildNumber};
    // A failed request, an unreadable answer and a version that is not newer all end here without
    // a message.
    if (!shell::newerVersion(answer.status, answer.text, running)) {
        return;
    }
    if (!fw::askOkCancel(
            u"A new version is available, would you like to quit Skyloom and download the update?"_s,
            false)) {
        return;
    }
    ui::openWebPage(buttons::downloadPageUrl());
    // Set before the quit is queued, so code that tests it, as Event_Open does, can see the quit
    // coming.
    app().quitting = true;
    // Quit from the main thread, after this thread has ended.
    fw::callLater(0, [] { app().quit(0); });
}

} // namespace skyloom::startup
