// The change cycle on the module state and the windows (offscreen), with a stand-in SLProc, and
// the change trigger in front of it.
#include "cyclefixture.h"
#include "main/app/changecountdown.h"
#include "main/app/preferenceshandlers.h"
#include "main/categories/categorylist.h"
#include "main/cycle/categoryupdatethread.h"
#include "main/cycle/changecycle.h"
#include "main/cycle/cycleshell.h"
#include "main/cycle/nextchange.h"
#include "main/cycle/processorfolder.h"
#include "main/cycle/rules/cyclestatus.h"
#include "main/cycle/runningprograms.h"
#include "main/selection/selectionreports.h"
#include "main/state/module1.h"
#include "main/state/settingsstore/countdown.h"
#include "main/trigger/changetrigger.h"
#include "main/ui/mainpages/groupingspage.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/atomicreplace.h"
#include "platform/core/bytetext.h"
#include "platform/ui/messagebox.h"
#include "tests/support/printers.h"
#include "tests/support/programs.h"
#include "tests/support/xserver.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace M = skyloom::Module1;
using namespace skyloom::cycle;
using cycletest::DataFolder;

// A program started today, so the cycle does not reload the categories for a new day.
class StartedToday : public Shell {
public:
    fw::Date startDate() const override { return fw::Date(); }
};

class ChangeCycle : public ::testing::Test {
protected:
    void SetUp() override {
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(data.documents()));
        M::MonitorCount = 2;
        for (int n = 1; n <= 2; ++n) {
            M::ADDesktopWidth[n] = M::DesktopWidthStart[n] = 800;
            M::ADDesktopHeight[n] = M::DesktopHeightStart[n] = 600;
            M::ADAspect[n] = QStringLiteral("L");
        }
        M::Papers = {};
        M::lastPaperFile = {};
        M::preUsedPapers = {};
        M::forcedWallpapers = {};
        M::forcedfiles = {};
        M::attemptCount = 0;
        M::cyclesepnum = 1;
        M::categoryUpdate.clear();
        M::forcedMode = QStringLiteral("FORCE");

        skyloom::PreferencesWindow* p = skyloom::frmPreferences();
        p->rdoRandom()->setValue(true);
        p->chkDuplicates()->setValue(true);
        p->chkAspect()->setValue(false);
        p->chkNoRepeatsAll()->setValue(true);
        p->chkCycleSep()->setValue(false);
        p->chkChangeEvery()->setValue(true);
        p->txtChangeEvery()->setText(QStringLiteral("30"));
        p->btnChangeTimer()->setCaption(QStringLiteral("M"));
        p->chkCPUDelay()->setValue(false);
        p->chkScrRes()->setValue(false);
        p->chkAutoQuit()->setValue(false);
        skyloom::frmSkyloom()->chkZiV1()->setValue(false);
        skyloom::frmSkyloom()->CPUStateInt = 0;
        skyloom::frmSkyloom()->Minutes = 99;

        pictures = {data.picture(QStringLiteral("a.png")), data.picture(QStringLiteral("b.png")),
                    data.picture(QStringLiteral("c.png"))};
        data.categories({{QStringLiteral("Sea"), pictures}});
        setProcessorFolder(data.processorFolder());
        oldDebug = skyloom::selection::setDebugSink([this](const QString& t) { debug.append(t); });
        oldMessages =
            skyloom::selection::setMessageSink([this](const QString& t) { messages.append(t); });
    }
    void TearDown() override {
        skyloom::selection::setDebugSink(oldDebug);
        skyloom::selection::setMessageSink(oldMessages);
        setProcessorFolder(QString());
        M::changeThread.reset();
        M::catThread.reset();
        M::catListing.reset();
        M::preferenceLocation = nullptr;
    }
    QString status() const { return skyloom::frmSkyloom()->lblAction()->Text(); }
    fw::Timer* tick() const { return skyloom::frmSkyloom()->minuteTick(); }

    DataFolder data;
    QStringList pictures;
    QStringList debug;
    QStringList messages;
    skyloom::selection::ReportSink oldDebug;
    skyloom::selection::ReportSink oldMessages;
    ScopedShell shell_{std::make_shared<StartedToday>()};
};

