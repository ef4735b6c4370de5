// Black box: the program, on an X server with a window manager and a tray host, while a request
// to a web service that holds its reply, a modal window or a pre-processing run waits, ended by
// the window's close button (pressed from inside, or clicked with the X server's pointer), its
// close box, the status menu's Quit or Options, Quit from the open menu. Every way ends with exit
// 0, no sanitizer report, and the stored files as they were.
#include "tests/support/desktopfixture.h"
#include "tests/support/files.h"
#include "tests/support/measuredrun.h"
#include "tests/support/waits.h"
#include "tests/support/xserver.h"
#include "tests/support/xwindows.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>

namespace {

const QString kScenario = QStringLiteral(SKYLOOM_BIN_DIR "/waitscenario");
constexpr int kPictures = 40;

// Every file below folder with a digest of its bytes.
std::map<QString, QByteArray> snapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files[QDir(folder).relativeFilePath(path)] =
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    }
    return files;
}

using testsupport::writeFile;

// A user's home with one category "Sky" of source pictures.
void prepareHome(const QString& home) {
    const QString data = home + QStringLiteral("/Documents/Skyloom/");
    writeFile(data + QStringLiteral("categories/categories.lst"),
              "Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n");
    QByteArray list;
    for (int k = 0; k < kPictures; ++k) {
        const QString path = home + QStringLiteral("/pictures/p%1.jpg").arg(k);
        QDir().mkpath(home + QStringLiteral("/pictures"));
        QImage picture(900, 700, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(k * 9 % 360, 200, 200));
        ASSERT_TRUE(picture.save(path, "JPG"));
        list += path.toUtf8() + "{}0{}0\n";
    }
    writeFile(data + QStringLiteral("categories/cat_Sky.lst"), list);
    writeFile(data + QStringLiteral("wallpaper.log"), "/p/a.jpg\na.jpg\n1\n2026-01-01 10:00:00\n");
    QDir().mkpath(home + QStringLiteral("/export"));
}

struct Row {
    const char* work;
    const char* end;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.work << " ended by " << row.end;
}

using testsupport::DesktopFixture;

class WaitsBlackBox : public DesktopFixture, public ::testing::WithParamInterface<Row> {};

TEST_P(WaitsBlackBox, EndsWithExitZeroAndTheFilesAsTheyWere) {
    if (!QFile::exists(kScenario)) {
        GTEST_SKIP() << "needs waitscenario";
    }
    if (session_ == nullptr) {
        GTEST_SKIP() << "needs Xvfb, openbox and tint2: " << skipReason_.toStdString();
    }
    const Row row = GetParam();
    if (QString::fromLatin1(row.end) == QStringLiteral("realclick") &&
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        GTEST_SKIP() << "needs xdotool";
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    prepareHome(home.path());
    const QString data = home.filePath(QStringLiteral("Documents/Skyloom"));
    const auto pictures = snapshot(home.filePath(QStringLiteral("pictures")));
    const auto categories = snapshot(data + QStringLiteral("/categories"));

    QProcessEnvironment env = testsupport::homeEnvironment(x_->display(), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    const testsupport::MeasuredRun run = testsupport::runMeasured(
        kScenario, {QString::fromLatin1(row.work), QString::fromLatin1(row.end)}, env, 120000);
    ASSERT_TRUE(run.started);
    const QString log = QString::fromLocal8Bit(run.standardError);
    ASSERT_TRUE(run.ended) << "still running:\n" << log.toStdString();
    EXPECT_EQ(run.exitCode, 0) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Sanitizer")) ||
                 log.contains(QStringLiteral("runtime error")))
        << log.toStdString();
    // A wait that ended ends its loop: nothing spins until the request's 80 s of silence. The
    // whole run (start-up, the work, the end) takes seconds of the processor, and the program
    // ends soon after the click that ends it, as the held request is given up soon after the
    // click that closes its window.
    std::cout << "  processor " << run.cpuMs << " ms, wall " << run.wallMs << " ms\n";
    EXPECT_LT(run.cpuMs, 30000) << log.toStdString();
    EXPECT_LT(run.wallMs, 60000) << log.toStdString();
    static const QRegularExpression after(QStringLiteral("(ended|given up) (\\d+) ms after"));
    for (auto it = after.globalMatch(log); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        std::cout << "  " << m.captured(0).toStdString() << " the click\n";
        EXPECT_LT(m.captured(2).toInt(), 5000) << log.toStdString();
    }

    // The window's Close button works while the rest of the window takes no input: clicked
    // during the wait, it closes the window and gives the request up as the close box does.
    const QString end = QString::fromLatin1(row.end);
    if ((end == QStringLiteral("closebutton") || end == QStringLiteral("realclick")) &&
        QString::fromLatin1(row.work) != QStringLiteral("submission")) {
        static const QRegularExpression closed(
            QStringLiteral("(closed|given up) (\\d+) ms after the click"));
        int seen = 0;
        for (auto it = closed.globalMatch(log); it.hasNext(); ++seen) {
            EXPECT_LT(it.next().captured(2).toInt(), 1000) << log.toStdString();
        }
        EXPECT_EQ(seen, 2) << "the window did not close, or kept its request:\n"
                           << log.toStdString();
    }
    // No download that a close ended puts its profile into the library.
    const auto library = snapshot(data + QStringLiteral("/FXLibrary"));
    EXPECT_TRUE(library.empty()) << (library.empty() ? "" : library.begin()->first.toStdString());
    EXPECT_EQ(snapshot(data + QStringLiteral("/categories")), categories);
    EXPECT_EQ(snapshot(home.filePath(QStringLiteral("pictures"))), pictures);
    // The settings were written on the way out.
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/settings.cfg")));
    if (QString::fromLatin1(row.work) == QStringLiteral("preprocess")) {
        // The run stopped between pictures: some were exported, not all.
        const auto exported = snapshot(home.filePath(QStringLiteral("export")));
        EXPECT_LT(int(exported.size()), kPictures) << log.toStdString();
    }
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return std::string(info.param.work) + "_" + info.param.end;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WaitsBlackBox,
    ::testing::Values(Row{"listing", "closebutton"}, Row{"listing", "realclick"},
                      Row{"listing", "closebox"}, Row{"listing", "statusquit"},
                      Row{"listing", "menuquit"}, Row{"preview", "closebutton"},
                      Row{"preview", "closebox"}, Row{"preview", "statusquit"},
                      Row{"preview", "menuquit"}, Row{"download", "closebutton"},
                      Row{"download", "closebox"}, Row{"download", "statusquit"},
                      Row{"download", "menuquit"}, Row{"submission", "closebutton"},
                      Row{"submission", "closebox"}, Row{"submission", "statusquit"},
                      Row{"preprocess", "statusquit"}),
    rowName);

} // namespace

