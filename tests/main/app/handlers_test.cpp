// The handlers of the running program: the worker queue, the change countdown and timer.cfg,
// the periodic timers, the menu commands with "Update all categories" and the quit command,
// the bottom buttons and the tab switch.
#include "main/app/app.h"
#include "main/app/bottombuttons.h"
#include "main/app/changecountdown.h"
#include "main/app/menubar.h"
#include "main/app/periodictimers.h"
#include "main/app/workerqueue.h"
#include "main/state/debuglist.h"
#include "main/state/settingsstore/settings.h"
#include "main/state/settingsstore/threadprocess.h"
#include "main/ui/preferences/debugwindow.h"
#include "main/ui/status/changelogview.h"
#include "platform/core/atomicreplace.h"
#include "platform/core/filewriter.h"
#include "platform/core/webservice.h"
#include "shellfixture.h"
#include "tests/support/waits.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <cerrno>

using namespace shelltest;
using skyloom::frmMessage;
using skyloom::frmPreferences;
using skyloom::frmSkyloom;

namespace {

// Calls the queue timer's handler directly, so a test steps through the queue itself and knows
// exactly how many ticks have passed, without waiting for the timer.
void tick() {
    skyloom::workerqueue::threadsafetimer_Action();
}

} // namespace

// Eight entries go in, and each tick is checked before the next one. The two progress entries are
// kept apart by the unknown name, so they are shown on separate ticks.
TEST_F(ShellTest, QueueRunsOneEntryPerTickInOrderAndDropsUnknownNames) {
    skyloom::MainWindow* main = frmSkyloom();
    // The error entry further down is also written to the debug list, which the handler reaches
    // through this source.
    M::setDebugList([] { return skyloom::frmDebug()->debugList(); });
    // Starts from an empty list, so the single row expected later can only be the error from this
    // test.
    skyloom::frmDebug()->debugList()->DeleteAllRows();
    M::addToThreadProcess("StartCatUpdate", "");
    M::addToThreadProcess("updatetitle", "Flowers");
    M::addToThreadProcess("progressbar", "5:20");
    M::addToThreadProcess("noSuchAction", "x");
    M::addToThreadProcess("progressbar", "30:40");
    M::addToThreadProcess("flickr", "a|b");
    M::addToThreadProcess("Error", "Trips");
    M::addToThreadProcess("CategoryComplete", "");
    // An entry is stored as its name, a bar and its value; the bar stays even when the value is
    // empty.
    EXPECT_EQ(M::threadProcess.first(), QStringLiteral("StartCatUpdate|"));
    // Here the value has a bar of its own. The name ends at the first bar, so the label later
    // shows the whole "a|b" and not just "a".
    EXPECT_EQ(M::threadProcess.at(5), QStringLiteral("flickr|a|b"));

    tick();
    EXPECT_EQ(main->Height(), skyloom::MainWindow::kUpdatingHeight);
    EXPECT_EQ(main->rctCatUpdater()->Left(), skyloom::MainWindow::kStripLeft);
    EXPECT_TRUE(main->rctCatUpdater()->Visible());
    tick();
    EXPECT_EQ(main->lblUpdateTitle()->Text(), QStringLiteral("Updating: Flowers"));
    EXPECT_EQ(M::categoryUpdate, QStringLiteral("Flowers"));
    tick();
    // "5:20" is the number done and the total: 5 becomes the value and 20 the maximum.
    EXPECT_EQ(main->ProgressBar1()->Maximum(), 20);
    EXPECT_EQ(main->ProgressBar1()->Value(), 5);
    const QString statusBefore = main->lblAction()->Text();
    tick(); // unknown: removed, nothing changes
    // Four of the eight entries are gone: the unknown name used up a tick of its own and did not
    // hold up the four behind it.
    EXPECT_EQ(M::threadProcess.size(), 4);
    EXPECT_EQ(main->ProgressBar1()->Value(), 5);
    EXPECT_EQ(main->lblAction()->Text(), statusBefore);
    tick();
    // 30 is above the earlier maximum of 20, so this pair shows that the new total is taken over
    // together with the new count.
    EXPECT_EQ(main->ProgressBar1()->Maximum(), 40);
    EXPECT_EQ(main->ProgressBar1()->Value(), 30);
    tick();
    EXPECT_EQ(main->lblDebug()->Text(), QStringLiteral("a|b"));
    tick();
    EXPECT_EQ(main->lblAction()->Text(), QStringLiteral("Error: Cannot locate category: Trips"));
    ASSERT_EQ(skyloom::frmDebug()->debugList()->ListCount(), 1);
    EXPECT_EQ(skyloom::frmDebug()->debugList()->List(0),
              QStringLiteral("Error: Cannot locate category: Trips"));
    tick(); // the end of that update leaves its error in view
    EXPECT_EQ(main->lblAction()->Text(), QStringLiteral("Error: Cannot locate category: Trips"));
    EXPECT_EQ(main->rctCatUpdater()->Left(), skyloom::MainWindow::kStripParkedLeft);
    EXPECT_EQ(main->Height(), skyloom::MainWindow::kHeight);
    // The end of the update also clears the category name that "updatetitle" had set.
    EXPECT_TRUE(M::categoryUpdate.isEmpty());
    EXPECT_TRUE(M::threadProcess.isEmpty());
    tick(); // empty: nothing but the timer resting until the next entry
    EXPECT_TRUE(M::threadProcess.isEmpty());
    EXPECT_FALSE(main->threadsafetimer()->Enabled());
    // Adding an entry is enough to wake the resting timer; the caller does not have to start it.
    M::addToThreadProcess("flickr", "again");
    EXPECT_TRUE(main->threadsafetimer()->Enabled());
    tick();

    // The next update without an error says so again.
    M::addToThreadProcess("StartCatUpdate", "");
    M::addToThreadProcess("CategoryComplete", "");
    tick();
    tick();
    EXPECT_EQ(main->lblAction()->Text(), QStringLiteral("Categories are up-to-date"));
    // Takes back the source that was set at the start of this test.
    M::setDebugList({});
}