TEST_F(ChangeCycle, CompletedChangeHandsOverAndStartsTheProcessor) {
    data.profile(2, {{114, QStringLiteral("True")}}); // background from an empty category
    const QString forced = data.picture(QStringLiteral("forced.png"));
    M::forcedWallpapers[2] = forced;

    ASSERT_EQ(runChangeCycle(nullptr), Outcome::Completed);
    const QString p1 = M::Papers[1];
    EXPECT_TRUE(pictures.contains(p1));
    EXPECT_EQ(M::Papers[2], forced);
    EXPECT_EQ(data.bytes(QStringLiteral("process/wallpaper.cfg")),
              ("10\n" + p1 + "\n" + forced + "\n").toUtf8());
    EXPECT_EQ(data.bytes(QStringLiteral("process/method.cfg")), QByteArray("FORCE\n"));
    EXPECT_EQ(data.bytes(QStringLiteral("usedList1.lst")), (p1 + "\n").toUtf8());
    // The forced picture joins no history; the background is the monitor's own proposal.
    EXPECT_FALSE(data.exists(QStringLiteral("usedList2.lst")));
    EXPECT_NE(data.bytes(QStringLiteral("process/background2.cfg")), QByteArray("<missing>"));
    EXPECT_EQ(data.processorRuns(1), 1);
    EXPECT_TRUE(debug.contains(QStringLiteral("cycle processed successfully")));
    EXPECT_EQ(status(), QStringLiteral("Next wallpaper cycle in 30 minute(s)"));
    EXPECT_EQ(skyloom::frmSkyloom()->Minutes, 30);
    EXPECT_EQ(tick()->Period(), 60000);
    EXPECT_TRUE(tick()->Enabled());
    EXPECT_TRUE(M::forcedWallpapers[2].isEmpty());
    EXPECT_EQ(M::lastPaperFile[2], forced);

    M::forcedMode.clear();
    ASSERT_EQ(runChangeCycle(nullptr), Outcome::Completed);
    EXPECT_EQ(data.bytes(QStringLiteral("process/method.cfg")), QByteArray("\n"));
    EXPECT_EQ(data.bytes(QStringLiteral("usedList2.lst")).count('\n'), 1);
    EXPECT_EQ(data.processorRuns(2), 2);
}

// A picture named in Latin-1 bytes, as Add puts it into a category: the change hands it over to
// the processing program by its bytes.
TEST_F(ChangeCycle, APictureNamedInLatin1BytesIsHandedOverByItsBytes) {
    const QString plain = data.picture(QStringLiteral("latin/plain.png"));
    const QByteArray picture = QFile::encodeName(QFileInfo(plain).path()) + "/caf\xE9.png";
    ASSERT_EQ(::rename(QFile::encodeName(plain).constData(), picture.constData()), 0);
    data.categories({{QStringLiteral("Sea"), {fw::textFromBytes(picture)}}});
    M::MonitorCount = 1;
    ASSERT_EQ(runChangeCycle(nullptr), Outcome::Completed);
    EXPECT_EQ(data.bytes(QStringLiteral("process/wallpaper.cfg")),
              QByteArray("10\n" + picture + "\n"));
    EXPECT_EQ(data.processorRuns(1), 1);
}

// A grouping applies from its file; the editor's unsaved rows stay on show and are what Save
// writes.
TEST_F(ChangeCycle, GroupingsComeFromTheirFilesAndLeaveTheEditorAlone) {
    data.write(QStringLiteral("Trip.grp"), {pictures[2], pictures[0], pictures[1]});
    skyloom::MainWindow* w = skyloom::frmSkyloom();
    w->cboGroups()->setText(QStringLiteral("Trip"));
    fw::ListBox* rows = w->lstGroupings();
    rows->DeleteAllRows();
    rows->AddRow(QStringLiteral("/p/edited.jpg"));

    ASSERT_EQ(runChangeCycle(nullptr), Outcome::Completed);
    EXPECT_EQ(M::Papers[1], pictures[2]);
    EXPECT_EQ(M::Papers[2], pictures[0]);
    ASSERT_EQ(rows->ListCount(), 1);
    EXPECT_EQ(rows->Cell(0, 0), QStringLiteral("/p/edited.jpg"));
    fw::MessageRecorder saved;
    skyloom::groupingspage::btnGroupSave_Action();
    EXPECT_EQ(data.bytes(QStringLiteral("Trip.grp")), QByteArray("/p/edited.jpg\n"));
}

TEST_F(ChangeCycle, SecondsModeChangesOneIntervalApart) {
    skyloom::frmPreferences()->btnChangeTimer()->setCaption(QStringLiteral("S"));
    skyloom::frmPreferences()->txtChangeEvery()->setText(QStringLiteral("10"));
    ASSERT_EQ(runChangeCycle(nullptr), Outcome::Completed);
    EXPECT_EQ(skyloom::frmPreferences()->txtChangeEvery()->Text(), QStringLiteral("15"));
    EXPECT_EQ(tick()->Period(), 15000);
    EXPECT_EQ(status(), QStringLiteral("Next wallpaper cycle in 15 second(s)"));
    EXPECT_EQ(skyloom::frmSkyloom()->Minutes, 1);
}

