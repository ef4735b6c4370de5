// Black box: the built Skyloom6 on a private Xvfb with a window manager (openbox) and a tray host
// (tint2), as a user meets it: the main window inside the work area of a small screen with every
// button in reach, the preview on the screen beside it, the status menu on a right click of the
// tray icon, and a dialog that is a dialog to the window manager and that has a task-bar entry
// of its own once its opener has gone.
#include "tests/support/desktopprogram.h"
#include "tests/support/waits.h"
#include "tests/support/xserver.h"
#include "tests/support/xwindows.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <iostream>
#include <optional>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using testsupport::programWindows;
using testsupport::propertyNumbers;
using testsupport::runXTool;
using testsupport::windowNamed;
using testsupport::windowProperty;
using testsupport::XWindow;

void writeLines(const QString& path, const QStringList& lines) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    for (const QString& line : lines) {
        file.write(line.toUtf8() + '\n');
    }
}

class DesktopBlackBox : public ::testing::TestWithParam<QSize> {
protected:
    void SetUp() override {
        if (const QString missing = testsupport::DesktopProgram::missing(); !missing.isEmpty()) {
            GTEST_SKIP() << missing.toStdString();
        }
        ASSERT_TRUE(run.home.isValid());
        makeDataFolder();
        QString error;
        ASSERT_TRUE(run.start(GetParam(), &error)) << error.toStdString();
        x = run.x.get();
        ASSERT_TRUE(testsupport::waitFor([this] { return mainWindow().has_value(); }, 20000))
            << "the main window did not appear";
    }

    void TearDown() override {
        // What the screen showed when the test failed, for whoever reads the failure.
        if (HasFailure() && x) {
            const QString shot =
                QDir::temp().filePath(QStringLiteral("desktop-blackbox-%1.png").arg(::getpid()));
            if (testsupport::rootWindow(x->display()).save(shot)) {
                std::cerr << "the screen: " << shot.toStdString() << "\n";
            }
        }
        run.stop();
    }

    QString data(const QString& relative) const {
        return run.home.filePath(QStringLiteral("Documents/Skyloom/") + relative);
    }

    // One category of one picture and the shipped settings (no change at start-up, none
    // periodic), so that no question greets the start.
    void makeDataFolder() {
        ASSERT_TRUE(QDir().mkpath(data(QStringLiteral("categories"))));
        const QString picture = run.home.filePath(QStringLiteral("sky.png"));
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(40, 60, 230));
        ASSERT_TRUE(image.save(picture, "PNG"));
        writeLines(data(QStringLiteral("categories/categories.lst")),
                   {QStringLiteral("Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}")});
        writeLines(data(QStringLiteral("categories/cat_Sky.lst")),
                   {picture + QStringLiteral("{}{}{}{}{}{}{}{}{}{}{}{}{}{}")});
    }

    std::optional<XWindow> mainWindow() const {
        return windowNamed(x->display(), QRegularExpression(QStringLiteral("^Skyloom v")));
    }

    QRect workArea() const { return testsupport::workArea(x->display()); }

    // The frame around a window: left, right, top, bottom as the window manager drew it.
    QMargins frameExtents(const QString& id) const {
        const QList<int> e =
            propertyNumbers(windowProperty(x->display(), id, QStringLiteral("_NET_FRAME_EXTENTS")));
        return e.size() == 4 ? QMargins(e[0], e[2], e[1], e[3]) : QMargins();
    }

    // The main window once the window manager has framed it and the program has placed it.
    XWindow settledMainWindow() const {
        const QRect area = workArea();
        XWindow settled;
        QRect frame;
        const bool placed = testsupport::waitFor(
            [&] {
                const auto main = mainWindow();
                if (!main || frameExtents(main->id).isNull()) {
                    return false;
                }
                settled = *main;
                frame = main->geometry.marginsAdded(frameExtents(main->id));
                return frame.top() >= area.top() && frame.left() >= area.left();
            },
            20000);
        EXPECT_TRUE(placed) << "the main window was not placed: its frame at " << frame.x() << ","
                            << frame.y() << " " << frame.width() << "x" << frame.height();
        return settled;
    }

    bool xdotool(const QStringList& arguments) const {
        return testsupport::xdotool(x->display(), arguments);
    }
    // A click at (left, top) of a window's client area, menu bar included.
    void click(const XWindow& window, int left, int top) const {
        EXPECT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window.id,
                             QString::number(left), QString::number(top), QStringLiteral("click"),
                             QStringLiteral("1")}));
    }
    // Turns the mouse wheel down over a window's client area, as far as it scrolls.
    void scrollDown(const XWindow& window) const {
        EXPECT_TRUE(
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window.id,
                     QStringLiteral("300"), QStringLiteral("200"), QStringLiteral("click"),
                     QStringLiteral("--repeat"), QStringLiteral("30"), QStringLiteral("--delay"),
                     QStringLiteral("10"), QStringLiteral("5")}));
    }
    // Clicks a button of the main window's bottom row, whose centre lies `fromBottom` pixels
    // above the content's lower edge, with the content scrolled to its end: there the button
    // row lies at the client area's lower edge. Again until `done`, as a scroll or a click may
    // go nowhere while the window is still being placed.
    bool pressBottomButton(const XWindow& main, int left, int fromBottom,
                           const std::function<bool()>& done) const {
        return testsupport::waitFor(
            [&] {
                scrollDown(main);
                const auto now = mainWindow();
                if (!now) {
                    return done();
                }
                click(*now, left, now->geometry.height() - fromBottom);
                return testsupport::waitFor(done, 2000);
            },
            20000, 0);
    }
    void moveWindow(const QString& id, QPoint client) const {
        EXPECT_TRUE(xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), id,
                             QString::number(client.x()), QString::number(client.y())}));
    }
    std::optional<XWindow> windowTitled(const QString& title) const {
        return windowNamed(x->display(), QRegularExpression(QStringLiteral("^") +
                                                            QRegularExpression::escape(title) +
                                                            QStringLiteral("$")));
    }
    bool skipsTaskbar(const QString& id) const {
        return windowProperty(x->display(), id, QStringLiteral("_NET_WM_STATE"))
            .contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"));
    }

    // The bottom row (content y 495 to 524 of 535): Close and Preferences.
    static constexpr int kButtonFromBottom = 535 - 510;
    static constexpr int kCloseLeft = 564;
    static constexpr int kPreferencesLeft = 372;

    testsupport::DesktopProgram run;
    testsupport::XServer* x = nullptr;
};