// The label depends on the two boxes while the count does not: a tick lowers the count from 60 to
// 59 even when no change can follow.
TEST_F(ShellTest, WithBothChangeBoxesUntickedTheCountdownSaysChangesAreOff) {
    skyloom::MainWindow* main = frmSkyloom();
    frmPreferences()->chkChangeEvery()->setValue(false);
    frmPreferences()->chkChangeStartUp()->setValue(false);
    main->Minutes = 60;
    skyloom::countdown::minuteTick_Action();
    EXPECT_EQ(main->lblAction()->Text(), QStringLiteral("Automatic wallpaper changes are off"));
    EXPECT_EQ(main->Minutes, 59); // still counted

    // Ticked while the program runs, "Change at startup after" makes the count end in a change.
    frmPreferences()->chkChangeStartUp()->setValue(true);
    // The box is read at this tick, with no restart of the countdown, and the count goes on from
    // 59 to 58.
    skyloom::countdown::minuteTick_Action();
    EXPECT_EQ(main->lblAction()->Text(), QStringLiteral("Next wallpaper cycle in 58 minute(s)"));
}

// Progress entries that directly follow one another collapse into the last of them, so a fast
// update cannot make the bar lag behind by one tick per entry. An entry of another kind ends such
// a run.
TEST_F(ShellTest, QueueShowsOnlyTheLastOfProgressEntriesInARow) {
    skyloom::MainWindow* main = frmSkyloom();
    // A thousand entries from "1:1000" to "1000:1000" form one run, which a single tick has to
    // consume.
    for (int done = 1; done <= 1000; ++done) {
        M::addToThreadProcess("progressbar", QString::number(done) + ":1000");
    }
    M::addToThreadProcess("updateTitle", "Sub");
    // Written in capitals on purpose: names are matched without regard to case, also when deciding
    // whether two neighbouring entries belong to the same run.
    M::addToThreadProcess("PROGRESSBAR", "1:2");
    M::addToThreadProcess("progressbar", "2:2");
    tick();
    EXPECT_EQ(main->ProgressBar1()->Maximum(), 1000);
    EXPECT_EQ(main->ProgressBar1()->Value(), 1000);
    // Of 1003 entries the first run took 1000, which leaves the title and the two progress entries
    // after it.
    EXPECT_EQ(M::threadProcess.size(), 3); // the title is not taken along
    tick();
    EXPECT_EQ(main->lblUpdateTitle()->Text(), QStringLiteral("Updating: Sub"));
    // The title's tick must not pull the progress behind it forward, so the bar still shows the
    // first run.
    EXPECT_EQ(main->ProgressBar1()->Value(), 1000);
    tick();
    // "1:2" was skipped in favour of "2:2", which empties the queue on the third tick.
    EXPECT_EQ(main->ProgressBar1()->Maximum(), 2);
    EXPECT_EQ(main->ProgressBar1()->Value(), 2);
    EXPECT_TRUE(M::threadProcess.isEmpty());
}