TEST_F(ChangeCycle, ChangeEveryOffLeavesTheCountdownAndTheEndedChangeIsNotShownAsRunning) {
    skyloom::frmPreferences()->chkChangeEvery()->setValue(false);
    skyloom::frmPreferences()->chkChangeStartUp()->setValue(false);
    ASSERT_EQ(runChangeCycle(nullptr), Outcome::Completed);
    EXPECT_EQ(status(), QStringLiteral("Automatic wallpaper changes are off"));
    EXPECT_EQ(skyloom::frmSkyloom()->Minutes, 99);
    EXPECT_TRUE(tick()->Enabled());

    // A change at start-up still to come keeps its countdown.
    skyloom::frmPreferences()->chkChangeStartUp()->setValue(true);
    ASSERT_EQ(runChangeCycle(nullptr), Outcome::Completed);
    EXPECT_EQ(status(), QStringLiteral("Next wallpaper cycle in 99 minute(s)"));
    EXPECT_TRUE(tick()->Enabled());
}

// "Change every" unticked while a pass runs, the count running out while it is off, and the box
// ticked again: the line names the next change, a whole interval from then, and the change
// comes at that tick, not at the old count's phase.
TEST_F(ChangeCycle, ChangeEveryUntickedDuringAPassAndTickedAgainNamesTheNextChange) {
    skyloom::PreferencesWindow* p = skyloom::frmPreferences();
    skyloom::MainWindow* main = skyloom::frmSkyloom();
    p->chkChangeStartUp()->setValue(false);
    p->btnChangeTimer()->setCaption(QStringLiteral("S"));
    p->txtChangeEvery()->setText(QStringLiteral("16"));
    M::catUpdateTimer = 999999999;
    M::createWorkerThreads();
    main->Minutes = 1; // the pass comes as its count runs out
    const auto untick = [&](const QString& line) {
        if (line == QStringLiteral("Selected primary wallpapers for change")) {
            p->chkChangeEvery()->setValue(false);
            skyloom::prefs::chkChangeEvery_Action();
        }
    };
    const auto old = skyloom::selection::setDebugSink(untick);
    M::forcedMode.clear();
    ASSERT_EQ(runChangeCycle(nullptr), Outcome::Completed);
    skyloom::selection::setDebugSink(old);
    EXPECT_EQ(status(), QStringLiteral("Automatic wallpaper changes are off"));
    ASSERT_TRUE(tick()->Enabled());
    for (int i = 0; i < 3; ++i) { // the count runs out while no change is asked for
        skyloom::countdown::minuteTick_Action();
    }
    EXPECT_LE(main->Minutes, 0);
    EXPECT_EQ(status(), QStringLiteral("Automatic wallpaper changes are off"));
    const int runs = data.processorRuns(1);

    p->chkChangeEvery()->setValue(true);
    skyloom::prefs::chkChangeEvery_Action();
    EXPECT_EQ(status(), QStringLiteral("Next wallpaper cycle in 16 second(s)"));
    EXPECT_TRUE(tick()->Enabled());
    EXPECT_EQ(tick()->Period(), 16000);
    EXPECT_EQ(main->Minutes, 1); // the next tick, one whole period from now, is the change
    skyloom::countdown::minuteTick_Action();
    ASSERT_TRUE(
        cycletest::pumpUntil([] { return M::changeThread->State() == fw::Thread::NotRunning; }));
    EXPECT_EQ(lastOutcome(), Outcome::Completed);
    EXPECT_EQ(data.processorRuns(runs + 1), runs + 1);
    EXPECT_EQ(status(), QStringLiteral("Next wallpaper cycle in 16 second(s)"));
}

TEST_F(ChangeCycle, TheStartUpChangeAloneIsTheLastScheduledOne) {
    skyloom::PreferencesWindow* p = skyloom::frmPreferences();
    p->chkChangeEvery()->setValue(false);
    p->chkChangeStartUp()->setValue(true);
    M::forcedMode.clear();
    skyloom::frmSkyloom()->Minutes = 0;
    tick()->setEnabled(false); // as the countdown leaves it when it asks for that change
    ASSERT_EQ(runChangeCycle(nullptr), Outcome::Completed);
    EXPECT_FALSE(tick()->Enabled());
    EXPECT_EQ(status(), QStringLiteral("Automatic wallpaper changes are off"));

    // Nor does a forced change later start the countdown again, or a failed one retry.
    M::forcedMode = QStringLiteral("FORCE");
    ASSERT_EQ(runChangeCycle(nullptr), Outcome::Completed);
    EXPECT_FALSE(tick()->Enabled());
    setProcessorFolder(data.outside(QStringLiteral("pictures")));
    EXPECT_EQ(runChangeCycle(nullptr), Outcome::Failed);
    EXPECT_FALSE(tick()->Enabled());
    EXPECT_EQ(status(), kLaunchFailedText);
}

TEST_F(ChangeCycle, AStartUpChangePutOffStillComes) {
    skyloom::PreferencesWindow* p = skyloom::frmPreferences();
    p->chkChangeEvery()->setValue(false);
    p->chkChangeStartUp()->setValue(true);
    p->chkCPUDelay()->setValue(true);
    p->txtCPUDelay()->setText(QStringLiteral("50"));
    skyloom::frmSkyloom()->CPUStateInt = 51;
    M::forcedMode.clear();
    tick()->setEnabled(false); // as the countdown leaves it when it asks for that change
    ASSERT_EQ(runChangeCycle(nullptr), Outcome::DelayedByCpu);
    EXPECT_TRUE(tick()->Enabled());
    EXPECT_EQ(skyloom::frmSkyloom()->Minutes, 1);
    p->chkCPUDelay()->setValue(false);
}

