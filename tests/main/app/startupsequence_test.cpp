// The start-up sequence in its order, the timer set-up, the change at start-up, the window's
// close box and mouse moves, and the check for new versions against a server on loopback.
#include "main/app/app.h"
#include "main/app/bottombuttons.h"
#include "main/app/changecountdown.h"
#include "main/app/wiring.h"
#include "main/categories/storewindows.h"
#include "platform/core/webservice.h"
#include "shellfixture.h"
#include "tests/support/httpserver.h"

#include <stdexcept>

using namespace shelltest;
using skyloom::frmPreferences;
using skyloom::frmSkyloom;

namespace {

// Runs the start-up either through Event_Open on a shell or by asking for the main window: the
// first frmSkyloom() builds it and runs the sequence during the build. A test therefore sets the
// preference controls, the quitting flag and the server's address before that first call.
// Destroying the windows lets one test run the sequence again.
class StartUpSequence : public ShellTest {
protected:
    void SetUp() override {
        skyloom::wiring::installApplication(); // first: the fixture's recorded trigger holds
        ShellTest::SetUp();
        skyloom::app().quitting = false;
        messages.setAnswer(false); // "No" to the welcome question
    }
    // Looks only at messages from index from onwards, so that a loop which starts up several times
    // does not count the welcome of an earlier pass. When from equals the number of messages, the
    // answer is false.
    bool welcomeAsked(size_t from = 0) const {
        const auto& all = messages.messages();
        for (size_t i = from; i < all.size(); ++i) {
            if (all[i].text.startsWith(QStringLiteral("Welcome to Skyloom"))) {
                return true;
            }
        }
        return false;
    }
};

} // namespace

TEST_F(StartUpSequence, RunsToARunningState) {
    skyloom::App shell;
    shell.Event_Open();
    EXPECT_EQ(M::supportedFormats,
              (QStringList{"tif", "tiff", "jpg", "jpeg", "gif", "png", "bmp"}));
    EXPECT_TRUE(M::preferenceLocation);
    // Set after Event_Open and before the main window is first asked for, so that the sequence
    // stores its settings under the temporary directory, where the last check looks for
    // settings.cfg.
    M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(dir.path()));

    skyloom::MainWindow* main = frmSkyloom();
    EXPECT_EQ(main->DateControl1()->TextSize(), 8);
    EXPECT_GT(main->cboZivFont()->ListCount(), 1); // the font lists were filled
    EXPECT_TRUE(main->Visible());                  // "Start Skyloom minimized/hidden" unticked
    EXPECT_TRUE(main->minuteTick()->Enabled());
    EXPECT_TRUE(main->Timer1()->Enabled());
    EXPECT_EQ(main->minuteTick()->Period(), 60000);
    EXPECT_EQ(threadCreations, 1);
    EXPECT_EQ(main->MenuBar()->Count(), 3);
    // An assertion rather than an expectation, since back() on an empty container is undefined.
    ASSERT_FALSE(messages.messages().empty());
    // The welcome has to be the last message, so a question raised after it would fail here too.
    EXPECT_EQ(
        messages.messages().back().text,
        QStringLiteral("Welcome to Skyloom, would you like to set up a wallpaper category now?"));
    EXPECT_EQ(messages.messages().back().kind, fw::MessageKind::YesNo);
    EXPECT_EQ(messages.messages().back().title, QStringLiteral("Skyloom 6"));
    EXPECT_TRUE(QFile::exists(data("settings.cfg")));
}

