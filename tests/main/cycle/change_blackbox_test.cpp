// Black box: the built Skyloom6 under a private Xvfb, with a category of three pictures and
// "Change at startup" ticked without delay, changes the root window's picture through SLProc,
// and the change log grows by one entry.
#include "cyclefixture.h"
#include "tests/support/programs.h"
#include "tests/support/waits.h"
#include "tests/support/xserver.h"

#include <QProcess>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Starts the built program as a separate process on a private X server and judges it only from
// outside, by its log file and by what the X tools report about the root window. The test first
// lays out a home folder with one category, its pictures and edited settings, then captures the
// root window, starts the program and waits for the log. It ends the program before making its
// final checks. Without the program or Xvfb the test is skipped.
const QString kProgram = QStringLiteral(SKYLOOM_BIN_DIR "/Skyloom6");

// Returns whatever was printed, whether or not the tool succeeded. A tool that cannot start gives
// an empty result, so callers have to check for that.
QByteArray runTool(const QString& program, const QStringList& arguments, const QString& display) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    tool.waitForFinished(20000);
    return tool.readAllStandardOutput();
}

// A log that does not exist yet counts as 0 lines, which lets the test poll before the first
// entry. Only finished lines count, since newlines are counted.
int logLines(const QString& path) {
    QFile log(path);
    return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
}

TEST(ChangeBlackBox, StartUpChangeSetsTheRootWindowAndLogsOnce) {
    if (!QFile::exists(kProgram)) {
        GTEST_SKIP() << "needs Skyloom6";
    }
    if (!testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    // HOME/Documents/Skyloom is the data folder.
    cycletest::DataFolder home;
    const QString documents = home.outside(QStringLiteral("Documents"));
    QDir().mkpath(documents + QStringLiteral("/Skyloom/categories"));
    const auto data = [&](const QString& relative) -> QString {
        return documents + QStringLiteral("/Skyloom/") + relative;
    };
    QStringList entries;
    for (const char* name : {"one.png", "two.png", "three.png"}) {
        const QString path = home.outside(QStringLiteral("pictures/") + QLatin1String(name));
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        ASSERT_TRUE(picture.save(path, "PNG"));
        entries.append(path + QStringLiteral("{}{}{}{}{}{}{}{}{}{}{}{}{}{}"));
    }
    const auto writeLines = [](const QString& path, const QStringList& lines) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        for (const QString& line : lines) {
            file.write(line.toUtf8() + '\n');
        }
    };
    // An enabled category with its folder, photo service and tags fields empty, so its pictures
    // come from the list file written next.
    writeLines(data(QStringLiteral("categories/categories.lst")),
               QStringList{QStringLiteral("Red{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}")});
    writeLines(data(QStringLiteral("categories/cat_Red.lst")), entries);
    QFile defaults(QStringLiteral(SKYLOOM_BIN_DIR "/settings.cfg"));
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    QStringList settings = QString::fromUtf8(defaults.readAll()).split(u'\n');
    // Settings are found by their line position, so entries 0 and 12 are replaced in place and the
    // others keep their shipped values.
    settings[0] = QStringLiteral("True=ChangeOnStart");
    settings[12] = QStringLiteral("0=InitialChangeAfter");
    writeLines(data(QStringLiteral("settings.cfg")), settings.mid(0, 97));

    QString error;
    const auto x = testsupport::XServer::startXvfb(
        &error, {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")});
    ASSERT_NE(x, nullptr) << error.toStdString();
    // Taken before the program starts, as the picture to compare with at the end.
    const QByteArray before = runTool(QStringLiteral("xwd"), {"-root", "-silent"}, x->display());

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Home, documents and configuration all point into the temporary folder, so the program finds
    // the prepared data and leaves the user's own alone.
    env.insert(QStringLiteral("HOME"), home.documents());
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), documents);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.outside(QStringLiteral("config")));
    env.insert(QStringLiteral("DISPLAY"), x->display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    program.setProcessEnvironment(env);
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // Without delay the start-up change comes at once, not with the countdown's first tick a
    // minute in.
    const auto lines = [&] {
        return logLines(data(QStringLiteral("wallpaper.log")));
    };
    // Not fatal, so that a timeout still reaches the code that ends the program.
    EXPECT_TRUE(testsupport::waitFor([&] { return lines() >= 4; }, 30000));
    // A second pass, were one wrongly started, would log too.
    EXPECT_FALSE(testsupport::waitFor([&] { return lines() > 4; }, 1500));
    const QByteArray after = runTool(QStringLiteral("xwd"), {"-root", "-silent"}, x->display());
    const QByteArray rootPixmap =
        runTool(QStringLiteral("xprop"), {"-root", "_XROOTPMAP_ID"}, x->display());

    // Still running, or it crashed (or a sanitizer stopped it) on the way.
    testsupport::endRunningProgram(program);

    // Counted once more after the program has ended, so that lines written late are noticed too.
    EXPECT_EQ(lines(), 4) << "wallpaper.log should hold one entry of four lines";
    EXPECT_TRUE(rootPixmap.contains("pixmap id")) << rootPixmap.constData();
    // An empty capture would also differ from the first one, so the comparison below means
    // something only if this holds.
    EXPECT_FALSE(after.isEmpty());
    EXPECT_NE(before, after) << "the root window's picture did not change";
}

} // namespace