// The countdown running out, one tick at a time, with the change trigger and the cycle behind
// it: either box ticked or not at start-up (the change at start-up due after 2 ticks, changes
// every 3), then a box changed and saved after the start-up change. A count at or below zero
// asks for a change while either box is ticked; with "Change at startup after" alone the
// countdown stops after asking. No status line counts down to a change that does not come.
TEST_F(ChangeCycle, TheCountRunningOutTable) {
    M::createWorkerThreads();
    skyloom::PreferencesWindow* p = skyloom::frmPreferences();
    skyloom::prefs::attachPreferencesWindow(*p);
    skyloom::MainWindow* main = skyloom::frmSkyloom();
    p->txtChangeEvery()->setText(QStringLiteral("3"));
    p->txtChangeAfter()->setText(QStringLiteral("2"));
    const QString off = kChangesOffText;
    const auto next = [](int minutes) {
        return QStringLiteral("Next wallpaper cycle in %1 minute(s)").arg(minutes);
    };
    struct Boxes {
        bool every, startUp;
    };
    struct Row {
        const char* what;
        Boxes atStart;
        int changesAtStartUp; // after 2 ticks
        QString statusAtStartUp;
        std::optional<Boxes> saved; // then set and saved
        QString statusAfterSave;
        int changes; // after 6 more ticks
        QString status;
        bool running;
    };
    const Row rows[] = {
        {"both", {true, true}, 1, next(3), {}, {}, 3, next(3), true},
        {"at start-up alone", {false, true}, 1, off, {}, {}, 1, off, false},
        {"every alone", {true, false}, 0, next(1), {}, {}, 2, next(1), true},
        {"neither", {false, false}, 0, off, {}, {}, 0, off, true},
        {"both, then every unticked",
         {true, true},
         1,
         next(3),
         Boxes{false, true},
         next(3),
         2,
         off,
         false},
        {"every alone, then unticked",
         {true, false},
         0,
         next(1),
         Boxes{false, false},
         off,
         0,
         off,
         true},
        {"neither, then at start-up ticked",
         {false, false},
         0,
         off,
         Boxes{false, true},
         next(1),
         1,
         off,
         false},
        {"at start-up alone, then every ticked",
         {false, true},
         1,
         off,
         Boxes{true, true},
         next(3),
         3,
         next(3),
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        M::forcedMode.clear();
        p->chkChangeEvery()->setValue(row.atStart.every);
        p->chkChangeStartUp()->setValue(row.atStart.startUp);
        // As the start-up arms the countdown.
        main->Minutes = row.atStart.startUp ? 2 : 3;
        tick()->setEnabled(true);
        noteArmedInterval();
        main->lblAction()->setText(QString());
        const int before = processorStarts();
        const auto ticks = [&](int n) {
            for (int k = 0; k < n; ++k) {
                if (!tick()->Enabled()) {
                    continue; // a stopped timer does not fire
                }
                skyloom::countdown::minuteTick_Action();
                ASSERT_TRUE(cycletest::pumpUntil(
                    [] { return M::changeThread->State() == fw::Thread::NotRunning; }));
                EXPECT_FALSE(status().contains(QStringLiteral("cycle in 0")) ||
                             status().contains(QStringLiteral("cycle in -")))
                    << status().toStdString();
            }
        };
        ticks(2);
        EXPECT_EQ(processorStarts() - before, row.changesAtStartUp);
        EXPECT_EQ(status(), row.statusAtStartUp);
        if (row.saved) {
            p->chkChangeEvery()->setValue(row.saved->every);
            p->chkChangeStartUp()->setValue(row.saved->startUp);
            p->btnSaveSettings()->Push();
            EXPECT_EQ(status(), row.statusAfterSave);
        }
        ticks(6);
        EXPECT_EQ(processorStarts() - before, row.changes);
        EXPECT_EQ(status(), row.status);
        EXPECT_EQ(tick()->Enabled(), row.running);
    }
    fw::SingleInstance<skyloom::PreferencesWindow>::destroy(); // with the handlers attached here
}

// The early endings: their texts, the countdown, and no hand-over.
TEST_F(ChangeCycle, EarlyEndingsTable) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Outcome outcome;
        QString status;
        int minutes;
    };
    const std::vector<Case> cases = {
        {"CPU one above the limit",
         [] {
             M::forcedMode.clear();
             skyloom::frmPreferences()->chkCPUDelay()->setValue(true);
             skyloom::frmPreferences()->txtCPUDelay()->setText(QStringLiteral("50"));
             skyloom::frmSkyloom()->CPUStateInt = 51;
         },
         Outcome::DelayedByCpu, kCpuDelayText, 1},
        {"one monitor's height changed",
         [] {
             M::forcedMode.clear();
             skyloom::frmPreferences()->chkScrRes()->setValue(true);
             M::ADDesktopHeight[2] = 768;
         },
         Outcome::DelayedByResolution, kResolutionDelayText, 1},
        {"forced during a category update", [] { M::categoryUpdate = QStringLiteral("Sea"); },
         Outcome::RefusedDuringUpdate, QStringLiteral("Next wallpaper cycle in 99 minute(s)"), 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        skyloom::frmPreferences()->chkCPUDelay()->setValue(false);
        skyloom::frmPreferences()->chkScrRes()->setValue(false);
        M::ADDesktopHeight[2] = 600;
        M::categoryUpdate.clear();
        M::forcedMode = QStringLiteral("FORCE");
        skyloom::frmSkyloom()->Minutes = 99;
        fw::MessageRecorder recorder;
        tick()->setEnabled(true);
        c.arrange();
        EXPECT_EQ(runChangeCycle(nullptr), c.outcome);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(skyloom::frmSkyloom()->Minutes, c.minutes);
        EXPECT_TRUE(tick()->Enabled());
        EXPECT_FALSE(data.exists(QStringLiteral("process/wallpaper.cfg")));
        const bool refused = c.outcome == Outcome::RefusedDuringUpdate;
        ASSERT_EQ(recorder.messages().size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_EQ(recorder.messages()[0].text, kRefusalMessage);
        }
    }
}