TEST_P(DesktopBlackBox, TheMainWindowLiesInTheWorkAreaWithItsTitleAndMenuBar) {
    const QRect area = workArea();
    ASSERT_TRUE(area.isValid());
    ASSERT_LT(area.height(), GetParam().height()) << "the panel takes no room";
    // The window manager frames it and the program places it again once the frame is known.
    QRect frame;
    QRect client;
    const bool settled = testsupport::waitFor(
        [&] {
            const auto main = mainWindow();
            const QMargins extents = main ? frameExtents(main->id) : QMargins();
            if (!main || extents.isNull()) {
                return false;
            }
            client = main->geometry;
            frame = client.marginsAdded(extents);
            return frame.top() >= area.top() && frame.left() >= area.left();
        },
        10000);
    EXPECT_TRUE(settled) << "frame at " << frame.x() << "," << frame.y();
    EXPECT_GE(frame.top(), area.top());
    EXPECT_GE(frame.left(), area.left());
    EXPECT_LE(frame.right(), area.right());
    // The menu bar, the content's first row, lies on the work area.
    EXPECT_GE(client.top(), area.top());
    EXPECT_LE(client.top() + 20, area.bottom());
}

// A screen smaller than the main window: the window lies wholly in the work area, its content
// scrolled, and its bottom row (Close here) is reached there and works.
TEST_P(DesktopBlackBox, EveryButtonOfTheMainWindowIsReachedInsideTheWorkArea) {
    const QRect area = workArea();
    const XWindow main = settledMainWindow();
    const QRect frame = main.geometry.marginsAdded(frameExtents(main.id));
    EXPECT_TRUE(area.contains(frame))
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height() << " in " << area.height();
    EXPECT_TRUE(pressBottomButton(main, kCloseLeft, kButtonFromBottom, [&] {
        return !mainWindow().has_value();
    })) << "Close was not reached";
}

// The main window at the screen's right edge: the preview opens on its left, on the screen.
TEST_P(DesktopBlackBox, ThePreviewStaysOnTheScreenBesideAMainWindowAtTheRightEdge) {
    const XWindow main = settledMainWindow();
    const QMargins extents = frameExtents(main.id);
    const QRect area = workArea();
    moveWindow(main.id, {area.left() + area.width() - main.geometry.width() - extents.right(),
                         area.top() + extents.top()});
    XWindow moved;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            const auto now = mainWindow();
            moved = now.value_or(XWindow{});
            return now && now->geometry.marginsAdded(extents).right() == area.right();
        },
        10000));
    std::optional<XWindow> preview;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            click(moved, 103, 37);  // the Categories tab, which shows the first category
            click(moved, 225, 142); // its first picture
            click(moved, 595, 184); // Preview
            return testsupport::waitFor(
                [&] { return (preview = windowTitled(QStringLiteral("Preview"))).has_value(); },
                2000);
        },
        20000, 0))
        << "no preview";
    QRect frame;
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            preview = windowTitled(QStringLiteral("Preview"));
            const QMargins own = preview ? frameExtents(preview->id) : QMargins();
            frame = preview ? preview->geometry.marginsAdded(own) : QRect();
            return !own.isNull() && QRect(QPoint(0, 0), GetParam()).contains(frame);
        },
        10000))
        << "preview frame at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height();
    EXPECT_LE(frame.right(), moved.geometry.marginsAdded(extents).left()) << "not beside it";
}

