// Black box: the built Skyloom6 on a private Xvfb with a window manager (openbox) and a tray host
// (tint2), as a user meets it: the main window inside the work area of a small screen, the status
// menu on a right click of the tray icon, and a dialog that is a dialog to the window manager.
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

#include <optional>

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

    void TearDown() override { run.stop(); }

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

    QRect workArea() const {
        const QList<int> area =
            propertyNumbers(runXTool(x->display(), QStringLiteral("xprop"),
                                     {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}));
        return area.size() >= 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
    }

    // The frame around a window: left, right, top, bottom as the window manager drew it.
    QMargins frameExtents(const QString& id) const {
        const QList<int> e =
            propertyNumbers(windowProperty(x->display(), id, QStringLiteral("_NET_FRAME_EXTENTS")));
        return e.size() == 4 ? QMargins(e[0], e[2], e[1], e[3]) : QMargins();
    }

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
