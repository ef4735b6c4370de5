// What the start-up connects between the shell and the other parts: the change trigger and the
// worker threads of the change cycle, the cycle's message window, and the settings reader's
// screen survey.
#include "main/app/cyclelink.h"
#include "main/app/wiring.h"
#include "main/categories/neighbours.h"
#include "main/cycle/categoryupdatethread.h"
#include "main/cycle/changecycle.h"
#include "main/cycle/cycleneighbours.h"
#include "main/selection/selectionreports.h"
#include "main/state/debuglist.h"
#include "main/state/seams.h"
#include "main/ui/preferences/aboutwindow.h"
#include "main/ui/preferences/debugwindow.h"
#include "shellfixture.h"

using namespace shelltest;
using skyloom::frmMessage;

namespace {

class Wiring : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        skyloom::cyclelink::entries() = {}; // the program's own links, not the recorded ones
        skyloom::wiring::installApplication();
    }
    void TearDown() override {
        M::changeThread.reset();
        M::catThread.reset();
        M::catListing.reset();
        skyloom::cycle::setApplicationHooks({});
        skyloom::cycle::setMessageWindow({});
        M::seams::GetMonitorInfo = nullptr;
        skyloom::PreferencesWindow::eventHandlers() = {};
        skyloom::AboutWindow::openHandler() = {};
        M::setDebugList({});
        skyloom::categories::setDebugLine({});
        skyloom::selection::setDebugSink({});
        fw::SingleInstance<skyloom::AboutWindow>::destroy();
        fw::SingleInstance<skyloom::DebugWindow>::destroy();
        ShellTest::TearDown();
    }
};

} // namespace

TEST_F(Wiring, TheShellsThreadEntriesAreTheChangeCyclesThreads) {
    EXPECT_EQ(skyloom::cyclelink::categoryThread(), nullptr);
    skyloom::cyclelink::createWorkerThreads();
    ASSERT_TRUE(M::catThread && M::changeThread);
    EXPECT_EQ(skyloom::cyclelink::categoryThread(), static_cast<fw::Thread*>(M::catThread.get()));
    EXPECT_EQ(skyloom::cyclelink::changeThread(), static_cast<fw::Thread*>(M::changeThread.get()));
    EXPECT_TRUE(skyloom::cyclelink::threadIdle(skyloom::cyclelink::changeThread()));
}

TEST_F(Wiring, TheChangeCycleShowsTheMessageWindowOnlyWhenItHoldsMessages) {
    skyloom::cycle::showPendingMessages();
    EXPECT_FALSE(frmMessage()->Visible());
    frmMessage()->appendIssue(QStringLiteral("Cannot find picture: /nowhere.jpg"));
    skyloom::cycle::showPendingMessages();
    EXPECT_TRUE(frmMessage()->Visible());
}

TEST_F(Wiring, AnEmptyDesktopWidthInTheSettingsRunsTheScreenSurvey) {
    ASSERT_TRUE(M::seams::GetMonitorInfo);
    M::MonitorCount = 0;
    M::seams::GetMonitorInfo(QString());
    EXPECT_GE(M::MonitorCount, 1);
}

TEST_F(Wiring, DebugLinesOfTheCycleAndTheCategoryUpdateFillTheDebugLogWindow) {
    skyloom::selection::debugLine(QStringLiteral("Selected: /p/a.jpg"));
    skyloom::categories::debugLine(QStringLiteral("Cannot scan folder /p/"));
    ASSERT_TRUE(skyloom::frmDebugExists());
    EXPECT_FALSE(skyloom::frmDebug()->Visible());
    EXPECT_EQ(skyloom::frmDebug()->rows(), (QStringList{QStringLiteral("Selected: /p/a.jpg"),
                                                        QStringLiteral("Cannot scan folder /p/")}));
}

TEST_F(Wiring, TheAboutBoxIsPartOfThisBuild) {
    ASSERT_TRUE(skyloom::outside::neighbours().showAbout);
    skyloom::outside::neighbours().showAbout();
    ASSERT_TRUE(skyloom::frmAboutExists());
    EXPECT_TRUE(skyloom::frmAbout()->Visible());
}