// Follows a count of 3 through the ticks: 2 and 1 are shown and saved, and the third tick reaches
// zero and asks for a change instead.
TEST_F(ShellTest, CountdownShowsTheTimeLeftKeepsItInTimerCfgAndTriggersAtZero) {
    skyloom::MainWindow* main = frmSkyloom();
    // This box is what makes the tick write timer.cfg; the next test leaves it unticked and
    // expects no file.
    frmPreferences()->chkContinueTimer()->setValue(true);
    frmPreferences()->chkChangeEvery()->setValue(true);
    // A text the countdown does not produce, so the first check proves that the tick wrote the
    // label.
    main->lblAction()->setText("before");
    main->Minutes = 3;
    // Reads the file afresh at each call, so every check sees what the latest tick left on disk.
    const auto timerFile = [this] {
        return fw::readWholeFile(fw::Path::fromCarried(data("timer.cfg")));
    };

    skyloom::countdown::minuteTick_Action();
    EXPECT_EQ(main->lblAction()->Text(), QStringLiteral("Next wallpaper cycle in 2 minute(s)"));
    EXPECT_EQ(timerFile(), QByteArray("2\n"));
    skyloom::countdown::minuteTick_Action();
    EXPECT_EQ(main->lblAction()->Text(), QStringLiteral("Next wallpaper cycle in 1 minute(s)"));
    EXPECT_EQ(timerFile(), QByteArray("1\n"));
    EXPECT_TRUE(changes().isEmpty());

    frmMessage()->appendIssue("an old issue"); // dropped before the scheduled change
    skyloom::countdown::minuteTick_Action();
    // The scheduled change is recorded with an empty argument, whereas "Change now" and a change
    // on quit are recorded as "FORCE".
    EXPECT_EQ(changes(), QStringList{QString()});
    // The tick that reaches zero leaves both the label and the file at 1, so neither of them shows
    // a 0.
    EXPECT_EQ(main->lblAction()->Text(), QStringLiteral("Next wallpaper cycle in 1 minute(s)"));
    EXPECT_EQ(timerFile(), QByteArray("1\n"));
    EXPECT_TRUE(frmMessage()->txtMessages()->Text().isEmpty());
    EXPECT_FALSE(frmMessage()->Visible());
    // With "change every" ticked the timer has to stay on, because the countdown is meant to
    // repeat.
    EXPECT_TRUE(main->minuteTick()->Enabled());

    skyloom::countdown::minuteTick_Action(); // still due: asks again
    EXPECT_EQ(changes().size(), 2);
}

// The start-up change is a single one, so the tick that triggers it also switches the timer off.
// With neither option set, the timer runs on and the count passes zero without a change.
TEST_F(ShellTest, CountdownStopsAfterTheStartUpChangeAndIdlesWithNeitherOption) {
    skyloom::MainWindow* main = frmSkyloom();
    frmPreferences()->chkChangeStartUp()->setValue(true);
    main->lblAction()->setText("Next wallpaper cycle in 1 minute(s)");
    main->Minutes = 1;
    skyloom::countdown::minuteTick_Action();
    EXPECT_EQ(changes().size(), 1);
    EXPECT_FALSE(main->minuteTick()->Enabled());

    // Cycling enabled again with the count run out: one more change, then it stops again.
    main->minuteTick()->setEnabled(true);
    // The count was already at zero and now drops below it, which still counts as due.
    skyloom::countdown::minuteTick_Action();
    EXPECT_EQ(changes().size(), 2);
    EXPECT_FALSE(main->minuteTick()->Enabled());

    frmPreferences()->chkChangeStartUp()->setValue(false);
    main->minuteTick()->setEnabled(true);
    // Puts an outdated countdown text back, so the last label check can tell whether the tick
    // replaced it.
    main->lblAction()->setText("Next wallpaper cycle in 1 minute(s)");
    main->Minutes = 1;
    skyloom::countdown::minuteTick_Action();
    skyloom::countdown::minuteTick_Action();
    // Still the two changes from above: the two ticks with both options off added none.
    EXPECT_EQ(changes().size(), 2);
    // From 1 the two ticks go to 0 and then to -1; the count is not held at zero.
    EXPECT_EQ(main->Minutes, -1);
    EXPECT_TRUE(main->minuteTick()->Enabled());
    // The count ran out on the first of these ticks with no change to make.
    EXPECT_EQ(main->lblAction()->Text(), QStringLiteral("Automatic wallpaper changes are off"));
    EXPECT_FALSE(QFile::exists(data("timer.cfg"))); // "Continue timer" unticked
}

