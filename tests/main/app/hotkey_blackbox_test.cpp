// Black box: the built Skyloom6 under a private Xvfb, with one category and settings that make
// no change at start-up, changes the desktop when Control+Option+W is held across a tick of its
// hot-key timer and released, and once for a tap between two ticks; Control+W does nothing.
#include "tests/support/colours.h"
#include "tests/support/programs.h"
#include "tests/support/waits.h"
#include "tests/support/xserver.h"
#include "tests/support/xwindows.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

const QString kProgram = QStringLiteral(SKYLOOM_BIN_DIR "/Skyloom6");
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Outside the main window, which the window manager-less server puts in the middle.
const QPoint kProbe(8, 8);
constexpr int kTolerance = 8;

using testsupport::xdotool;

using testsupport::rootWindow;

QRgb probe(const QString& display) {
    const QImage root = rootWindow(display);
    return root.isNull() ? 0 : root.pixel(kProbe) & RGB_MASK;
}

int logLines(const QString& path) {
    QFile log(path);
    return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
}

void writeLines(const QString& path, const QStringList& lines) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    for (const QString& line : lines) {
        file.write(line.toUtf8() + '\n');
    }
}

using testsupport::waitFor;

class HotKeyBlackBox : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(kProgram)) {
            GTEST_SKIP() << "needs Skyloom6";
        }
        for (const char* tool : {"xdotool", "xwd", "convert"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                GTEST_SKIP() << tool << " is needed (scripts/setup.sh installs it)";
            }
        }
        if (!testsupport::xvfbInstalled()) {
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
        }
        ASSERT_TRUE(home.isValid());
        makeDataFolder();
        QString error;
        x = testsupport::XServer::startXvfb(&error,
                                            {QStringLiteral("-screen"), QStringLiteral("0"),
                                             QString::number(kWidth) + QLatin1Char('x') +
                                                 QString::number(kHeight) + QStringLiteral("x24")});
        ASSERT_NE(x, nullptr) << error.toStdString();
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            // Still running, or it crashed (or a sanitizer stopped it) on the way.
            testsupport::endRunningProgram(program);
        }
        x.reset();
    }

    QString data(const QString& relative) const {
        return home.filePath(QStringLiteral("Documents/Skyloom/") + relative);
    }

    // One enabled category "Sky" of three full-screen pictures, none of them black, and the
    // default settings with neither a change at start-up nor a periodic change.
    void makeDataFolder() {
        ASSERT_TRUE(QDir().mkpath(data(QStringLiteral("categories"))));
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("pictures"))));
        QStringList entries;
        const std::pair<const char*, QColor> pictures[] = {{"red.png", QColor(220, 30, 30)},
                                                           {"green.png", QColor(30, 200, 60)},
                                                           {"blue.png", QColor(40, 60, 230)}};
        for (const auto& [name, colour] : pictures) {
            const QString path = home.filePath(QStringLiteral("pictures/") + QLatin1String(name));
            QImage picture(kWidth, kHeight, QImage::Format_RGB32);
            picture.fill(colour);
            ASSERT_TRUE(picture.save(path, "PNG"));
            entries.append(path + QStringLiteral("{}{}{}{}{}{}{}{}{}{}{}{}{}{}"));
            colours.append(colour.rgb() & RGB_MASK);
        }
        writeLines(data(QStringLiteral("categories/categories.lst")),
                   {QStringLiteral("Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}")});
        writeLines(data(QStringLiteral("categories/cat_Sky.lst")), entries);

        QFile defaults(QStringLiteral(SKYLOOM_BIN_DIR "/settings.cfg"));
        ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
        QStringList settings = QString::fromUtf8(defaults.readAll()).split(u'\n');
        ASSERT_GE(settings.size(), 97);
        settings[0] = QStringLiteral("False=ChangeOnStart");
        settings[2] = QStringLiteral("False=ChangeEvery");
        writeLines(data(QStringLiteral("settings.cfg")), settings.mid(0, 97));
    }

    // Starts Skyloom6 and waits until its main window is on the screen.
    void startProgram() {
        program.setProcessEnvironment(testsupport::homeEnvironment(x->display(), home.path()));
        program.start(kProgram, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        const bool shown = waitFor(
            [this] {
                return xdotool(x->display(),
                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--name"), QStringLiteral("^Skyloom v")});
            },
            20000);
        ASSERT_TRUE(shown) << "the main window did not appear";
    }

    // Holds the keys down for holdMs and lets them go.
    void hold(const QStringList& keys, int holdMs) {
        ASSERT_TRUE(xdotool(x->display(), QStringList{QStringLiteral("keydown")} + keys));
        QThread::msleep(holdMs);
        ASSERT_TRUE(xdotool(x->display(), QStringList{QStringLiteral("keyup")} + keys));
    }

    // Whether a pixel shows one of the pictures (the processor stores JPEG, so near enough).
    bool isPicture(QRgb pixel) const {
        return std::any_of(colours.begin(), colours.end(), [pixel](QRgb colour) {
            return testsupport::nearColour(QColor(pixel), QColor(colour), kTolerance);
        });
    }

    QTemporaryDir home;
    std::unique_ptr<testsupport::XServer> x;
    QProcess program;
    QList<QRgb> colours;
};

TEST_F(HotKeyBlackBox, ControlOptionWChangesTheDesktopAndControlWAloneDoesNothing) {
    startProgram();
    const QString log = data(QStringLiteral("wallpaper.log"));
    const QRgb before = probe(x->display());
    ASSERT_FALSE(isPicture(before));

    // Held across two ticks of the 0.5 s timer, then three more ticks with the keys up.
    hold({QStringLiteral("ctrl"), QStringLiteral("w")}, 1100);
    EXPECT_FALSE(waitFor([&] { return logLines(log) > 0; }, 1500))
        << "Control+W alone changed the desktop";
    EXPECT_EQ(probe(x->display()), before);

    // Held across one tick of the timer (the handler fires on every tick the keys are down).
    hold({QStringLiteral("ctrl"), QStringLiteral("alt"), QStringLiteral("w")}, 700);
    EXPECT_TRUE(waitFor([&] { return logLines(log) >= 4; }, 30000))
        << "no change-log entry after Control+Option+W";
    EXPECT_TRUE(waitFor([&] { return isPicture(probe(x->display())); }, 10000))
        << "the root window does not show a picture of the category";
}

TEST_F(HotKeyBlackBox, ATapBetweenTwoTicksChangesTheDesktopOnce) {
    startProgram();
    const QString log = data(QStringLiteral("wallpaper.log"));
    // A tap of a few milliseconds, far shorter than the 0.5 s between two ticks.
    ASSERT_TRUE(xdotool(x->display(), {QStringLiteral("key"), QStringLiteral("ctrl+alt+w")}));
    EXPECT_TRUE(waitFor([&] { return logLines(log) >= 4; }, 30000))
        << "no change-log entry after a tap of Control+Option+W";
    EXPECT_TRUE(waitFor([&] { return isPicture(probe(x->display())); }, 10000))
        << "the root window does not show a picture of the category";
    // One entry of four lines, and no second one later.
    EXPECT_FALSE(waitFor([&] { return logLines(log) > 4; }, 3000));
}

} // namespace
