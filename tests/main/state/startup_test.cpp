// The countdown's unit and timer.cfg, the version title, the platform's control set-up and the
// first-start guide step.
#include "main/state/module1.h"
#include "main/state/settingsstore/countdown.h"
#include "main/state/settingsstore/startup.h"
#include "main/ui/dialogs/apphooks.h"
#include "main/ui/dialogs/screenswindow.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/filewriter.h"
#include "platform/ui/messagebox.h"
#include "tests/support/printers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace M = skyloom::Module1;
using skyloom::frmPreferences;
using skyloom::frmSkyloom;

// Runs the start-up steps on the real windows with a temporary data folder: the countdown and
// timer.cfg, the version title, the set-up of the controls and the first-start check. The
// preferences window supplies the interval, its unit and the tick boxes; the main window receives
// the minutes, the tick period, the title and the action text. Both windows are single instances
// and the data folder is a global, so each test starts with new windows and a folder of its own,
// and the fixture undoes both afterwards. Messages go to a recorder, which lets a test check the
// wording or that there was none.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        // Windows from an earlier test would bring their interval, ticks and minutes along, so
        // they go before anything else is set up.
        destroyWindows();
        ASSERT_TRUE(dir.isValid());
        // The data files lie in this subfolder; without it each write of a test file would fail.
        QDir(dir.path()).mkpath(QStringLiteral("Skyloom"));
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(dir.path()));
    }
    void TearDown() override {
        M::preferenceLocation = nullptr;
        // One test installs a source that says the program is quitting. Left in place, it would
        // make later tests skip the control set-up.
        skyloom::ui::setQuittingSource(nullptr);
        destroyWindows();
    }
    // The next use of a window after this starts from its built-in values, which the version test
    // relies on.
    static void destroyWindows() {
        fw::SingleInstance<skyloom::PreferencesWindow>::destroy();
        fw::SingleInstance<skyloom::MainWindow>::destroy();
        fw::SingleInstance<skyloom::ScreensWindow>::destroy();
        fw::SingleInstance<skyloom::EffectsConfigWindow>::destroy();
    }
    QString data(const char* name) const {
        return dir.filePath(QStringLiteral("Skyloom/") + QLatin1String(name));
    }

    QTemporaryDir dir;
    // Lives as long as the test, so a message from any step in it is counted.
    fw::MessageRecorder messages;
};

TEST_F(StartUp, SecondsModeRaisesShortIntervalsAndCountsOneTick) {
    struct Case {
        const char* caption;
        const char* interval;
        const char* intervalAfter;
        int period;
        int minutesAfter;
    };
    // S or s means seconds, anything else minutes. An interval below 15 or without a number is
    // raised to 15 and written back, and the period is the interval times 1000: 20.5 gives 20500.
    // 9e9 seconds would be 9e12 milliseconds, more than an int holds; the period is then 1000 and
    // the minutes stay at 7. In minutes mode the period is 60000 whatever the interval.
    const Case cases[] = {{"S", "10", "15", 15000, 1},   {"s", "abc", "15", 15000, 1},
                          {"S", "", "15", 15000, 1},     {"S", "15", "15", 15000, 1},
                          {"S", "14.9", "15", 15000, 1}, {"S", "20.5", "20.5", 20500, 1},
                          {"S", "9e9", "9e9", 1000, 7},  {"M", "5", "5", 60000, 7},
                          {"", "5", "5", 60000, 7},      {"X", "2", "2", 60000, 7}};
    for (const Case& c : cases) {
        frmPreferences()->btnChangeTimer()->setCaption(QString::fromLatin1(c.caption));
        frmPreferences()->txtChangeEvery()->setText(QString::fromLatin1(c.interval));
        // The tick is stopped and the minutes are set to 7 before each case, so that a restart and
        // a change to 1 can be seen.
        frmSkyloom()->minuteTick()->setEnabled(false);
        frmSkyloom()->Minutes = 7;
        M::updateTimerMode();
        EXPECT_EQ(frmPreferences()->txtChangeEvery()->Text(), QString::fromLatin1(c.intervalAfter));
        EXPECT_EQ(frmSkyloom()->minuteTick()->Period(), c.period) << c.interval;
        EXPECT_EQ(frmSkyloom()->Minutes, c.minutesAfter) << c.interval;
        EXPECT_TRUE(frmSkyloom()->minuteTick()->Enabled());
        const bool seconds = c.caption[0] == 'S' || c.caption[0] == 's';
        EXPECT_EQ(frmSkyloom()->lblAction()->Text(),
                  seconds ? QStringLiteral("Timer method changed to seconds")
                          : QStringLiteral("Timer method changed to minutes"));
    }
}

