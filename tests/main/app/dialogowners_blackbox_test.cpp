// Black box: the built Skyloom6 on its first start, on a private Xvfb with a window manager
// (openbox) and a task bar (tint2). Every dialog is transient for the window that opened it,
// not for the program's hidden leader window, so the task bar lists it with that window: the
// welcome box and the new-category window over the main window, a refusal and the folder
// chooser over the new-category window, the pre-processing options over the main window and
// their confirmation over them; the effects library over the main window, the screen-size
// window over the preferences and the debug log over the about window, each placed over its
// opener; and the floating preview of a picture over the main window. None of them has a task-bar
// entry of its own.
#include "tests/support/desktopprogram.h"
#include "tests/support/files.h"
#include "tests/support/printers.h"
#include "tests/support/waits.h"
#include "tests/support/xserver.h"
#include "tests/support/xwindows.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::programWindows;
using testsupport::runXTool;
using testsupport::transientFor;
using testsupport::windowProperty;
using testsupport::XWindow;

class DialogOwners : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = testsupport::DesktopProgram::missing(); !missing.isEmpty()) {
            GTEST_SKIP() << missing.toStdString();
        }
        ASSERT_TRUE(QDir(run.home.path()).mkpath(QStringLiteral("Documents")));
    }

    // With no data folder this is the first start, which greets the user.
    void start() {
        QString error;
        ASSERT_TRUE(run.start({1024, 768}, &error)) << error.toStdString();
        x = run.x.get();
    }

    void TearDown() override { run.stop(); }

    // Where the window is now: windows are placed again once the window manager has framed
    // them.
    QRect placeOf(const XWindow& window) const {
        for (const XWindow& w : programWindows(x->display())) {
            if (w.id == window.id) {
                return w.geometry;
            }
        }
        return {};
    }
    // A window named so that was not seen before (the tray icon, 22 pixels wide, is not one).
    XWindow newWindow(const QString& name) { return newWindow(QStringList{name}); }
    // The first new window named one of the names.
    XWindow newWindow(const QStringList& names) {
        QStringList escaped;
        for (const QString& name : names) {
            escaped << QRegularExpression::escape(name);
        }
        const QRegularExpression pattern(QStringLiteral("^(") + escaped.join(u'|') +
                                         QStringLiteral(")$"));
        const QString name = names.join(QStringLiteral("\" or \""));
        XWindow found;
        const bool appeared = testsupport::waitFor(
            [&] {
                for (const XWindow& w : programWindows(x->display())) {
                    if (!seen.contains(w.id) && w.geometry.width() > 64 &&
                        pattern.match(w.name).hasMatch()) {
                        found = w;
                        return true;
                    }
                }
                return false;
            },
            15000);
        EXPECT_TRUE(appeared) << "no window \"" << name.toStdString() << "\"";
        seen.insert(found.id);
        // The program places a window again once the window manager has framed it; a click
        // sent before that could land beside its target.
        QRect last;
        testsupport::waitFor(
            [&] {
                const QRect now = placeOf(found);
                const bool settled =
                    now == last &&
                    windowProperty(x->display(), found.id, QStringLiteral("_NET_FRAME_EXTENTS"))
                        .contains(u'=');
                last = now;
                return settled;
            },
            5000);
        found.geometry = last;
        return found;
    }

    bool xdotool(const QStringList& arguments) {
        return !runXTool(x->display(), QStringLiteral("xdotool"), arguments).isNull();
    }
    // A click at (left, top) of a window's content.
    void click(const XWindow& window, int left, int top) {
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window.id,
                             QString::number(left), QString::number(top), QStringLiteral("click"),
                             QStringLiteral("1")}));
    }
    void key(const XWindow& window, const QString& name) {
        ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window.id,
                             QStringLiteral("key"), name}));
    }
    // Waits for the window to go (a dialog closed by a key or a click).
    void gone(const XWindow& window) {
        EXPECT_TRUE(testsupport::waitFor(
            [&] {
                for (const XWindow& w : programWindows(x->display())) {
                    if (w.id == window.id) {
                        return false;
                    }
                }
                return true;
            },
            10000))
            << window.name.toStdString() << " stayed open";
    }

    // A category of one picture, so that the start asks nothing.
    void oneCategory() {
        const QString data = run.home.path() + QStringLiteral("/Documents/Skyloom/");
        const QString picture = run.home.path() + QStringLiteral("/red.png");
        QImage red(320, 200, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(picture, "PNG"));
        testsupport::writeFile(data + QStringLiteral("categories/categories.lst"),
                               "Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n");
        testsupport::writeFile(data + QStringLiteral("categories/cat_Sky.lst"),
                               picture.toUtf8() + "{}{}\n");
    }

    bool skipsTaskbar(const XWindow& window) const {
        return windowProperty(x->display(), window.id, QStringLiteral("_NET_WM_STATE"))
            .contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"));
    }

    // Transient for its opener, centred over it (as far as the screen lets it), no entry of its
    // own in the task bar.
    void expectBelongsTo(const XWindow& window, const XWindow& opener) {
        SCOPED_TRACE(window.name.toStdString());
        EXPECT_EQ(transientFor(x->display(), window.id), opener.id);
        expectCentred(window, [&] { return placeOf(opener); });
        EXPECT_TRUE(skipsTaskbar(window));
    }
    // Its centre on that of over (read anew while it waits), as far as the screen lets it.
    void expectCentred(const XWindow& window, const std::function<QRect()>& over) {
        QPoint off;
        EXPECT_TRUE(testsupport::waitFor(
            [&] {
                off = placeOf(window).center() - over().center();
                return off.manhattanLength() <= 40;
            },
            5000))
            << "centre off by " << off.x() << "," << off.y();
    }

    testsupport::DesktopProgram run;
    testsupport::XServer* x = nullptr;
    QSet<QString> seen;
};