// The category count has a rule of its own: on reaching zero it starts the update if none is
// running, and in both cases it is set again from the hours in the preferences.
TEST_F(ShellTest, CategoryCountdownStartsAnIdleUpdateAndReArmsEitherWay) {
    // Keeps the wallpaper count far from zero, so these ticks cannot ask for a change as well.
    frmSkyloom()->Minutes = 100;
    useCategoryThread(2000);
    frmPreferences()->txtCatupdateHours()->setText("2");

    // One tick takes this from 1 to 0, the point at which the update is due.
    M::catUpdateTimer = 1;
    skyloom::countdown::minuteTick_Action();
    EXPECT_NE(categoryThread->State(), fw::Thread::NotRunning); // started...
    EXPECT_EQ(categoryThread->Priority(), 1);
    EXPECT_EQ(M::catUpdateTimer, 120); // ...and re-armed to hours times 60
    // The next part needs an update that has really begun, so wait for the thread's run before
    // ticking again.
    ASSERT_TRUE(runUntil([&] { return categoryThread->runs == 1; }));

    M::catUpdateTimer = 1;
    skyloom::countdown::minuteTick_Action(); // running: left alone, re-armed all the same
    EXPECT_EQ(M::catUpdateTimer, 120);
    // Ends the update, so that a running thread in the loop below could only have been started by
    // that tick.
    categoryThread->Kill();
    // Neither start value arrives at zero: -100, the value for a switched-off periodic update,
    // becomes -101, and the large one becomes 999999998. Unlike the wallpaper count, a negative
    // value here must not count as due.
    for (int start : {-100, 999999999}) {
        M::catUpdateTimer = start;
        skyloom::countdown::minuteTick_Action();
        EXPECT_EQ(categoryThread->State(), fw::Thread::NotRunning) << start;
        EXPECT_EQ(M::catUpdateTimer, start - 1);
    }
}

// The category count stays in minutes even when the timer ticks faster. Parts of a minute are
// carried from tick to tick until they make a whole one.
TEST_F(ShellTest, CategoryCountdownCountsMinutesInSecondsMode) {
    skyloom::MainWindow* main = frmSkyloom();
    // 15000 ms is a quarter of a minute, so four ticks are needed to lower the category count by
    // one.
    main->minuteTick()->setPeriod(15000);
    main->Minutes = 1000;
    useCategoryThread(0);
    // The carry outlives a single tick, so quarters left from earlier ticks would make the update
    // start too soon.
    skyloom::countdown::resetCategoryCarry();
    M::catUpdateTimer = 1;
    // Three ticks add up to 45 seconds, which is not yet a minute, so the count is still 1.
    for (int i = 0; i < 3; ++i) {
        skyloom::countdown::minuteTick_Action();
        EXPECT_EQ(categoryThread->State(), fw::Thread::NotRunning) << i;
    }
    skyloom::countdown::minuteTick_Action(); // the fourth quarter-minute
    EXPECT_NE(categoryThread->State(), fw::Thread::NotRunning);
    // Leaves no part of a minute behind for whatever ticks next.
    skyloom::countdown::resetCategoryCarry();
}

TEST_F(ShellTest, Timer1ShowsTheCpuLabelAndPendingMessages) {
    skyloom::MainWindow* main = frmSkyloom();
    // A marker value: it survives the tick while the CPU delay is off and is replaced by 0 once
    // the delay is on.
    main->CPUStateInt = 42;
    skyloom::timers::Timer1_Action();
    EXPECT_EQ(main->CPUState()->Text(), QStringLiteral("Disabled"));
    EXPECT_EQ(main->CPUStateInt, 42);
    frmPreferences()->chkCPUDelay()->setValue(true);
    skyloom::timers::Timer1_Action();
    EXPECT_EQ(main->CPUState()->Text(), QStringLiteral("1 Core @ 0%"));
    EXPECT_EQ(main->CPUStateInt, 0);

    // Added just once. The hidden tick must keep the issue pending, since the tick after the box
    // is unticked still has to show it.
    frmMessage()->appendIssue("x");
    frmPreferences()->chkHideWarnings()->setValue(true);
    skyloom::timers::Timer1_Action();
    EXPECT_FALSE(frmMessage()->Visible());
    frmPreferences()->chkHideWarnings()->setValue(false);
    skyloom::timers::Timer1_Action();
    EXPECT_TRUE(frmMessage()->Visible());
}

TEST_F(ShellTest, UpdaterStartsAnIdleUpdateAndArmsThePeriodicOne) {
    frmSkyloom();
    skyloom::timers::updater_Action(); // no thread object yet: nothing
    useCategoryThread(2000);
    M::catUpdateTimer = 5;
    skyloom::timers::updater_Action(); // "Update categories on startup" unticked
    EXPECT_EQ(categoryThread->State(), fw::Thread::NotRunning);
    frmPreferences()->chkUpdateWatches()->setValue(true);
    skyloom::timers::updater_Action();
    EXPECT_NE(categoryThread->State(), fw::Thread::NotRunning);
    EXPECT_EQ(M::catUpdateTimer, -100); // "every (hours)" unticked: periodic update off
    // Another marker: if the handler armed the counter while the update runs, the 7 would become
    // -100 again.
    M::catUpdateTimer = 7;
    skyloom::timers::updater_Action(); // running: nothing, the counter keeps its value
    EXPECT_EQ(M::catUpdateTimer, 7);
}

