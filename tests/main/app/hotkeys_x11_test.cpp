// Under a private Xvfb: the hot keys as the running hot-key timer polls them, and the built
// Skyloom6 showing its main window with the version title.
#include "main/app/periodictimers.h"
#include "shellfixture.h"
#include "tests/support/programs.h"
#include "tests/support/waits.h"
#include "tests/support/xserver.h"
#include "tests/support/xwindows.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

using namespace shelltest;

namespace {

using testsupport::xdotool;

// Presses key combinations with xdotool on a private X server and checks what the hot-key timer
// makes of them, then starts the built program as a separate process and looks for its window. The
// fixture starts the server, points DISPLAY at it and then enables the timer, whose action is
// wrapped to count ticks. The key tests hold keys down, run the event loop until ticks have passed
// or an effect shows, release, and read changes() or the panel. The last test uses no fixture: it
// sees the program only through its window, its files and its process.
class HotKeys : public ShellTest {
protected:
    void SetUp() override {
        if (!testsupport::xvfbInstalled() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
            GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup.sh installs them)";
        }
        ShellTest::SetUp();
        QString error;
        x = testsupport::XServer::startXvfb(&error);
        ASSERT_NE(x, nullptr) << error.toStdString();
        // DISPLAY has to name the private server before the timer is enabled below, so that the
        // first poll already finds it in the environment.
        display = std::make_unique<testsupport::ScopedEnv>("DISPLAY", x->display().toLocal8Bit());
        fw::Timer* timer = skyloom::frmSkyloom()->hotkeyHandler();
        // The handler the program uses still does the work; the wrapper only counts, so
        // letTicksPass can wait for polls instead of guessing a time.
        timer->setAction([this] {
            ++ticks;
            skyloom::timers::hotkeyHandler_Action();
        });
        timer->setEnabled(true);
    }
    void TearDown() override {
        // Undone in the reverse of SetUp's order: the environment guard goes before the server it
        // names. googletest calls TearDown after a skip in SetUp too, and then both pointers are
        // empty and reset does nothing.
        display.reset();
        x.reset();
        ShellTest::TearDown();
    }
    void press(const char* verb, const QStringList& keys) {
        ASSERT_TRUE(xdotool(x->display(), QStringList{QString::fromLatin1(verb)} + keys));
    }
    // Runs the event loop until n more ticks of the hot-key timer have polled the keys (or a
    // generous deadline has passed, then false): what the keys did by then is done.
    bool letTicksPass(int n) {
        // Counted from the present value, so the wait holds however many ticks came before: with
        // ticks at 5 and n of 2 it ends at 7.
        const int until = ticks + n;
        return testsupport::runUntil([&] { return ticks >= until; }, 30000);
    }
    std::unique_ptr<testsupport::XServer> x;
    std::unique_ptr<testsupport::ScopedEnv> display;
    int ticks = 0;
    static bool panelShown() {
        // Existence is asked first, so the accessor is not called while there is no panel.
        return skyloom::currentWallpapersExists() && skyloom::AdvMenu_CurrentWallpaper()->Visible();
    }
};

} // namespace

TEST_F(HotKeys, ControlOptionWHeldChangesOnEveryTickAndNothingAfterRelease) {
    press("keydown", {"ctrl", "alt", "w"});
    // Two changes, not one, because a handler that reacted just to the moment of pressing would
    // stop at the first.
    EXPECT_TRUE(testsupport::runUntil([&] { return changes().size() >= 2; }, 30000))
        << "fewer than two changes while the keys were held";
    press("keyup", {"ctrl", "alt", "w"});
    // Further ticks may have added changes before the release took effect, so the number is taken
    // as it stands and compared with itself later, not with a fixed 2.
    const qsizetype whileHeld = changes().size();
    EXPECT_GE(whileHeld, 2);
    EXPECT_EQ(changes().count("FORCE"), whileHeld);
    EXPECT_TRUE(skyloom::frmSkyloom()->hotkeyHandler()->Enabled());
    // Two whole polls with the keys up: had the release been missed, each would have added a
    // change.
    ASSERT_TRUE(letTicksPass(2));
    EXPECT_EQ(changes().size(), whileHeld);
    EXPECT_FALSE(panelShown());
}