TEST_F(StartUp, TimerFileHoldsTheCountdownWhileContinuingIsTicked) {
    frmSkyloom()->Minutes = 4;
    M::saveTimerSetting();
    // With the box for continuing unticked, saving does nothing, not even create the file.
    EXPECT_FALSE(QFile::exists(data("timer.cfg")));

    frmPreferences()->chkContinueTimer()->setValue(true);
    M::saveTimerSetting();
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(data("timer.cfg"))), QByteArray("4\n"));

    // With the folder gone the save has to fail. The message shows that the text goes to a
    // temporary file first, so that is the step that fails.
    QDir(dir.filePath(QStringLiteral("Skyloom"))).removeRecursively();
    M::saveTimerSetting();
    ASSERT_EQ(messages.messages().size(), 1u);
    // The failure's own reason names the file.
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral("An error occurred whilst attempting to save your timer settings\n\n"
                             "cannot create a temporary file for ") +
                  data("timer.cfg") + QStringLiteral(": No such file or directory"));
}

TEST_F(StartUp, CountdownAtStartComesFromTheIntervalOrTheTimerFile) {
    fw::writeWholeFile(fw::Path::fromCarried(data("timer.cfg")), "37\n");
    frmPreferences()->txtChangeEvery()->setText(QStringLiteral("60"));
    M::loadTimerSettings();
    // The file says 37 but continuing is off, so the count comes from the interval of 60.
    EXPECT_EQ(frmSkyloom()->Minutes, 60);

    frmPreferences()->chkContinueTimer()->setValue(true);
    M::loadTimerSettings();
    EXPECT_EQ(frmSkyloom()->Minutes, 37);
    EXPECT_EQ(frmSkyloom()->lblAction()->Text(),
              QStringLiteral("Timer continued from 37 minute(s)/seconds"));

    // An empty first line holds no number, so the count of 12 stays, and the action text reports
    // that 12 as the continued value.
    fw::writeWholeFile(fw::Path::fromCarried(data("timer.cfg")), "\n");
    frmSkyloom()->Minutes = 12;
    M::loadTimerSettings();
    EXPECT_EQ(frmSkyloom()->Minutes, 12);
    EXPECT_EQ(frmSkyloom()->lblAction()->Text(),
              QStringLiteral("Timer continued from 12 minute(s)/seconds"));

    // No timer file: the settings are written instead, and no timer file yet.
    QFile::remove(data("timer.cfg"));
    M::loadTimerSettings();
    EXPECT_EQ(frmSkyloom()->Minutes, 12);
    EXPECT_FALSE(QFile::exists(data("timer.cfg")));
    EXPECT_TRUE(fw::readWholeFile(fw::Path::fromCarried(data("settings.cfg")))
                    .startsWith("False=ChangeOnStart\n"));
    // A missing timer file is an ordinary case at start and must not raise a message.
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StartUp, VersionFileSetsTheNumbersAndTheTitle) {
    // Only the first line is read. The title shows the major and minor numbers; the build is
    // stored but left out of it.
    fw::writeWholeFile(fw::Path::fromCarried(data("version.cfg")), "6.1.3\nignored\n");
    M::applyVersionFile(fw::FolderItem::fromPath(fw::Path::fromCarried(data("version.cfg"))));
    EXPECT_EQ(frmSkyloom()->majorNumber, 6);
    EXPECT_EQ(frmSkyloom()->minorNumber, 1);
    EXPECT_EQ(frmSkyloom()->BuildNumber, 3);
    EXPECT_EQ(frmSkyloom()->Title(), QStringLiteral("Skyloom v6.1"));

    // Parts that are absent become 0 and replace the 1 and 3 from the first read.
    fw::writeWholeFile(fw::Path::fromCarried(data("version.cfg")), "6\n");
    M::applyVersionFile(fw::FolderItem::fromPath(fw::Path::fromCarried(data("version.cfg"))));
    EXPECT_EQ(frmSkyloom()->minorNumber, 0);
    EXPECT_EQ(frmSkyloom()->BuildNumber, 0);

    // A missing file leaves what the window holds.
    destroyWindows();
    // 2 and 101 are the numbers of a newly made window. Had the old one been kept, the 6 and 0
    // just read would still be there.
    M::applyVersionFile(fw::FolderItem::fromPath(fw::Path::fromCarried(data("missing.cfg"))));
    EXPECT_EQ(frmSkyloom()->majorNumber, 2);
    EXPECT_EQ(frmSkyloom()->BuildNumber, 101);
}