TEST_F(ShellTest, EveryMenuCommandReachesItsHandler) {
    skyloom::App shell;
    skyloom::ui::setQuittingSource([&] { return shell.quitting; });
    skyloom::settingsfile::installSettingsSaver();
    // Answers no to the question of "Update all categories", so choosing that item below starts no
    // update.
    messages.setAnswer(false);

    const auto bar = skyloom::buildMenuBar(shell);
    // Finds an item by name, runs its handler and passes on the result. A missing item also gives
    // false, the result some items are expected to return, so the check inside the lambda is what
    // reveals it.
    const auto choose = [&](const char* name) {
        fw::MenuItem* item = bar->find(QString::fromLatin1(name));
        EXPECT_TRUE(item && item->Action) << name;
        return item && item->Action ? item->Action() : false;
    };
    // Menus that only hold other items, and the separators, must exist but have no handler.
    for (const char* noAction : {"OptionsMenu", "SetupMenu", "ToolsMenu", "UntitledSeparator0",
                                 "UntitledSeparator", "UntitledSeparator1", "UntitledSeparator2"}) {
        fw::MenuItem* item = bar->find(QString::fromLatin1(noAction));
        ASSERT_TRUE(item) << noAction;
        EXPECT_FALSE(item->Action) << noAction;
    }
    // Every item that names a picture shows one, each its own; the others show none.
    QList<QImage> icons;
    for (const char* named :
         {"OptionsShowMainWindow", "OptionsPreferences", "OptionsChangeNow", "OptionsAboutSkyloom",
          "OptionsQuit", "mnuCreateNewCategory", "mnuUpdateAll"}) {
        const fw::PicturePtr picture = bar->find(QString::fromLatin1(named))->Icon;
        ASSERT_TRUE(picture) << named;
        const QImage icon = picture->image();
        EXPECT_EQ(icon.size(), QSize(16, 16)) << named;
        // Counts the pixels that are more than half opaque. More than 40 of the 256 are required,
        // so an empty or nearly empty picture fails.
        int drawnPixels = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                drawnPixels += icon.pixelColor(x, y).alpha() > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(drawnPixels, 40) << named;
        // Images are compared by content, so two items that share one drawing are caught even if
        // each has its own copy.
        EXPECT_FALSE(icons.contains(icon)) << named;
        icons << icon;
    }
    EXPECT_FALSE(bar->find(QStringLiteral("ToolsPreProcessWallpapers"))->Icon);
    EXPECT_FALSE(choose("OptionsShowMainWindow"));
    EXPECT_TRUE(frmSkyloom()->Visible());
    EXPECT_TRUE(choose("OptionsPreferences"));
    EXPECT_TRUE(frmPreferences()->Visible());
    EXPECT_FALSE(choose("OptionsChangeNow"));
    EXPECT_EQ(changes(), QStringList{"FORCE"});
    EXPECT_FALSE(choose("OptionsAboutSkyloom"));
    EXPECT_TRUE(skyloom::frmAbout()->Visible());
    EXPECT_TRUE(choose("mnuCreateNewCategory"));
    EXPECT_TRUE(skyloom::frmNewCategory()->Visible());
    EXPECT_TRUE(choose("mnuImportFoldersasCategories"));
    EXPECT_TRUE(skyloom::frmImportCategories()->Visible());
    EXPECT_TRUE(choose("mnuImportXMPTags"));
    EXPECT_TRUE(skyloom::frmImportXMP()->Visible());
    EXPECT_TRUE(choose("ToolsPreProcessWallpapers"));
    EXPECT_TRUE(skyloom::frmPreProcess()->Visible());
    EXPECT_FALSE(choose("mnuUpdateAll"));
    EXPECT_EQ(messages.messages().back().text,
              QStringLiteral("Are you sure you want to perform a full category update?"));
    EXPECT_FALSE(shell.quitting);
    // Quit comes last because it sets the quitting state, which the check just before still needs
    // to be off.
    EXPECT_FALSE(choose("OptionsQuit"));
    EXPECT_TRUE(shell.quitting);
    EXPECT_TRUE(shell.quitStarted());
}

TEST_F(ShellTest, UpdateAllAnsweredNoLeavesWhatTheNextUpdateCoversAsItWas) {
    skyloom::App shell;
    useCategoryThread(2000);
    frmSkyloom()->updater()->setEnabled(true);
    // Stands for an earlier choice of what to update. A "no" must leave it alone, while a "yes"
    // replaces it with "force".
    M::catUpdate = "Flowers";
    messages.setAnswer(false);
    shell._mnuUpdateAll_Action();
    EXPECT_EQ(M::catUpdate, QStringLiteral("Flowers"));
    EXPECT_EQ(categoryThread->State(), fw::Thread::NotRunning);
    EXPECT_TRUE(frmSkyloom()->updater()->Enabled());

    messages.setAnswer(true);
    shell._mnuUpdateAll_Action();
    EXPECT_EQ(M::catUpdate, QStringLiteral("force"));
    EXPECT_NE(categoryThread->State(), fw::Thread::NotRunning);
    // A confirmed full update also switches the updater timer off, which the refused one had left
    // on.
    EXPECT_FALSE(frmSkyloom()->updater()->Enabled());
    ASSERT_TRUE(runUntil([&] { return categoryThread->runs == 1; }));

    shell._mnuUpdateAll_Action(); // while it runs
    EXPECT_EQ(messages.messages().back().text,
              QStringLiteral("Background updater is already running"));
    // Run to its end: the second asking started nothing more.
    ASSERT_TRUE(runUntil([&] { return categoryThread->State() == fw::Thread::NotRunning; }));
    EXPECT_EQ(categoryThread->runs, 1);
}

