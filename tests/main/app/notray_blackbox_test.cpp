// Black box: the built Skyloom6 under a private plain Xvfb, where there is no system tray,
// starts, shows its main window and keeps running.
#include "platform/system/instancechannel.h"
#include "tests/support/instance.h"
#include "tests/support/waits.h"
#include "tests/support/xserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Runs the built program as a real process on a private X server without a tray and judges it from
// outside, by its window, its process state and its listening socket. Each test first lays out a
// data folder under a temporary home, then starts the server, then the program with an environment
// that points at both; the files must be there before the start, as the program reads them on its
// way up. windowShown is the shared probe, polled through waitFor because start-up takes an
// unknown time. Both tests end the program with terminate, and with kill if that is not enough.
const QString kProgram = QStringLiteral(SKYLOOM_BIN_DIR "/Skyloom6");

// A hidden window does not count, because of --onlyvisible, and the pattern stops after the v so
// that any version matches. xdotool exits with a non-zero code when nothing matches; a timeout or
// a crash of the tool is also reported as not shown.
bool windowShown(const QString& display) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QStringLiteral("^Skyloom v")});
    return tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

TEST(NoTrayBlackBox, StartsAndRunsWithoutASystemTray) {
    if (!QFile::exists(kProgram)) {
        GTEST_SKIP() << "needs Skyloom6";
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
        !testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "xdotool and Xvfb are needed (scripts/setup.sh installs them)";
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString data = home.filePath(QStringLiteral("Documents/Skyloom/"));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("categories")));
    QFile log(data + QStringLiteral("wallpaper.log"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("/p/a.jpg\na.jpg\n1\n2026-01-01 10:00:00\n");
    log.close();
    QFile categories(data + QStringLiteral("categories/categories.lst"));
    ASSERT_TRUE(categories.open(QIODevice::WriteOnly));
    categories.write("Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n");
    categories.close();

    QString error;
    const auto x = testsupport::XServer::startXvfb(
        &error, {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")});
    ASSERT_NE(x, nullptr) << error.toStdString();

    QProcess program;
    program.setProcessEnvironment(testsupport::homeEnvironment(x->display(), home.path()));
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // The wait also ends when the program dies, so a crash does not cost the full 20 seconds. The
    // state is therefore checked again afterwards: without that, a dead program would count as a
    // shown window.
    const bool shown =
        testsupport::waitFor(
            [&] { return program.state() != QProcess::Running || windowShown(x->display()); },
            20000) &&
        program.state() == QProcess::Running;
    EXPECT_TRUE(shown) << "the main window did not appear";
    // A timeout is the wanted result here: the program gets two more seconds in which it could end
    // by itself, and must not.
    EXPECT_FALSE(program.waitForFinished(2000)) << "Skyloom6 ended by itself:\n"
                                                << program.readAllStandardError().toStdString();
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
}

// Without a tray a hidden main window comes back by starting the program again: the second start
// shows the first one's window and ends, and one process keeps running.
TEST(NoTrayBlackBox, ASecondStartShowsTheRunningOnesWindowAndEnds) {
    if (!QFile::exists(kProgram)) {
        GTEST_SKIP() << "needs Skyloom6";
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
        !testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "xdotool and Xvfb are needed (scripts/setup.sh installs them)";
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString data = home.filePath(QStringLiteral("Documents/Skyloom/"));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("categories")));
    QFile categories(data + QStringLiteral("categories/categories.lst"));
    ASSERT_TRUE(categories.open(QIODevice::WriteOnly));
    categories.write("Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n");
    categories.close();
    // Started hidden, as after the close box.
    QFile defaults(QStringLiteral(SKYLOOM_BIN_DIR "/settings.cfg"));
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    QByteArray settings = defaults.readAll();
    // The replacement works on the exact text of the shipped settings. If that line were missing
    // nothing would change, the first start would show its window, and the check for a hidden
    // window below would fail.
    settings.replace("False=StartMin", "True=StartMin");
    QFile written(data + QStringLiteral("settings.cfg"));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(settings);
    written.close();
    // What an older program left in the data folder and the runtime folder does not stop it.
    for (const QString& stale : {QString(data + QStringLiteral(".skyloom6.lock")),
                                 home.filePath(QStringLiteral("skyloom6-0123.socket"))}) {
        QFile file(stale);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("999999\n");
    }

    QString error;
    const auto x = testsupport::XServer::startXvfb(
        &error, {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")});
    ASSERT_NE(x, nullptr) << error.toStdString();
    QProcessEnvironment env = testsupport::homeEnvironment(x->display(), home.path());
    // The runtime folder is the temporary home itself, where the stale socket file was just
    // written, so the first start meets it.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(kProgram, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // Up and listening, its window hidden.
    // Where it listens once its lock file records it.
    const auto socketName = [&] {
        // Worked out afresh at each poll, since the answer can change while the first program is
        // starting.
        return fw::InstanceChannel::instanceSocket(QStringLiteral("skyloom6"),
                                                   fw::Path::fromCarried(data));
    };
    const auto listening = [&] {
        return testsupport::listenerPid(socketName()) > 0;
    };
    // The wait ends on listening or on the end of the process, and the second call to listening
    // tells the two apart.
    EXPECT_TRUE(testsupport::waitFor(
                    [&] { return listening() || first.state() != QProcess::Running; }, 20000) &&
                listening());
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
    QThread::msleep(1500); // the start-up has run to its end
    // This must hold before the second start, or a visible window afterwards would prove nothing.
    EXPECT_FALSE(windowShown(x->display())) << "started hidden, yet shown";

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(kProgram, {});
    ASSERT_TRUE(second.waitForStarted(10000));
    // The second process has to end by itself and with code 0: handing over to the running one
    // counts as success, not as an error.
    EXPECT_TRUE(second.waitForFinished(20000)) << "the second start keeps running";
    EXPECT_EQ(second.exitCode(), 0);

    const bool shown = testsupport::waitFor([&] { return windowShown(x->display()); }, 20000);
    EXPECT_TRUE(shown) << "the first one's window did not come back";
    // Together with the end of the second process this shows that the window found belongs to the
    // first one.
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished(5000);
    }
}

} // namespace