TEST_F(HotKeys, ControlWOrOptionWAloneDoNothingAndControlOptionCShowsThePanel) {
    // Monitors count from 1 here, so Papers[1] belongs to the one monitor. Both are static state,
    // which is why the test clears them at its end.
    M::MonitorCount = 1;
    M::Papers[1] = QStringLiteral("/pictures/Sea.jpg");
    for (const char* modifier : {"ctrl", "alt"}) {
        press("keydown", {modifier, "w"});
        ASSERT_TRUE(letTicksPass(2));
        press("keyup", {modifier, "w"});
    }
    EXPECT_TRUE(changes().isEmpty());
    press("keydown", {"ctrl", "alt", "c"});
    EXPECT_TRUE(testsupport::runUntil([] { return panelShown(); }, 30000));
    press("keyup", {"ctrl", "alt", "c"});
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(changes().isEmpty());
    // Filled as the status menu's entry fills it: one row for the one monitor.
    skyloom::CurrentWallpapersPanel* panel = skyloom::AdvMenu_CurrentWallpaper();
    EXPECT_EQ(panel->Height(), skyloom::CurrentWallpapersPanel::kRowHeight);
    EXPECT_EQ(panel->btnMon(1)->Text(), QStringLiteral("Sea.jpg"));
    EXPECT_EQ(panel->txtFull(1)->Text(), QStringLiteral("/pictures/Sea.jpg"));
    M::Papers[1].clear();
    M::MonitorCount = 0;
}

TEST(Skyloom6OnX, ShowsItsMainWindowWithTheVersionTitle) {
    if (!testsupport::xvfbInstalled() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup.sh installs them)";
    }
    QString error;
    const auto x = testsupport::XServer::startXvfb(&error);
    ASSERT_NE(x, nullptr) << error.toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x->display());
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    env.insert("SKYLOOM_SITE_BASE", "http://127.0.0.1:9"); // no version check leaves loopback
    // An inherited platform such as offscreen would keep the window off the X server, where
    // xdotool could not find it.
    env.remove("QT_QPA_PLATFORM");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(SKYLOOM_BIN_DIR "/Skyloom6"), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    QString version = QString::fromUtf8([] {
                          QFile f(QStringLiteral(SKYLOOM_BIN_DIR "/version.cfg"));
                          return f.open(QIODevice::ReadOnly) ? f.readLine() : QByteArray();
                      }())
                          .trimmed();
    // An unreadable version.cfg gives an empty string, which splits into a single empty part, so
    // the size check below stops the test before parts[1] is read.
    const QStringList parts = version.split('.');
    ASSERT_GE(parts.size(), 2);
    // xdotool takes the name as a regular expression, hence the anchors and the escaped dot: a
    // version of 6.5.3307 gives ^Skyloom v6\.5$, with the build number left out.
    const QString title = "^Skyloom v" + parts[0] + "\\." + parts[1] + "$";
    QProcess search;
    QProcessEnvironment searchEnv = QProcessEnvironment::systemEnvironment();
    searchEnv.insert("DISPLAY", x->display());
    search.setProcessEnvironment(searchEnv);
    bool found = false;
    // The window appears some time after the process has started, so the search is repeated up to
    // 100 times with a pause of 100 ms after each miss.
    for (int attempt = 0; attempt < 100 && !found; ++attempt) {
        search.start("xdotool", {"search", "--onlyvisible", "--name", title});
        search.waitForFinished(10000);
        found = search.exitCode() == 0 && !search.readAllStandardOutput().trimmed().isEmpty();
        if (!found) {
            QThread::msleep(100);
        }
    }
    EXPECT_TRUE(found) << "no visible window titled " << title.toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath("Documents/Skyloom/settings.cfg")));
    // Still running, or it crashed (or a sanitizer stopped it) on the way.
    testsupport::endRunningProgram(program, 5000);
}