TEST_F(ShellTest, MenuQuitSavesTheCategoriesTheSettingsAndTheLog) {
    skyloom::settingsfile::installSettingsSaver();
    // Two changes in the log, one of them deleted from the list: the quit rewrites the file.
    {
        // Each change takes four lines: path, name, a number and the time. The enclosing block
        // closes the file, so everything is on disk before the log is loaded.
        QFile log(data("wallpaper.log"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("/p/a.jpg\na.jpg\n1\n2026-01-01 10:00:00\n"
                  "/p/b.jpg\nb.jpg\n1\n2026-01-02 10:00:00\n");
    }
    M::loadLog();
    fw::ListBox* logList = frmPreferences()->lstLog();
    ASSERT_EQ(logList->ListCount(), 2);
    // The list runs from newest to oldest, the reverse of the file, so row 0 is the second entry
    // written above.
    logList->RemoveRow(0); // the newest, b.jpg
    M::categoryList = QStringList{"Flowers{}1{}"};
    frmSkyloom();
    {
        skyloom::App shell;
        shell._OptionsQuit_Action();
        EXPECT_TRUE(shell.quitting);
    }
    // What is left in the list decides what the file holds after the quit: the four lines of a.jpg
    // remain and those of b.jpg are gone.
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(data("wallpaper.log"))),
              QByteArray("/p/a.jpg\na.jpg\n1\n2026-01-01 10:00:00\n"));
    EXPECT_TRUE(QFile::exists(data("settings.cfg")));
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(data("categories/categories.lst"))),
              QByteArray("Flowers{}1{}\n"));
    M::categoryList.clear();
}

TEST_F(ShellTest, AQuitOnAFullDiskTellsTheSettingsFailureOnce) {
    skyloom::settingsfile::installSettingsSaver();
    // A change on quit makes the quit save the settings twice, once for itself and once in the
    // trigger, so the same failure could be told twice.
    frmPreferences()->chkChangeQuit()->setValue(true);
    useChangeThread(10); // the trigger saves the settings before it starts the change
    const QString failure =
        QStringLiteral("An error occurred whilst attempting to save your settings");
    const auto told = [&] {
        return std::count_if(messages.messages().begin(), messages.messages().end(),
                             [&](const auto& m) { return m.text.startsWith(failure); });
    };
    {
        skyloom::App shell;
        skyloom::ui::setQuittingSource([&] { return shell.quitting; });
        // Makes writes fail until the end of this block, which covers the whole quit.
        const fw::testseams::ScopedWriteFault diskFull(0);
        shell._OptionsQuit_Action();
    }
    // The failed save does not hold back the change on quit.
    EXPECT_EQ(changes(), QStringList{"FORCE"});
    EXPECT_EQ(told(), 1);
    // The source refers to the App of the block above, which no longer exists, so it has to go
    // before the next save can ask it.
    skyloom::ui::setQuittingSource({});
    // Outside a quit a failed save is told, also after one told before.
    {
        const fw::testseams::ScopedWriteFault diskFull(0);
        M::saveSettings();
    }
    EXPECT_EQ(told(), 2);
}

// Quit on a data folder that cannot be written: both its saves run, and what they could not do
// is told in one box while the program still runs; the quit goes on.
TEST_F(ShellTest, QuitOnADataFolderThatCannotBeWrittenTellsOnceWhatWasNotSaved) {
    // Connects the button to its handler, so that the push below takes the same way as a click.
    frmSkyloom()->btnQuit()->Action = [] {
        skyloom::buttons::btnQuit_Action();
    };
    {
        const fw::testseams::ScopedTemporaryRefusal refusal(EACCES);
        frmSkyloom()->btnQuit()->Push();
    }
    EXPECT_TRUE(skyloom::app().quitting);
    ASSERT_EQ(messages.messages().size(), 1U) << messages.texts().join(u'|').toStdString();
    // The box joins its reports with blank lines. The settings failure comes first, and the
    // exclusions failure must appear in exactly one paragraph.
    const QStringList paragraphs = messages.texts().front().split(QStringLiteral("\n\n"));
    EXPECT_TRUE(paragraphs.front().startsWith(
        QStringLiteral("An error occurred whilst attempting to save your settings")));
    EXPECT_EQ(paragraphs.filter(QStringLiteral("Exclusions couldn't be saved")).size(), 1)
        << messages.texts().front().toStdString();
}

