// Black box: the built Skyloom6 under a private plain Xvfb, where there is no system tray,
// starts, shows its main window and keeps running.
#include "tests/support/xserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(SKYLOOM_BIN_DIR "/Skyloom6");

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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x->display());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home.filePath(QStringLiteral("Documents")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("SKYLOOM_SITE_BASE"), QStringLiteral("http://127.0.0.1:9"));
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    program.setProcessEnvironment(env);
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted(10000));

    bool shown = false;
    const QDeadlineTimer deadline(20000);
    while (!shown && !deadline.hasExpired() && program.state() == QProcess::Running) {
        shown = windowShown(x->display());
        if (!shown) {
            QThread::msleep(100);
        }
    }
    EXPECT_TRUE(shown) << "the main window did not appear";
    EXPECT_FALSE(program.waitForFinished(2000)) << "Skyloom6 ended by itself:\n"
                                                << program.readAllStandardError().toStdString();
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
}

} // namespace