// This test program is itself a running program of the user.
class ExcludesThisProgram : public StartedToday {
public:
    QStringList excludedPrograms() const override {
        return {QStringLiteral("not-running-here"),
                QFileInfo(QCoreApplication::applicationFilePath()).fileName()};
    }
};

TEST_F(ChangeCycle, AListedProgramRunningDelaysScheduledChangesButNotForcedOnes) {
    ScopedShell excluding(std::make_shared<ExcludesThisProgram>());
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    M::forcedMode.clear();
    skyloom::frmSkyloom()->Minutes = 99;
    EXPECT_EQ(runChangeCycle(nullptr), Outcome::DelayedByProgram);
    EXPECT_EQ(status(), QStringLiteral("Excluded program running (") + name +
                            QStringLiteral("), delaying change for 1 minute"));
    EXPECT_EQ(skyloom::frmSkyloom()->Minutes, 1);
    EXPECT_FALSE(data.exists(QStringLiteral("process/wallpaper.cfg")));

    M::forcedMode = QStringLiteral("FORCE"); // Change Now, a hot key, the status menu
    EXPECT_EQ(runChangeCycle(nullptr), Outcome::Completed);
    EXPECT_TRUE(data.exists(QStringLiteral("process/wallpaper.cfg")));
}

// A shell script started through a link, as /proc shows it: the shell's executable, the
// link's name as the shell's argument, the script behind the link.
TEST(RunningPrograms, AScriptStartedThroughALinkIsFoundByEitherName) {
    using skyloom::cycle::programLinkTargets;
    using skyloom::cycle::runningExcludedProgram;
    using skyloom::cycle::userPrograms;
    QTemporaryDir dir;
    QFile script(dir.filePath(QStringLiteral("myscript.sh")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nwhile :; do sleep 1; done\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    ASSERT_TRUE(QFile::link(script.fileName(), dir.filePath(QStringLiteral("play"))));
    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.start(QStringLiteral("./play"), {});
    ASSERT_TRUE(program.waitForStarted());
    const QStringList names = {QStringLiteral("play"), QStringLiteral("myscript.sh")};
    bool found = false;
    for (int tries = 0; tries < 500 && !found; ++tries) {
        const auto running = userPrograms();
        found = runningExcludedProgram({names[0]}, running) == names[0] &&
                runningExcludedProgram({names[1]}, running) == names[1];
        if (!found) {
            QThread::msleep(10);
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(runningExcludedProgram({QStringLiteral("play.sh")}, userPrograms()), QString());
    testsupport::endRunningProgram(program);
    // sh on PATH is a link on most systems (to dash or bash), found under its target's name.
    const QString sh = QFileInfo(QStringLiteral("/bin/sh")).canonicalFilePath();
    if (QFileInfo(QStringLiteral("/bin/sh")).isSymLink()) {
        EXPECT_EQ(programLinkTargets({QStringLiteral("sh")}).value(QStringLiteral("sh")),
                  QFileInfo(sh).fileName());
    }
    EXPECT_TRUE(programLinkTargets({QStringLiteral("no-such-program-here")}).isEmpty());
}

TEST_F(ChangeCycle, CpuAtTheLimitAndForcedChangesPassTheChecks) {
    M::forcedMode.clear();
    skyloom::frmPreferences()->chkCPUDelay()->setValue(true);
    skyloom::frmPreferences()->txtCPUDelay()->setText(QStringLiteral("50"));
    skyloom::frmSkyloom()->CPUStateInt = 50;
    EXPECT_EQ(runChangeCycle(nullptr), Outcome::Completed);
    M::forcedMode = QStringLiteral("force");
    skyloom::frmSkyloom()->CPUStateInt = 90;
    EXPECT_EQ(runChangeCycle(nullptr), Outcome::Completed);
}

TEST_F(ChangeCycle, NoPictureReportsAndKeepsScheduledChangesGoing) {
    data.categories({{QStringLiteral("Sea"), {}}});
    EXPECT_EQ(runChangeCycle(nullptr), Outcome::NoPicture);
    EXPECT_EQ(status(), kNoPictureText);
    EXPECT_TRUE(messages.contains(kNoPictureText));
    EXPECT_FALSE(data.exists(QStringLiteral("process/wallpaper.cfg")));
    EXPECT_EQ(skyloom::frmSkyloom()->Minutes, 30);
    EXPECT_TRUE(tick()->Enabled());
    EXPECT_EQ(data.processorRuns(0), 0);
}

// A category list that is there but cannot be read (a FIFO in its place) chooses no picture:
// the pass says so, naming the file, in the status line, and once more: in a box for Change
// Now, in the message list for a scheduled change.
TEST_F(ChangeCycle, AnUnreadableCategoryListIsToldAndStartsNoProcessor) {
    const QString list = data.path(QStringLiteral("categories/categories.lst"));
    ASSERT_TRUE(QFile::remove(list));
    ASSERT_EQ(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    {
        const fw::MessageRecorder start; // the start reads it and tells of it
        M::LoadCategories();
    }
    for (const bool forced : {true, false}) {
        SCOPED_TRACE(forced);
        M::forcedMode = forced ? QStringLiteral("FORCE") : QString();
        messages.clear();
        debug.clear();
        const fw::MessageRecorder boxes;
        EXPECT_EQ(runChangeCycle(nullptr), Outcome::NoCategoryList);
        const QString why = unreadableListText(list);
        EXPECT_EQ(status(), why);
        EXPECT_EQ(messages.contains(why), !forced);
        EXPECT_TRUE(debug.contains(why));
        ASSERT_EQ(boxes.messages().size(), forced ? 1u : 0u);
        if (forced) {
            EXPECT_EQ(boxes.messages()[0].text, why);
        }
        EXPECT_FALSE(data.exists(QStringLiteral("process/wallpaper.cfg")));
        EXPECT_EQ(data.processorRuns(0), 0);
        EXPECT_EQ(skyloom::frmSkyloom()->Minutes, 30);
        EXPECT_TRUE(tick()->Enabled());
    }
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(list).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Change Now chooses from the list the program holds: one that could not be read is read again
// once it can be, and a good one read earlier still serves while the file cannot be read, though
// it is never saved over that file.
TEST_F(ChangeCycle, ChangeNowFollowsTheCategoryListAsItTurnsReadableAndUnreadable) {
    const QString list = data.path(QStringLiteral("categories/categories.lst"));
    const QString aside = data.path(QStringLiteral("good.lst"));
    ASSERT_TRUE(QFile::rename(list, aside));
    const auto makeFifo = [&] {
        ASSERT_EQ(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    };
    const auto putBack = [&] {
        ASSERT_TRUE(QFile::remove(list));
        ASSERT_TRUE(QFile::copy(aside, list));
    };
    struct Step {
        const char* what;
        std::function<void()> file; // what happens to the file before the press
        Outcome outcome;
    };
    makeFifo();
    {
        const fw::MessageRecorder boxes;
        M::LoadCategories(); // the start: the list cannot be read, and the user is told
        ASSERT_TRUE(M::categoryListUnread());
        ASSERT_EQ(boxes.messages().size(), 1u);
    }
    const Step steps[] = {
        {"still unreadable", [] {}, Outcome::NoCategoryList},
        {"readable now", putBack, Outcome::Completed},
        {"unreadable again, the list held",
         [&] {
             ASSERT_TRUE(QFile::remove(list));
             makeFifo();
         },
         Outcome::Completed},
    };
    int runs = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.file();
        M::Papers = {};
        const fw::MessageRecorder boxes;
        EXPECT_EQ(runChangeCycle(nullptr), step.outcome) << debug.join(u'\n').toStdString();
        if (step.outcome == Outcome::Completed) {
            ++runs;
            // The categories show again once the list was read.
            EXPECT_EQ(skyloom::frmSkyloom()->lstCategories()->ListCount(), 1);
            EXPECT_FALSE(M::categoryListUnread());
            EXPECT_TRUE(pictures.contains(M::Papers[1])) << M::Papers[1].toStdString();
            EXPECT_TRUE(boxes.messages().empty());
        } else {
            // One notice for the press: the box; the line and the message list say the same.
            ASSERT_EQ(boxes.messages().size(), 1u);
            EXPECT_EQ(boxes.messages()[0].text, unreadableListText(list));
        }
        EXPECT_EQ(data.processorRuns(runs), runs);
    }
    EXPECT_EQ(M::categoryList.size(), 1);
    EXPECT_THROW(M::saveCategories(), fw::IOException);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(list).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ChangeCycle, ProcessorThatCannotStartIsReportedAndRetriedOnceThenAtTheInterval) {
    setProcessorFolder(data.outside(QStringLiteral("pictures")));
    const QString forced = data.picture(QStringLiteral("forced.png"));
    M::forcedWallpapers[1] = forced;

    EXPECT_EQ(runChangeCycle(nullptr), Outcome::Failed);
    EXPECT_EQ(status(), kLaunchFailedText);
    EXPECT_TRUE(debug.filter(QStringLiteral("could not start SLProc")).size() == 1);
    EXPECT_FALSE(debug.contains(QStringLiteral("cycle processed successfully")));
    EXPECT_EQ(M::attemptCount, 1);
    EXPECT_EQ(skyloom::frmSkyloom()->Minutes, 1);
    EXPECT_TRUE(tick()->Enabled());
    EXPECT_EQ(M::forcedWallpapers[1], forced); // kept for the change that does happen

    EXPECT_EQ(runChangeCycle(nullptr), Outcome::Failed);
    EXPECT_EQ(skyloom::frmSkyloom()->Minutes, 30);
    EXPECT_TRUE(tick()->Enabled());

    setProcessorFolder(data.processorFolder());
    EXPECT_EQ(runChangeCycle(nullptr), Outcome::Completed);
    EXPECT_EQ(M::attemptCount, 0);
}

TEST_F(ChangeCycle, InSecondsTheEarlyRetryWaitsOneInterval) {
    setProcessorFolder(data.outside(QStringLiteral("pictures")));
    skyloom::frmPreferences()->btnChangeTimer()->setCaption(QStringLiteral("S"));
    struct Case {
        const char* interval;
        QString field; // the interval field afterwards
        int period;
    };
    for (const Case& c : {Case{"20", "20", 20000}, Case{"5", "15", 15000},
                          Case{"9999999999", "9999999999", 10000}}) {
        SCOPED_TRACE(c.interval);
        M::attemptCount = 0;
        tick()->setPeriod(60000);
        skyloom::frmPreferences()->txtChangeEvery()->setText(QString::fromLatin1(c.interval));
        EXPECT_EQ(runChangeCycle(nullptr), Outcome::Failed);
        EXPECT_EQ(M::attemptCount, 1);
        EXPECT_EQ(skyloom::frmSkyloom()->Minutes, 1);
        EXPECT_EQ(tick()->Period(), c.period);
        EXPECT_TRUE(tick()->Enabled());
        EXPECT_EQ(skyloom::frmPreferences()->txtChangeEvery()->Text(), c.field);
        EXPECT_EQ(status(), kLaunchFailedText); // the failure's text stays on show
    }
}

TEST_F(ChangeCycle, UnwritableHandOverStartsNoProcessor) {
    QDir(data.path(QStringLiteral("process"))).removeRecursively();
    QFile blocker(data.path(QStringLiteral("process")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    EXPECT_EQ(runChangeCycle(nullptr), Outcome::Failed);
    EXPECT_TRUE(debug.contains(QStringLiteral("output failed")));
    EXPECT_EQ(status(), kLaunchFailedText);
    EXPECT_EQ(data.processorRuns(0), 0);
}

// Change Now on a data folder that cannot be written: its press tells once, in one box, that
// the settings were not saved and that the wallpaper was not changed; the pass's own save of the
// settings does not tell the same failure again.
TEST_F(ChangeCycle, ChangeNowOnADataFolderThatCannotBeWrittenTellsOnceWhatWasNotDone) {
    M::createWorkerThreads();
    const fw::MessageRecorder boxes;
    {
        const fw::testseams::ScopedTemporaryRefusal refusal(EACCES);
        {
            const fw::OneNotice press; // as the button's press opens it
            M::performWallpaper(QStringLiteral("FORCE"));
        }
        ASSERT_TRUE(cycletest::pumpUntil(
            [] { return M::changeThread->State() == fw::Thread::NotRunning; }));
    }
    ASSERT_EQ(boxes.messages().size(), 1u) << boxes.texts().join(u'|').toStdString();
    const QString text = boxes.texts().front();
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("An error occurred whilst attempting to save your settings")))
        << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("save your settings")), 1) << text.toStdString();
    // The last paragraph: the change did not come, and the file the pass could not write.
    const QString last = text.split(QStringLiteral("\n\n")).last();
    EXPECT_TRUE(last.startsWith(QStringLiteral("The wallpaper was not changed: ")) &&
                last.contains(QStringLiteral("Permission denied")))
        << text.toStdString();
    EXPECT_EQ(lastOutcome(), Outcome::Failed);
    EXPECT_EQ(data.processorRuns(0), 0);
}

TEST_F(ChangeCycle, TriggerWithoutThreadsOnlySavesAndRecords) {
    skyloom::frmSkyloom()->lblAction()->setText(QStringLiteral("unchanged"));
    M::performWallpaper(QString());
    EXPECT_EQ(M::forcedMode, QString());
    EXPECT_EQ(status(), QStringLiteral("unchanged"));
    EXPECT_TRUE(data.exists(QStringLiteral("settings.cfg")));
    EXPECT_FALSE(data.exists(QStringLiteral("process/wallpaper.cfg")));
}

TEST_F(ChangeCycle, TriggerDuringACategoryUpdateNotifiesAndStillChanges) {
    M::createWorkerThreads();
    M::catUpdate = QStringLiteral("NoSuchCategory");
    M::catThread->Run();
    M::performWallpaper(QString());
    EXPECT_EQ(status(),
              QStringLiteral("Wallpaper cycle delayed by 1 min - categories are being updated"));
    EXPECT_EQ(skyloom::frmSkyloom()->Minutes, 1);
    ASSERT_TRUE(cycletest::pumpUntil([] {
        return M::changeThread->State() == fw::Thread::NotRunning &&
               M::catThread->State() == fw::Thread::NotRunning;
    }));
    EXPECT_EQ(lastOutcome(), Outcome::Completed);
    EXPECT_EQ(data.processorRuns(1), 1);
}

TEST_F(ChangeCycle, AForcedChangeEndsItsPassHavingStartedTheProcessorOnce) {
    M::createWorkerThreads();
    const int before = processorStarts();
    M::performWallpaper(QStringLiteral("FORCE"));
    ASSERT_TRUE(
        cycletest::pumpUntil([] { return M::changeThread->State() == fw::Thread::NotRunning; }));
    EXPECT_EQ(processorStarts(), before + 1);
    EXPECT_EQ(data.processorRuns(1), 1);
}

// The cycle with the real SLProc under a private Xvfb: the root window gets its picture and
// the change log its entry.
TEST_F(ChangeCycle, RealProcessorUnderXvfbSetsTheRootWindow) {
    if (!testsupport::xvfbInstalled() ||
        !QFile::exists(QStringLiteral(SKYLOOM_BIN_DIR "/SLProc"))) {
        GTEST_SKIP() << "needs Xvfb and SLProc";
    }
    QString error;
    const auto x = testsupport::XServer::startXvfb(
        &error, {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24")});
    ASSERT_NE(x, nullptr) << error.toStdString();
    // SLProc finds the same data folder through the user's Documents folder.
    const QString config = data.outside(QStringLiteral("config"));
    QDir().mkpath(config);
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + data.documents().toUtf8() + "\"\n");
    dirs.close();
    testsupport::ScopedEnv configHome("XDG_CONFIG_HOME", config.toUtf8());
    testsupport::ScopedEnv display("DISPLAY", x->display().toUtf8());
    testsupport::ScopedEnv platform("QT_QPA_PLATFORM", QByteArray("offscreen"));
    testsupport::ScopedEnv desktop("XDG_CURRENT_DESKTOP", std::nullopt);
    M::MonitorCount = 1;
    QFile::copy(QStringLiteral(SKYLOOM_BIN_DIR "/effects/Monitor 1.cfg"),
                data.path(QStringLiteral("effects/Monitor 1.cfg")));
    setProcessorFolder(QStringLiteral(SKYLOOM_BIN_DIR));

    ASSERT_EQ(runChangeCycle(nullptr), Outcome::Completed);
    ASSERT_TRUE(cycletest::pumpUntil(
        [&] { return data.bytes(QStringLiteral("wallpaper.log")).count('\n') >= 4; }, 60000));
    // A second pass, were one wrongly started, would log too.
    EXPECT_FALSE(cycletest::pumpUntil(
        [&] { return data.bytes(QStringLiteral("wallpaper.log")).count('\n') > 4; }, 500));
    QProcess xprop;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x->display());
    xprop.setProcessEnvironment(env);
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_XROOTPMAP_ID")});
    ASSERT_TRUE(xprop.waitForFinished(10000));
    EXPECT_TRUE(xprop.readAllStandardOutput().contains("pixmap id"));
}

TEST(CycleShell, AScopedShellPutsTheOneBeforeBackAndTheNullShellShowsNothing) {
    struct Holding : Shell {
        int shown = 0;
        bool hasMessages() const override { return true; }
        void showMessages() override { ++shown; }
    };
    Shell* const before = &shell();
    const auto outer = std::make_shared<Holding>();
    {
        const ScopedShell first(outer);
        {
            const ScopedShell none(nullptr); // the null shell: no window, no messages
            showPendingMessages();
            EXPECT_FALSE(shell().currentWallpapersVisible());
        }
        EXPECT_EQ(&shell(), outer.get());
        showPendingMessages();
        EXPECT_EQ(outer->shown, 1);
    }
    EXPECT_EQ(&shell(), before);
}

} // namespace