// A dialog that belongs to the main window is listed with it; once the main window has closed,
// the dialog has a task-bar entry of its own.
TEST_P(DesktopBlackBox, ADialogGetsItsTaskBarEntryBackOnceItsOpenerCloses) {
    const XWindow main = settledMainWindow();
    std::optional<XWindow> preferences;
    ASSERT_TRUE(pressBottomButton(main, kPreferencesLeft, kButtonFromBottom, [&] {
        return (preferences = windowTitled(QStringLiteral("Skyloom Preferences"))).has_value();
    })) << "Preferences did not open";
    EXPECT_EQ(testsupport::transientFor(x->display(), preferences->id), main.id);
    EXPECT_TRUE(testsupport::waitFor([&] { return skipsTaskbar(preferences->id); }, 5000));

    // Side by side, so that the main window's Close is not under the dialog.
    const QRect area = workArea();
    const QMargins extents = frameExtents(main.id);
    moveWindow(preferences->id, {area.left() + extents.left(), area.top() + extents.top()});
    moveWindow(main.id, {area.left() + area.width() - main.geometry.width() - extents.right(),
                         area.top() + extents.top()});
    ASSERT_TRUE(pressBottomButton(main, kCloseLeft, kButtonFromBottom, [&] {
        return !mainWindow().has_value();
    })) << "Close was not reached";
    EXPECT_TRUE(testsupport::waitFor([&] { return !skipsTaskbar(preferences->id); }, 10000))
        << windowProperty(x->display(), preferences->id, QStringLiteral("_NET_WM_STATE"))
               .toStdString();
}

TEST_P(DesktopBlackBox, ARightClickOnTheTrayIconOpensTheStatusMenuAndItsPreferencesAreADialog) {
    // The icon embedded in the tray host's panel: the program's only small window.
    std::optional<XWindow> icon;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            for (const XWindow& w : programWindows(x->display())) {
                if (w.geometry.width() <= 64 && w.geometry.height() <= 64) {
                    icon = w;
                    return true;
                }
            }
            return false;
        },
        10000))
        << "no tray icon";
    ASSERT_FALSE(runXTool(x->display(), QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QStringLiteral("--window"), icon->id,
                           QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("click"),
                           QStringLiteral("3")})
                     .isNull());
    // A menu is a window of its own that the window manager does not frame.
    std::optional<XWindow> menu;
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            for (const XWindow& w : programWindows(x->display())) {
                if (w.id != icon->id &&
                    runXTool(x->display(), QStringLiteral("xwininfo"),
                             {QStringLiteral("-id"), w.id})
                        .contains(QStringLiteral("Override Redirect State: yes"))) {
                    menu = w;
                    return true;
                }
            }
            return false;
        },
        10000))
        << "no menu after a right click on the tray icon";
    if (!menu) {
        return;
    }
    // Its second entry, "Preferences".
    runXTool(x->display(), QStringLiteral("xdotool"),
             {QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"),
              QStringLiteral("Return")});
    std::optional<XWindow> preferences;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            preferences = windowNamed(x->display(),
                                      QRegularExpression(QStringLiteral("^Skyloom Preferences$")));
            return preferences.has_value();
        },
        10000))
        << "the menu's Preferences entry opened no window";
    const QString type =
        windowProperty(x->display(), preferences->id, QStringLiteral("_NET_WM_WINDOW_TYPE"));
    EXPECT_TRUE(type.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"))) << type.toStdString();
    // Transient for the main window.
    const auto main = mainWindow();
    ASSERT_TRUE(main.has_value());
    EXPECT_TRUE(windowProperty(x->display(), preferences->id, QStringLiteral("WM_TRANSIENT_FOR"))
                    .contains(main->id));
}

INSTANTIATE_TEST_SUITE_P(SmallScreens, DesktopBlackBox,
                         ::testing::Values(QSize(960, 540), QSize(1024, 600)),
                         [](const ::testing::TestParamInfo<QSize>& screen) {
                             return std::to_string(screen.param.width()) + "x" +
                                    std::to_string(screen.param.height());
                         });

} // namespace