TEST_F(StartUp, ShippedVersionFileReadsBack) {
    M::applyVersionFile(fw::FolderItem::fromPath(
        fw::Path::fromCarried(QStringLiteral(SKYLOOM_BIN_DIR "/version.cfg"))));
    EXPECT_TRUE(frmSkyloom()->Title().startsWith(QStringLiteral("Skyloom v")));
    // A lower bound, so that raising the version in the file does not break the test.
    EXPECT_GE(frmSkyloom()->majorNumber, 6);
}

TEST_F(StartUp, PlatformSetUpOfTheControls) {
    // Both boxes are ticked first, because the set-up must clear them as well as disable them; a
    // box left ticked could no longer be unticked by the user.
    frmPreferences()->chkCPUDelay()->setValue(true);
    frmPreferences()->chkAppPriority()->setValue(true);
    M::setupUIMac();
    EXPECT_TRUE(frmSkyloom()->chkMonitorSpecific()->Visible());
    EXPECT_TRUE(frmSkyloom()->txtMonitorSpecific()->Visible());
    EXPECT_EQ(frmSkyloom()->rctCatButtons()->FillColor(), QColor(0xDA, 0xDA, 0xDA));
    EXPECT_FALSE(frmSkyloom()->StaticText16()->Visible());
    EXPECT_FALSE(frmSkyloom()->CPUState()->Visible());
    EXPECT_FALSE(frmPreferences()->chkUserAccount()->Visible());
    EXPECT_FALSE(frmPreferences()->chkCPUDelay()->Value());
    EXPECT_FALSE(frmPreferences()->chkCPUDelay()->Enabled());
    EXPECT_FALSE(frmPreferences()->txtCPUDelay()->Enabled());
    EXPECT_FALSE(frmPreferences()->chkAppPriority()->Value());
    EXPECT_FALSE(frmPreferences()->chkAppPriority()->Enabled());
    EXPECT_FALSE(frmPreferences()->TrayRightClick()->Enabled());
    EXPECT_TRUE(frmPreferences()->chkDuplicates()->Enabled());
    EXPECT_TRUE(frmPreferences()->chkNoRepeatsAll()->Enabled());
    EXPECT_TRUE(frmPreferences()->chkVersionCheck()->Enabled());
    EXPECT_FALSE(frmPreferences()->StaticText2()->Enabled());
    EXPECT_TRUE(frmPreferences()->chkMacIcon()->Enabled());
}

TEST_F(StartUp, PlatformSetUpChangesNothingWhileQuitting) {
    // While this source answers yes, the set-up must leave the controls alone.
    skyloom::ui::setQuittingSource([] { return true; });
    frmPreferences()->chkCPUDelay()->setValue(true);
    // Noted beforehand, so the test does not depend on how the label starts out.
    const bool cpuLabel = frmSkyloom()->CPUState()->Visible();
    M::setupUIMac();
    EXPECT_TRUE(frmPreferences()->chkCPUDelay()->Value());
    EXPECT_TRUE(frmPreferences()->chkCPUDelay()->Enabled());
    EXPECT_EQ(frmSkyloom()->CPUState()->Visible(), cpuLabel);
}

TEST_F(StartUp, FirstStartGuideBeginsOnlyWhenTheSettingsFileWasMissing) {
    // Removing the whole folder also tests that the step creates it again, with the categories
    // folder inside.
    QDir(dir.filePath(QStringLiteral("Skyloom"))).removeRecursively();
    M::migrateSettings();
    EXPECT_EQ(frmSkyloom()->firstRun, 1);
    EXPECT_TRUE(QFileInfo(data("categories")).isDir());

    // The text is no real settings line; that the file exists is enough to count as a later start.
    fw::writeWholeFile(fw::Path::fromCarried(data("settings.cfg")), "x\n");
    // A new window is needed, or the 1 from the first call could still be in firstRun.
    destroyWindows();
    M::migrateSettings();
    EXPECT_EQ(frmSkyloom()->firstRun, 0);
}