TEST_F(DialogOwners, EveryDialogIsTransientForTheWindowThatOpenedIt) {
    start();
    const XWindow main = newWindow(QStringLiteral("Skyloom v6.0"));
    const QString& display = x->display();
    EXPECT_TRUE(transientFor(display, main.id).isEmpty());

    // The welcome box, shown while the main window has just come up.
    const XWindow welcome = newWindow(QStringLiteral("Skyloom 6"));
    EXPECT_EQ(transientFor(display, welcome.id), main.id);
    key(welcome, QStringLiteral("Return")); // Yes: set up a category
    gone(welcome);

    // The new-category window, shown once the welcome box has gone.
    const XWindow category = newWindow(QStringLiteral("New Category"));
    EXPECT_EQ(transientFor(display, category.id), main.id);

    // Create with no name: the refusal belongs to the new-category window.
    click(category, 419, 398);
    const XWindow refusal = newWindow(QStringLiteral("Skyloom"));
    EXPECT_EQ(transientFor(display, refusal.id), category.id);
    key(refusal, QStringLiteral("Return"));
    gone(refusal);

    // "Automatically Update", then its Browse: the folder chooser.
    click(category, 186, 171);
    click(category, 412, 267);
    const XWindow chooser = newWindow(QStringLiteral("Select a folder for this category"));
    EXPECT_EQ(transientFor(display, chooser.id), category.id);
    key(chooser, QStringLiteral("Escape"));
    gone(chooser);
    click(category, 54, 398); // Cancel
    gone(category);

    // Tools > Pre-Process Wallpapers, then Process: the confirmation.
    click(main, 134, 8);
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
    const XWindow options = newWindow(QStringLiteral("Skyloom - Pre-Process Wallpapers"));
    EXPECT_EQ(transientFor(display, options.id), main.id);
    click(options, 228, 251);
    const XWindow confirmation = newWindow(QStringLiteral("Skyloom"));
    EXPECT_EQ(transientFor(display, confirmation.id), options.id);
    key(confirmation, QStringLiteral("Escape")); // Cancel: no run
    gone(confirmation);
}

// A category of one picture, shown in the preview from the Categories page.
TEST_F(DialogOwners, ThePreviewIsTransientForTheMainWindow) {
    oneCategory();
    start();
    const XWindow main = newWindow(QStringLiteral("Skyloom v6.0"));
    EXPECT_FALSE(skipsTaskbar(main));
    click(main, 103, 37);  // the Categories tab, which shows the first category
    click(main, 225, 142); // its first picture
    click(main, 595, 184); // Preview
    const XWindow preview = newWindow(QStringLiteral("Preview"));
    EXPECT_EQ(transientFor(x->display(), preview.id), main.id);
    EXPECT_TRUE(skipsTaskbar(preview));
    EXPECT_GE(preview.geometry.width(), 129); // the least width its stored size reads as
}

// Windows that can be resized or minimised belong to their openers all the same.
TEST_F(DialogOwners, TheLibraryTheScreenSizesAndTheDebugLogBelongToTheirOpeners) {
    oneCategory();
    start();
    const XWindow main = newWindow(QStringLiteral("Skyloom v6.0"));

    click(main, 168, 37);  // the Effects tab
    click(main, 545, 376); // FX Library
    const XWindow library = newWindow(QStringLiteral("Effects Library"));
    expectBelongsTo(library, main);
    click(library, 358, 468); // Close
    gone(library);

    click(main, 372, 529); // Preferences
    const XWindow preferences = newWindow(QStringLiteral("Skyloom Preferences"));
    expectBelongsTo(preferences, main);
    click(preferences, 180, 28);  // the System Settings tab
    click(preferences, 495, 429); // Configure Screens
    const XWindow screens = newWindow(QStringLiteral("Screen Resolution Configuration"));
    expectBelongsTo(screens, preferences);
    click(screens, 527, 289); // Close
    gone(screens);
    click(preferences, 356, 478); // Close
    gone(preferences);

    click(main, 290, 529); // About
    const XWindow about = newWindow(QStringLiteral("About Skyloom"));
    {
        // A fixed window, centred on the screen: placed once framed, as the others are.
        SCOPED_TRACE("About Skyloom");
        const QRect area = testsupport::workArea(x->display());
        expectCentred(about, [&] { return area; });
    }
    click(about, 204, 362); // Prefs: the data folder in the file manager, then the debug log
    XWindow debug = newWindow({QStringLiteral("Debug Log"), QStringLiteral("Skyloom")});
    if (debug.name != QStringLiteral("Debug Log")) {
        // Without a program that opens folders the program says so first.
        key(debug, QStringLiteral("Return"));
        gone(debug);
        debug = newWindow(QStringLiteral("Debug Log"));
    }
    expectBelongsTo(debug, about);
}

} // namespace
