// Black box: the built Skyloom6 on a private Xvfb with openbox and tint2. The category list is
// replaced by a FIFO while the program runs, and a toggle is clicked (the main window's
// "Disable", the floating Categories panel's button): the store's failure is told in one box,
// the FIFO stays as it is and the program runs on.
#include "platform/system/instancechannel.h"
#include "tests/support/desktopprogram.h"
#include "tests/support/files.h"
#include "tests/support/instance.h"
#include "tests/support/waits.h"
#include "tests/support/xwindows.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>

namespace {

// The first visible window whose whole name matches; empty when none.
QString visibleWindow(const QString& display, const QString& name) {
    return testsupport::xdotoolOutput(display,
                                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--name"), name})
        .section(u'\n', 0, 0);
}

// Clicks at x, y inside the window.
void clickIn(const QString& display, const QString& window, int x, int y) {
    testsupport::xdotoolOutput(display, {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                         window, QString::number(x), QString::number(y),
                                         QStringLiteral("click"), QStringLiteral("1")});
}

// The tray menu's "Enable/Disable Categories" (its fourth entry): the floating Categories panel.
QString openCategoriesPanel(const QString& display) {
    std::optional<testsupport::XWindow> icon;
    testsupport::waitFor(
        [&] {
            for (const testsupport::XWindow& w : testsupport::programWindows(display)) {
                if (w.geometry.width() <= 64 && w.geometry.height() <= 64) {
                    icon = w;
                    return true;
                }
            }
            return false;
        },
        10000);
    if (!icon) {
        return {};
    }
    QString panel;
    testsupport::waitFor(
        [&] {
            QSet<QString> before;
            for (const testsupport::XWindow& w : testsupport::programWindows(display)) {
                before.insert(w.id);
            }
            testsupport::xdotoolOutput(display,
                                       {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                        icon->id, QStringLiteral("5"), QStringLiteral("5"),
                                        QStringLiteral("click"), QStringLiteral("3")});
            // The menu is up once the program shows a window it did not show before.
            const bool menu = testsupport::waitFor(
                [&] {
                    for (const testsupport::XWindow& w : testsupport::programWindows(display)) {
                        if (!before.contains(w.id)) {
                            return true;
                        }
                    }
                    return false;
                },
                2000);
            if (!menu) {
                return false;
            }
            testsupport::xdotoolOutput(display, {QStringLiteral("key"), QStringLiteral("Down"),
                                                 QStringLiteral("Down"), QStringLiteral("Down"),
                                                 QStringLiteral("Down"), QStringLiteral("Return")});
            return testsupport::waitFor(
                [&] {
                    return !(panel = visibleWindow(display, QStringLiteral("^Categories$")))
                                .isEmpty();
                },
                2000);
        },
        20000, 0);
    return panel;
}

struct Row {
    const char* name;
    // Clicks the toggle of the category "Sky" once, opening what it needs first.
    std::function<void(const QString& display, const QString& mainWindow)> toggle;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class BarrierBlackBox : public ::testing::TestWithParam<Row> {};

TEST_P(BarrierBlackBox, AStoreFailureInAHandlerIsToldOnceAndTheProgramRunsOn) {
    if (const QString missing = testsupport::DesktopProgram::missing(); !missing.isEmpty()) {
        GTEST_SKIP() << missing.toStdString();
    }
    testsupport::DesktopProgram run;
    const QString data = run.home.filePath(QStringLiteral("Documents/Skyloom"));
    const QString list = data + QStringLiteral("/categories/categories.lst");
    testsupport::writeFile(list, "Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n");
    QFile defaults(QStringLiteral(SKYLOOM_BIN_DIR "/settings.cfg"));
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    testsupport::writeFile(data + QStringLiteral("/settings.cfg"), defaults.readAll());

    QString error;
    ASSERT_TRUE(run.start({1024, 768}, &error)) << error.toStdString();
    const QString display = run.display();
    const auto socket = [&] {
        return fw::InstanceChannel::instanceSocket(QStringLiteral("skyloom6"),
                                                   fw::Path::fromCarried(data));
    };
    ASSERT_TRUE(testsupport::waitFor([&] { return testsupport::programAnswers(socket(), 2000); },
                                     20000, 50));
    QString window;
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return !(window = visibleWindow(display, QStringLiteral("^Skyloom v"))).isEmpty(); },
        20000, 200));

    QFile::remove(list);
    ASSERT_EQ(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    // Clicked again until the box shows, as a click while a window is still being placed may
    // go nowhere.
    QString box;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            GetParam().toggle(display, window);
            return testsupport::waitFor(
                [&] {
                    return !(box = visibleWindow(display, QStringLiteral("^Skyloom$"))).isEmpty();
                },
                1000);
        },
        30000, 0))
        << "no box told the failure";
    testsupport::xdotoolOutput(display, {QStringLiteral("key"), QStringLiteral("--window"), box,
                                         QStringLiteral("Return")});

    // It runs on, with no second box, and the FIFO is left as it was.
    EXPECT_TRUE(testsupport::waitFor([&] { return testsupport::programAnswers(socket(), 2000); },
                                     20000, 50));
    EXPECT_TRUE(testsupport::waitFor(
        [&] { return visibleWindow(display, QStringLiteral("^Skyloom$")).isEmpty(); }, 5000));
    EXPECT_EQ(run.process.state(), QProcess::Running);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(list).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    run.stop();
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0) << run.process.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, BarrierBlackBox,
    ::testing::Values(
        // The Categories tab, then "Disable" beside the category the start selected.
        Row{"mainWindowToggle",
            [](const QString& display, const QString& main) {
                clickIn(display, main, 102, 36);
                clickIn(display, main, 137, 345);
            }},
        // The tray menu's panel: its one row, then its button.
        Row{"floatingPanelButton",
            [](const QString& display, const QString&) {
                QString panel = visibleWindow(display, QStringLiteral("^Categories$"));
                if (panel.isEmpty()) {
                    panel = openCategoriesPanel(display);
                }
                clickIn(display, panel, 20, 8);
                clickIn(display, panel, 224, 247);
            }}),
    [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

} // namespace