namespace {

// The program's popup menu on the display: a top-level window named "Skyloom" (the main
// window's title reads "Skyloom v..."), as left, top, width and height.
std::optional<QRect> popupMenu(const QString& display) {
    QProcess tool;
    tool.start(QStringLiteral("xwininfo"), {QStringLiteral("-display"), display,
                                            QStringLiteral("-root"), QStringLiteral("-children")});
    tool.waitForFinished(20000);
    const QString listing = QString::fromLocal8Bit(tool.readAllStandardOutput());
    static const QRegularExpression line(
        QStringLiteral(R"re("Skyloom": \([^)]*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+))re"));
    const QRegularExpressionMatch m = line.match(listing);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    return QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(),
                 m.captured(2).toInt());
}

} // namespace

// Options, then Quit, with the mouse on a real X server: the menu's own handler runs the quit.
TEST_F(DesktopFixture, OptionsQuitChosenFromTheOpenMenuEndsWithZeroAndSavesSettingsAndLog) {
    const QString program = QStringLiteral(SKYLOOM_BIN_DIR "/Skyloom6");
    if (!QFile::exists(program) ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty()) {
        GTEST_SKIP() << "needs Skyloom6, xdotool and xwininfo";
    }
    if (session_ == nullptr) {
        GTEST_SKIP() << "needs Xvfb, openbox and tint2: " << skipReason_.toStdString();
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    prepareHome(home.path());
    const QString data = home.filePath(QStringLiteral("Documents/Skyloom/"));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    QProcess skyloom;
    QProcessEnvironment env = testsupport::homeEnvironment(x_->display(), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    skyloom.setProcessEnvironment(env);
    skyloom.start(program, {});
    ASSERT_TRUE(skyloom.waitForStarted(10000));
    QString window;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            window = testsupport::xdotoolOutput(
                         x_->display(), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--name"), QStringLiteral("^Skyloom v")})
                         .section(u'\n', 0, 0);
            return !window.isEmpty();
        },
        20000, 200))
        << "the main window did not appear";
    // "Options" is the menu bar's first title; until the start-up has run its course a click
    // may open nothing, so it is clicked again until the menu shows.
    std::optional<QRect> menu;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            testsupport::xdotoolOutput(x_->display(),
                                       {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                        window, QStringLiteral("25"), QStringLiteral("10"),
                                        QStringLiteral("click"), QStringLiteral("1")});
            return testsupport::waitFor(
                [&] {
                    menu = popupMenu(x_->display());
                    return menu.has_value();
                },
                1000);
        },
        20000, 0))
        << "the Options menu did not open";
    // Quit is its last item: the pointer moves onto it before the button goes down.
    const QPoint quit(menu->left() + 30, menu->bottom() - 10);
    testsupport::xdotoolOutput(x_->display(), {QStringLiteral("mousemove"),
                                               QString::number(quit.x()), QString::number(quit.y()),
                                               QStringLiteral("click"), QStringLiteral("1")});

    const bool ended = skyloom.waitForFinished(30000);
    if (!ended) {
        skyloom.kill();
        skyloom.waitForFinished(5000);
    }
    const std::string log = skyloom.readAllStandardError().toStdString();
    ASSERT_TRUE(ended) << "Skyloom6 kept running:\n" << log;
    EXPECT_EQ(skyloom.exitStatus(), QProcess::NormalExit) << log;
    EXPECT_EQ(skyloom.exitCode(), 0) << log;
    // Both written on the way out, the log with the entry it was started with.
    EXPECT_GE(QFileInfo(data + QStringLiteral("settings.cfg")).lastModified(), before);
    EXPECT_GE(QFileInfo(data + QStringLiteral("wallpaper.log")).lastModified(), before);
    QFile written(data + QStringLiteral("wallpaper.log"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("/p/a.jpg"));
}