TEST_F(StartUpSequence, FillsTheProfileListWithNoProfileChosen) {
    skyloom::App shell;
    shell.Event_Open();
    M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(dir.path()));
    // Two profiles, of which one row may result: the name with a leading dot is left out, and
    // "Corner.ziv" is listed without its extension.
    for (const char* name : {"Corner.ziv", ".hidden.ziv"}) {
        QFile file(data(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    fw::ListBox* profiles = frmSkyloom()->lstPips();
    ASSERT_EQ(profiles->ListCount(), 1);
    EXPECT_EQ(profiles->Cell(0, 0), QStringLiteral("Corner"));
    // -1 means that no row is chosen. Choosing row 0 is what brings up the guide box, so a row
    // chosen by the start-up itself would show it unasked.
    EXPECT_EQ(profiles->ListIndex(), -1);
    EXPECT_FALSE(skyloom::ZivGuideBoxInstance::exists());

    // The page's handlers are attached: choosing shows the guide box, leaving the page closes it.
    profiles->setListIndex(0);
    EXPECT_TRUE(skyloom::frmZiv()->Visible());
    frmSkyloom()->TabPanel1()->setValue(skyloom::MainWindow::kZiV);
    // The box has to outlast the switch to its own page and be destroyed, not merely hidden, by
    // the switch to another one.
    EXPECT_TRUE(skyloom::ZivGuideBoxInstance::exists());
    frmSkyloom()->TabPanel1()->setValue(skyloom::MainWindow::kGroupings);
    EXPECT_FALSE(skyloom::ZivGuideBoxInstance::exists());
}

TEST_F(StartUpSequence, AWindowBuiltWhileQuittingRunsTheFirstThreeStepsOnly) {
    // Has to come before frmSkyloom(), because the sequence runs while the window is being built;
    // set later, the flag would find all steps done.
    skyloom::app().quitting = true;
    skyloom::MainWindow* main = frmSkyloom();
    EXPECT_EQ(main->DateControl2()->TextSize(), 8); // the first steps ran
    EXPECT_FALSE(main->Visible());                  // never shown
    // At most one entry is the counterpart of the first test's "more than one": a list may hold a
    // single entry without having been filled.
    EXPECT_LE(main->cboZivFont()->ListCount(), 1);  // the font lists were never filled
    EXPECT_EQ(threadCreations, 0);
    EXPECT_TRUE(messages.messages().empty());
    // The application object outlives the test, so the flag is put back before the windows are
    // torn down. The expectations above do not return early, so this line is reached even when one
    // fails.
    skyloom::app().quitting = false;
}

TEST_F(StartUpSequence, SecondsModeChangesOneIntervalApart) {
    // The button's caption is the unit of the interval, "S" for seconds. It is set together with
    // the number, before the window is built.
    frmPreferences()->btnChangeTimer()->setCaption("S");
    frmPreferences()->txtChangeEvery()->setText("10");
    frmPreferences()->chkChangeEvery()->setValue(true);
    frmPreferences()->chkStartMin()->setValue(true);
    skyloom::MainWindow* main = frmSkyloom();
    // The 10 typed above is raised to 15 and written back to the field; the timer then gets 15 x
    // 1000 = 15000 ms.
    EXPECT_EQ(frmPreferences()->txtChangeEvery()->Text(), QStringLiteral("15"));
    EXPECT_EQ(main->minuteTick()->Period(), 15000);
    // Each tick lasts one interval, so the next change is one tick away, not fifteen.
    EXPECT_EQ(main->Minutes, 1);
    EXPECT_EQ(main->lblAction()->Text(),
              QStringLiteral("Next wallpaper change scheduled in 15 second(s)"));
    EXPECT_FALSE(main->Visible());
}

TEST_F(StartUpSequence, MinutesModeCountsTheInterval) {
    frmPreferences()->txtChangeEvery()->setText("30");
    frmPreferences()->chkChangeEvery()->setValue(true);
    EXPECT_EQ(frmSkyloom()->Minutes, 30);
    // Scheduling by itself changes nothing: the first change waits for the countdown of 30.
    EXPECT_TRUE(changes().isEmpty());
}

// The minute tick is the clock: each call of its handler is one minute gone.
TEST_F(StartUpSequence, AStartUpDelayOfZeroChangesOnceAtOnceAndADelayOfOneWaitsItsMinute) {
    // The trigger starts no change before the thread objects exist.
    M::changeThread.reset();
    // Replaces the entry for creating the threads, so that M::changeThread stays empty until the
    // sequence reaches that step. The object handed over is the fixture's own changeThread, which
    // records the change; one requested earlier would not show up in changes().
    skyloom::cyclelink::entries().createWorkerThreads = [this] {
        ++threadCreations;
        M::changeThread = changeThread;
    };
    frmPreferences()->chkChangeStartUp()->setValue(true);
    frmPreferences()->txtChangeAfter()->setText("0");
    skyloom::MainWindow* main = frmSkyloom();
    EXPECT_EQ(main->lblAction()->Text(), QStringLiteral("Start up wallpaper cycle in 0 minute(s)"));
    EXPECT_EQ(changes(), QStringList{QString()}) << "the change came before the thread objects";
    // Nothing more is scheduled, so no later tick changes again.
    EXPECT_FALSE(main->minuteTick()->Enabled());

    // The first start-up left one change on record. It is dropped so that the checks below count
    // the second start-up alone.
    modes.clear();
    ShellTest::destroyWindows();
    QFile::remove(data("settings.cfg")); // the controls below stand as the settings
    frmPreferences()->chkChangeStartUp()->setValue(true);
    frmPreferences()->txtChangeAfter()->setText("1");
    main = frmSkyloom();
    EXPECT_TRUE(changes().isEmpty());
    EXPECT_TRUE(main->minuteTick()->Enabled());
    EXPECT_EQ(main->minuteTick()->Period(), 60000);
    // Calls the handler directly instead of waiting 60000 ms. The delay of 1 runs out, the one
    // change is made, and the timer stops because no repeating change is ticked.
    skyloom::countdown::minuteTick_Action();
    EXPECT_EQ(changes(), QStringList{QString()});
    EXPECT_FALSE(main->minuteTick()->Enabled());
}

TEST_F(StartUpSequence, WithNeitherChangeBoxTickedTheStatusLineSaysChangesAreOff) {
    ShellTest::destroyWindows();
    QFile::remove(data("settings.cfg")); // the controls below stand as the settings
    // Both boxes are cleared explicitly, so the result does not hang on their defaults.
    frmPreferences()->chkChangeEvery()->setValue(false);
    frmPreferences()->chkChangeStartUp()->setValue(false);
    EXPECT_EQ(frmSkyloom()->lblAction()->Text(),
              QStringLiteral("Automatic wallpaper changes are off"));
}

TEST_F(StartUpSequence, TheDockBoxKeepsTheMainWindowOutOfTheTaskBarFromTheStart) {
    EXPECT_FALSE(frmSkyloom()->skipsTaskbar());
    // The window is built anew because the box has to count from the first moment of its life. The
    // stored settings go as well, or loading them could undo the tick made below.
    ShellTest::destroyWindows();
    QFile::remove(data("settings.cfg"));
    frmPreferences()->chkMacIcon()->setValue(true);
    EXPECT_TRUE(frmSkyloom()->skipsTaskbar());
}

TEST_F(StartUpSequence, TheCloseBoxHidesAndMouseMovesRestartTheUpdater) {
    skyloom::MainWindow* main = frmSkyloom();
    main->Show();
    // The request is refused: false comes back, and the window is hidden but still exists, so the
    // program goes on running.
    EXPECT_FALSE(main->requestClose(false));
    EXPECT_FALSE(main->Visible());
    EXPECT_TRUE(fw::SingleInstance<skyloom::MainWindow>::exists());

    skyloom::frmPreview()->Show();
    // Switched off by hand first, so that the Single mode seen afterwards can only come from the
    // mouse move.
    main->updater()->setMode(fw::TimerMode::Off);
    main->Event_MouseMove(3, 4);
    EXPECT_EQ(main->updater()->Mode(), fw::TimerMode::Single);
    // Shown again because the close box has hidden it; without this the check after Event_Close
    // would hold whatever that handler did.
    main->Show();
    main->Event_Close();
    EXPECT_FALSE(main->Visible());
    EXPECT_FALSE(skyloom::frmPreview()->Visible());
}

TEST_F(StartUpSequence, TheVersionCheckAsksOnlyForANewerVersionAndNeverBlocksTheStartUp) {
    // One reply of the server, and whether the question about a new version has to follow it.
    struct Case {
        int status;
        QByteArray body;
        bool asks;
    };
    // Measured against 2.0.101: 9.0.0 is newer and asks, the same and an older version do not, nor
    // does text that is no version. The 404 carries a newer number in its body, so only the status
    // can keep it quiet.
    const Case cases[] = {{200, "9.0.0\n", true},
                          {200, "2.0.101\n", false},
                          {200, "1.0.0\n", false},
                          {200, "<html>maintenance</html>", false},
                          {404, "9.9.9", false}};
    for (const Case& c : cases) {
        // A new server for each case, so that its request count starts from zero.
        testsupport::HttpServer server;
        server.answerOthers(testsupport::HttpServer::response(c.status, c.body));
        fw::setProductSiteBase(server.base());
        ShellTest::destroyWindows();
        // The recorded messages pile up over the cases; this index marks where those of the
        // present case begin.
        const size_t before = messages.messages().size();
        frmPreferences()->chkVersionCheck()->setValue(true);
        skyloom::MainWindow* main = frmSkyloom();
        // Still in time although the check has already begun: the reply is dealt with while
        // runUntil waits below, and the comparison uses the numbers found then.
        main->majorNumber = 2; // as if version.cfg said 2.0.101
        main->minorNumber = 0;
        main->BuildNumber = 101;
        // The sequence ran to its end (the welcome question) while the check waits.
        EXPECT_TRUE(welcomeAsked(before));
        EXPECT_TRUE(skyloom::startup::versionCheckRunning());
        // The server is destroyed at the end of the pass, so the check has to be over before that;
        // an assertion stops the test if it is not.
        ASSERT_TRUE(runUntil([] { return !skyloom::startup::versionCheckRunning(); }));
        EXPECT_EQ(server.requestCount(), 1);
        bool asked = false;
        for (size_t i = before; i < messages.messages().size(); ++i) {
            asked = asked || messages.messages()[i].text.startsWith("A new version is available");
        }
        EXPECT_EQ(asked, c.asks) << c.body.constData();
    }
    // The base address is shared by the whole process, and the server it names is gone by now.
    fw::setProductSiteBase({});
    EXPECT_FALSE(skyloom::app().quitting); // Cancel (the recorder's answer) starts normally
}

TEST_F(StartUpSequence, ExclusionsThatFailToLoadLeaveCategorySavingOn) {
    // The exclusions file cannot be read, and reporting that fails as well.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Skyloom/appExclusions.cfg")));
    // Throws only for the line that names the exclusions file and drops the others, so the failure
    // strikes at that single step of the start-up.
    class FailingReport : public skyloom::categories::StoreWindows {
    public:
        void debugLine(const QString& line) override {
            if (line.contains(QStringLiteral("appExclusions.cfg"))) {
                throw std::runtime_error("exclusions unreadable");
            }
        }
    };
    const skyloom::categories::ScopedStoreWindows failing(std::make_shared<FailingReport>());
    EXPECT_THROW(frmSkyloom(), std::runtime_error);
    // The flag has to be down even though the exception left the start-up midway; still raised, it
    // would keep later changes to the categories from being saved.
    EXPECT_FALSE(M::noSettingUpdate);
}