// Three quits in turn: a change that ends in time, one that takes far longer than the quit will
// wait, and none because the option is off.
TEST_F(ShellTest, AChangeOnQuitRunsUntilItIsHandedOverBounded) {
    frmPreferences()->chkChangeQuit()->setValue(true);
    useChangeThread(300);
    {
        skyloom::App shell;
        shell.quit(0);
    }
    EXPECT_EQ(changes(), QStringList{"FORCE"});
    EXPECT_EQ(changeThread->runs, 1);
    EXPECT_EQ(changeThread->State(), fw::Thread::NotRunning); // waited for its end
    // The windows closed at that quit go; each quit below is a run of its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    useChangeThread(60000);
    frmPreferences()->chkChangeQuit()->setValue(true);
    QElapsedTimer t;
    t.start();
    {
        skyloom::App shell;
        // Lowers the limit to 200 ms, against a change set to last 60000 ms, so the quit has to
        // give up waiting.
        shell.changeOnQuitWaitMs = 200;
        shell.quit(0);
    }
    // Far above the 200 ms limit to allow for a slow machine, yet far below the 60 seconds of a
    // quit that waited for the change.
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(changeThread->runs, 1);
    // The quit ends a change that was not handed over in time before the windows close.
    EXPECT_EQ(changeThread->State(), fw::Thread::NotRunning);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    frmPreferences()->chkChangeQuit()->setValue(false);
    {
        skyloom::App shell;
        shell.quit(0);
    }
    // One change from each of the first two quits; the third, with the box unticked, added none.
    EXPECT_EQ(changes().size(), 2);
}

// Quit ends a category update and a change cycle that are under way before the windows close.
TEST_F(ShellTest, QuitEndsTheRunningCategoryUpdateAndChange) {
    // Without a change on quit, the change thread ended below is the one started here and not one
    // begun by the quit.
    frmPreferences()->chkChangeQuit()->setValue(false);
    useCategoryThread(60000);
    useChangeThread(60000);
    categoryThread->Run();
    changeThread->Run();
    // Both threads must be in the middle of their work before the quit. Otherwise it could come
    // before they had started and prove nothing.
    ASSERT_TRUE(testsupport::runUntil([&] {
        return categoryThread->State() == fw::Thread::Sleeping &&
               changeThread->State() == fw::Thread::Sleeping;
    }));
    {
        skyloom::App shell;
        shell.quit(0);
    }
    EXPECT_EQ(categoryThread->State(), fw::Thread::NotRunning);
    EXPECT_EQ(changeThread->State(), fw::Thread::NotRunning);
}

TEST_F(ShellTest, TabSwitchShowsTheSubTabsOnlyOnCategoriesAndRefreshesPreviewsOnEffects) {
    // A rendered picture for monitor 1: refreshing the previews puts it in the first slot.
    M::MonitorCount = 1;
    ASSERT_TRUE(QImage(8, 6, QImage::Format_RGB32).save(data("Monitor 1.jpg"), "JPG"));
    skyloom::MainWindow* main = frmSkyloom();
    // Empties the slot, so a picture found there later can only have come from a refresh.
    main->MonitorEffects(1)->setBackdrop(nullptr);
    main->TabPanel1()->Change = [] {
        skyloom::buttons::TabPanel1_Change();
    };
    // Opens both guide boxes, to show that a tab switch closes those that do not belong to the new
    // tab.
    skyloom::frmCal()->Show();
    skyloom::frmZiv()->Show();

    main->TabPanel1()->setValue(skyloom::MainWindow::kZiV);
    EXPECT_TRUE(skyloom::ZivGuideBoxInstance::exists());
    EXPECT_FALSE(skyloom::CalendarGuideBoxInstance::exists());
    EXPECT_FALSE(main->tabCatConfig()->Visible());
    main->TabPanel1()->setValue(skyloom::MainWindow::kCategories);
    EXPECT_FALSE(skyloom::ZivGuideBoxInstance::exists());
    main->Show();
    EXPECT_TRUE(main->tabCatConfig()->Visible());
    // The slot is still empty after two switches: the previews are refreshed for the Effects tab
    // and not at every change.
    EXPECT_FALSE(main->MonitorEffects(1)->Backdrop());
    main->TabPanel1()->setValue(skyloom::MainWindow::kEffects);
    EXPECT_FALSE(main->tabCatConfig()->Visible());
    EXPECT_TRUE(main->MonitorEffects(1)->Backdrop());
}

