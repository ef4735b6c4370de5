// Black box: the built Skyloom6 on a private Xvfb with openbox and tint2. The category list is
// replaced by a FIFO while the program runs, and the main window's "Disable" is clicked: the
// store's failure is told in one box, the FIFO stays as it is and the program runs on.
#include "platform/instancechannel.h"
#include "tests/support/desktopprogram.h"
#include "tests/support/waits.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString xdotool(const QString& display, const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(20000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

// The first visible window whose whole name matches; empty when none.
QString visibleWindow(const QString& display, const QString& name) {
    return xdotool(display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), name})
        .section(u'\n', 0, 0);
}

bool answers(const QString& socketPath) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(500)) {
        return false;
    }
    socket.write("show\n");
    socket.waitForBytesWritten(500);
    return socket.waitForReadyRead(2000) && socket.readLine() == "shown\n";
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(BarrierBlackBox, AStoreFailureInTheMainWindowsToggleIsToldOnceAndTheProgramRunsOn) {
    if (const QString missing = testsupport::DesktopProgram::missing(); !missing.isEmpty()) {
        GTEST_SKIP() << missing.toStdString();
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        GTEST_SKIP() << "needs xdotool";
    }
    testsupport::DesktopProgram run;
    const QString data = run.home.filePath(QStringLiteral("Documents/Skyloom"));
    const QString list = data + QStringLiteral("/categories/categories.lst");
    writeFile(list, "Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n");
    QFile defaults(QStringLiteral(SKYLOOM_BIN_DIR "/settings.cfg"));
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    writeFile(data + QStringLiteral("/settings.cfg"), defaults.readAll());

    QString error;
    ASSERT_TRUE(run.start({1024, 768}, &error)) << error.toStdString();
    const QString display = run.display();
    const auto socket = [&] {
        return fw::InstanceChannel::instanceSocket(QStringLiteral("skyloom6"), data);
    };
    ASSERT_TRUE(testsupport::waitFor([&] { return answers(socket()); }, 20000, 50));
    QString window;
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return !(window = visibleWindow(display, QStringLiteral("^Skyloom v"))).isEmpty(); },
        20000, 200));

    QFile::remove(list);
    ASSERT_EQ(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    // The Categories tab, then "Disable" beside the selected category (the start selects the
    // first); clicked again until the box shows, as a click during the start-up may go nowhere.
    QString box;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            xdotool(display, {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                              QStringLiteral("102"), QStringLiteral("36"), QStringLiteral("click"),
                              QStringLiteral("1")});
            xdotool(display, {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                              QStringLiteral("137"), QStringLiteral("345"), QStringLiteral("click"),
                              QStringLiteral("1")});
            return testsupport::waitFor(
                [&] {
                    return !(box = visibleWindow(display, QStringLiteral("^Skyloom$"))).isEmpty();
                },
                1000);
        },
        20000, 0))
        << "no box told the failure";
    xdotool(display,
            {QStringLiteral("key"), QStringLiteral("--window"), box, QStringLiteral("Return")});

    // It runs on, with no second box, and the FIFO is left as it was.
    EXPECT_TRUE(testsupport::waitFor([&] { return answers(socket()); }, 20000, 50));
    EXPECT_TRUE(testsupport::waitFor(
        [&] { return visibleWindow(display, QStringLiteral("^Skyloom$")).isEmpty(); }, 5000));
    EXPECT_EQ(run.process.state(), QProcess::Running);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(list).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    run.stop();
    EXPECT_EQ(run.process.exitCode(), 0) << run.process.readAllStandardError().toStdString();
}

} // namespace