TEST_F(ShellTest, ChangeNowClearsOldIssuesAndForcesAChange) {
    frmMessage()->appendIssue("old");
    skyloom::buttons::btnChangeNow_Action();
    EXPECT_EQ(changes(), QStringList{"FORCE"});
    EXPECT_FALSE(frmMessage()->Visible());
    EXPECT_TRUE(frmMessage()->txtMessages()->Text().isEmpty());
    // A second click while no change runs starts the next one.
    skyloom::buttons::btnChangeNow_Action();
    EXPECT_EQ(changes(), (QStringList{"FORCE", "FORCE"}));
}

TEST_F(ShellTest, CloseHidesAndUpdatesOpensTheDownloadPage) {
    fw::OpenRecorder opener;
    skyloom::MainWindow* main = frmSkyloom();
    main->Show();
    skyloom::buttons::btnCloseWindow_Action();
    EXPECT_FALSE(main->Visible());
    // Closing hides the main window but keeps the object, so the program goes on with the same
    // one.
    EXPECT_TRUE(fw::SingleInstance<skyloom::MainWindow>::exists());
    // Without a site of its own the placeholder host is never opened.
    qunsetenv("SKYLOOM_SITE_BASE");
    skyloom::buttons::btnUpdates_Action();
    EXPECT_TRUE(opener.requests().empty());
    ASSERT_FALSE(messages.messages().empty());
    EXPECT_EQ(messages.messages().back().text, QStringLiteral("No download site is configured"));
    // The site can be set in the program or through the environment. Both are tried alone, and the
    // one with a trailing slash must give the same page as the one without.
    for (const bool byEnvironment : {false, true}) {
        if (byEnvironment) {
            qputenv("SKYLOOM_SITE_BASE", "http://downloads.test/");
        } else {
            fw::setProductSiteBase(QStringLiteral("http://downloads.test"));
        }
        skyloom::buttons::btnUpdates_Action();
        // Both settings are cleared after each round, so the second round cannot succeed through
        // the first one's site.
        fw::setProductSiteBase({});
        qunsetenv("SKYLOOM_SITE_BASE");
    }
    EXPECT_EQ(opener.targets(),
              QStringList(2, QStringLiteral("http://downloads.test/products/skyloom/download")));
}

TEST_F(ShellTest, GuideOpensTheHelpPageOrSaysThatNoProgramOpensIt) {
    // The page beside this test program, as the install puts it beside Skyloom6.
    const QDir beside(QCoreApplication::applicationDirPath());
    const QString page = beside.filePath(QStringLiteral("help/skyloom.htm"));
    // Remembers whether the page was already there, so the clean-up at the end removes only what
    // this test created.
    const bool made = !QFile::exists(page);
    if (made) {
        ASSERT_TRUE(beside.mkpath(QStringLiteral("help")));
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    fw::OpenRecorder opener;
    skyloom::buttons::btnHelp_Action();
    EXPECT_EQ(opener.targets(), QStringList{page});
    EXPECT_TRUE(messages.messages().empty());

    opener.setRefusing(true);
    skyloom::buttons::btnHelp_Action();
    ASSERT_EQ(messages.messages().size(), 1U);
    EXPECT_EQ(messages.messages().back().text, QStringLiteral("No program is set to open ") + page);
    if (made) {
        QFile::remove(page);
        // Removes the folder only if it is empty, so other help files beside the page survive.
        beside.rmdir(QStringLiteral("help"));
    }
}

// Cancelling puts the completion at the end of the queue and does not jump ahead of what the
// thread had already reported. The strip therefore opens, shows its progress and is parked in the
// usual order.
TEST_F(ShellTest, CancelUpdateQueuesCompletionAfterTheThreadsEntriesAndStopsIt) {
    skyloom::MainWindow* main = frmSkyloom();
    useCategoryThread(60000);
    categoryThread->Run();
    // Waits until the update has begun, so that the cancel really has a running thread to stop.
    ASSERT_TRUE(runUntil([&] { return categoryThread->runs == 1; }));
    M::addToThreadProcess("StartCatUpdate", "");
    M::addToThreadProcess("progressbar", "3:9");
    skyloom::buttons::chkCategoryEnabled1_Action();
    EXPECT_EQ(categoryThread->State(), fw::Thread::NotRunning);
    // Last in the queue: the two entries added above are still in front of it and are shown first.
    EXPECT_EQ(M::threadProcess.last(), QStringLiteral("CategoryComplete|"));
    tick();
    tick();
    EXPECT_EQ(main->rctCatUpdater()->Left(), skyloom::MainWindow::kStripLeft);
    EXPECT_EQ(main->ProgressBar1()->Value(), 3);
    tick();
    EXPECT_EQ(main->rctCatUpdater()->Left(), skyloom::MainWindow::kStripParkedLeft);
    // A cancelled update without an error ends with the same text as one that ran to its end.
    EXPECT_EQ(main->lblAction()->Text(), QStringLiteral("Categories are up-to-date"));
}
