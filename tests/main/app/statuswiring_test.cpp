// What the start-up connects of the status parts: the status item's actions, the panels the
// change cycle and the category store fill, the change history at start-up and quit, the
// preview window's size and the program exclusions.
#include "main/app/app.h"
#include "main/app/bottombuttons.h"
#include "main/app/wiring.h"
#include "main/categories/categorylist.h"
#include "main/categories/storewindows.h"
#include "main/cycle/cycleshell.h"
#include "main/ui/dialogs/appexclusionswindow.h"
#include "main/ui/dialogs/previewwindow.h"
#include "main/ui/status/categoriespanel.h"
#include "main/ui/status/currentwallpapers.h"
#include "main/ui/status/previewselected.h"
#include "main/ui/status/statusmenu.h"
#include "platform/core/filewriter.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/statusitem.h"
#include "shellfixture.h"

#include <QDir>
#include <QFile>

using namespace shelltest;
using skyloom::frmPreferences;
using skyloom::frmSkyloom;

namespace {

// Replaces the file's content and ends each line, the last one included, with a line feed, in
// UTF-8. The folder has to exist, since opening a file does not create it. A failed ASSERT_TRUE
// leaves only this helper; the calling test runs on.
void writeLines(const QString& path, const QStringList& lines) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString& line : lines) {
        file.write(line.toUtf8() + '\n');
    }
}

// Gives each test the installed application with a recording sink in place of real dialogs and
// menus, so a test scripts the user's choices beforehand. The floating windows are single
// instances that would outlive a test, which is why TearDown destroys them one by one.
class StatusWiring : public ShellTest {
protected:
    void SetUp() override {
        // Comes before the base's SetUp, so that the recorders which the base puts in place are
        // not overwritten by the real entries.
        skyloom::wiring::installApplication();
        ShellTest::SetUp();
        skyloom::app().quitting = false;
        messages.setAnswer(false); // "No" to the welcome question
        fw::setDialogSink(sink);
    }
    void TearDown() override {
        fw::setDialogSink(nullptr);
        fw::SingleInstance<skyloom::CurrentWallpapersPanel>::destroy();
        fw::SingleInstance<skyloom::CategoriesPanel>::destroy();
        fw::SingleInstance<skyloom::PreviewWindow>::destroy();
        fw::SingleInstance<skyloom::AppExclusionsWindow>::destroy();
        // These two hooks belong to the classes, not to a window, and would carry over into the
        // next test. They are emptied after the windows are gone, so a window that still uses its
        // hook while closing finds it.
        skyloom::PreviewWindow::sizeKeeper() = {};
        skyloom::AppExclusionsWindow::saver() = {};
        ShellTest::TearDown();
    }
    // Shared with the dialog code, so a test can still change the scripted answers after SetUp has
    // handed the sink over.
    std::shared_ptr<fw::RecordingDialogSink> sink = std::make_shared<fw::RecordingDialogSink>();
    // The start-up's shell gives way to the one before after each test.
    skyloom::cycle::ScopedShell cycleShell_{nullptr};
    // Like the shell above, built before SetUp runs and destroyed after TearDown, so whatever the
    // installation puts in between is taken back.
    skyloom::categories::ScopedStoreWindows storeWindows_{nullptr};
};

} // namespace

TEST_F(StatusWiring, EveryStatusEntryIsInstalled) {

    // Checked before frmPreview() is used below, since that call would build the window whose
    // absence is tested.
    skyloom::hidePreviewWindow(); // builds no window
    EXPECT_FALSE(fw::SingleInstance<skyloom::PreviewWindow>::exists());
    M::previewSelected(); // nothing selected: the window is hidden
    EXPECT_FALSE(skyloom::frmPreview()->Visible());
}

TEST_F(StatusWiring, WithoutATrayTheStatusMenuStillWorks) {
    skyloom::MainWindow* main = frmSkyloom(); // the start-up sets the status item up
    ASSERT_TRUE(skyloom::app().statusItem());
    EXPECT_FALSE(skyloom::app().statusItem()->exists()); // no tray on this platform
    EXPECT_EQ(skyloom::app().statusItem()->title(), QStringLiteral("Skyloom")); // the tooltip
    // The toggles below start from a running timer, so the test stops here if it is not running.
    ASSERT_TRUE(main->minuteTick()->Enabled());
    // The sink picks the entry with this caption when the menu opens. The caption follows the
    // state: "Disable" while the timer runs, "Enable" once it is stopped.
    sink->menuChoices = QStringList{"Disable Wallpaper Cycling"};
    M::showTrayMenu();
    EXPECT_FALSE(main->minuteTick()->Enabled());

    frmPreferences()->trayLeftClick()->setText(QStringLiteral("Display tray menu"));
    sink->menuChoices = QStringList{"Enable Wallpaper Cycling"};
    // The action's text comes from the preference control, as for a left click; it opens the same
    // menu, and the scripted choice starts the timer again.
    skyloom::statusItemAction(frmPreferences()->trayLeftClick()->Text());
    EXPECT_TRUE(main->minuteTick()->Enabled());
    // The capitals show that case does not matter when the action is matched. The timer was
    // running, so this toggle stops it.
    skyloom::statusItemAction(QStringLiteral("ENABLE/DISABLE SKYLOOM"));
    EXPECT_FALSE(main->minuteTick()->Enabled());
    EXPECT_EQ(main->lblAction()->Text(), QStringLiteral("Skyloom cycling is disabled"));
}

TEST_F(StatusWiring, TheChangeCycleRefreshesOnlyAVisiblePanel) {
    skyloom::cycle::Shell& link = skyloom::cycle::shell();
    EXPECT_FALSE(link.currentWallpapersVisible());
    // Asking whether the panel is visible must not build it.
    EXPECT_FALSE(skyloom::currentWallpapersExists());
    skyloom::CurrentWallpapersPanel* panel = skyloom::AdvMenu_CurrentWallpaper();
    panel->Show();
    // Both buttons are disabled first, so that finding them enabled later proves the refresh did
    // it.
    panel->btnRepeat(2)->setEnabled(false);
    panel->btnDeleteFile(2)->setEnabled(false);
    // The last category of each screen is kept in a global list. The entry is filled before the
    // refresh and cleared at the end, so that no later test finds "Sea" there.
    M::lastCategories[2] = QStringLiteral("Sea");
    ASSERT_TRUE(link.currentWallpapersVisible());
    link.showCurrentWallpaper(2, QStringLiteral("/pics/a.jpg"), QStringLiteral("Sea"),
                              QStringLiteral("a.jpg"));
    EXPECT_EQ(panel->btnMon(2)->Text(), QStringLiteral("a.jpg"));
    EXPECT_EQ(panel->txtFull(2)->Text(), QStringLiteral("/pics/a.jpg"));
    EXPECT_EQ(panel->category(2), QStringLiteral("Sea"));
    EXPECT_TRUE(panel->btnRepeat(2)->Enabled());
    EXPECT_TRUE(panel->btnDeleteFile(2)->Enabled());
    M::lastCategories[2].clear();
}

TEST_F(StatusWiring, TheCategoryStoreFillsTheFloatingPanel) {
    // The first field, up to the first pair of braces, is the category's name; the panel's rows
    // keep the order of the file, so "Hills" lands in row 1.
    writeLines(data("categories/categories.lst"), {"Sea{}1{}", "Hills{}0{}"});
    // The list is loaded before the panel exists, so the panel has to take its rows from the store
    // when it is opened.
    M::LoadCategories();
    skyloom::CategoriesPanel* panel = skyloom::AdvMenu_Cats1();
    ASSERT_EQ(panel->lstCategories()->ListCount(), 2);
    EXPECT_EQ(panel->lstCategories()->Cell(1, 0), QStringLiteral("Hills"));
    // The list is global and would otherwise reach the next test.
    M::categoryList.clear();
}

TEST_F(StatusWiring, AnEntryAppendedAfterTheLoadSurvivesQuit) {
    // An entry takes four lines, and the file runs from the oldest to the newest. The list shows
    // the newest first, so a.jpg, first in the file, is in row 1.
    writeLines(data("wallpaper.log"), {"/p/a.jpg", "a.jpg", "1", "2026-01-01 10:00:00", "/p/b.jpg",
                                       "b.jpg", "1", "2026-01-02 10:00:00"});
    frmSkyloom(); // the start-up loads the log
    fw::ListBox* log = frmPreferences()->lstLog();
    ASSERT_EQ(log->ListCount(), 2);
    ASSERT_EQ(log->Cell(1, 1), QStringLiteral("a.jpg"));
    // Deletes a.jpg from the list only; the file still holds it until the program quits.
    log->RemoveRow(1);
    QFile appended(data("wallpaper.log"));
    // Written straight to the file, so the list knows nothing of c.jpg when Quit comes.
    ASSERT_TRUE(appended.open(QIODevice::Append));
    appended.write("/p/c.jpg\nc.jpg\n2\n2026-01-03 10:00:00\n");
    appended.close();
    {
        skyloom::App shell;
        shell._OptionsQuit_Action();
    }
    // Quit has to merge the two: writing the list alone would lose c.jpg, and leaving the file
    // alone would bring a.jpg back. What remains is b.jpg from the list, followed by the appended
    // c.jpg.
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(data("wallpaper.log"))),
              QByteArray("/p/b.jpg\nb.jpg\n1\n2026-01-02 10:00:00\n"
                         "/p/c.jpg\nc.jpg\n2\n2026-01-03 10:00:00\n"));
}

TEST_F(StatusWiring, StoredExclusionsSurviveStartUpAndQuitWithTheLogUnused) {
    writeLines(data("appExclusions.cfg"), {"vlc", "steam"});
    // Ticked to show that loading and storing the exclusions does not depend on the log being in
    // use.
    frmPreferences()->chkLogOn()->setValue(true); // "Do not use wallpaper log"
    frmSkyloom();
    skyloom::AppExclusionsWindow* window = skyloom::frmAppExclusions();
    ASSERT_EQ(window->lstAppExclusions()->ListCount(), 2);

    // "Setup Program Exclusions" shows the window; its Close stores the list.
    window->lstAppExclusions()->AddRow(QStringLiteral("obs"));
    frmPreferences()->PushButton2()->Push();
    EXPECT_TRUE(window->Visible());
    window->PushButton4()->Push();
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(data("appExclusions.cfg"))),
              QByteArray("vlc\nsteam\nobs\n"));

    // Row 2 is "obs", after "vlc" and "steam". The window's Close is not pressed this time, so
    // Quit itself has to store the shorter list.
    window->lstAppExclusions()->RemoveRow(2);
    skyloom::buttons::btnQuit_Action();
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(data("appExclusions.cfg"))),
              QByteArray("vlc\nsteam\n"));
}

// A picked name that no line can hold is refused at Add, saying why, and told once: Close, Save
// Settings and Quit then store every other exclusion.
TEST_F(StatusWiring, APickedNameWithALineBreakIsToldOnceAndEveryOtherExclusionIsSaved) {
    writeLines(data("appExclusions.cfg"), {"vlc", "steam"});
    frmSkyloom();
    skyloom::AppExclusionsWindow* window = skyloom::frmAppExclusions();
    ASSERT_EQ(window->lstAppExclusions()->ListCount(), 2);
    // Gathers refusals at Add and failures to save from the whole record, so the count at the end
    // also covers Close, Save Settings and Quit.
    const auto told = [&] {
        QStringList texts;
        for (const auto& message : messages.messages()) {
            if (message.text.contains(QStringLiteral("line break")) ||
                message.text.contains(QStringLiteral("couldn't be saved"))) {
                texts << message.text;
            }
        }
        return texts;
    };
    const auto stored = [&] {
        return fw::readWholeFile(fw::Path::fromCarried(data("appExclusions.cfg")));
    };

    // Each Browse takes the next path: the first yields the name with the line break, the second
    // yields obs.
    sink->files = QStringList{"/usr/bin/my\napp", "/usr/bin/obs"};
    window->PushButton1()->Push(); // Browse
    window->PushButton2()->Push(); // Add
    EXPECT_EQ(told(), QStringList{"This program cannot be excluded: its name holds a line "
                                  "break.\n\nmy\napp"});
    // The refused name must not enter the list, where each later save would meet it again.
    EXPECT_EQ(window->lstAppExclusions()->ListCount(), 2);
    window->PushButton1()->Push();
    window->PushButton2()->Push();

    window->Show();
    window->PushButton4()->Push(); // Close
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(stored(), QByteArray("vlc\nsteam\nobs\n"));
    frmPreferences()->btnSaveSettings()->Push();
    // Being the last message, it also shows that no complaint followed the save.
    EXPECT_EQ(messages.messages().back().text, QStringLiteral("Settings saved"));
    EXPECT_EQ(stored(), QByteArray("vlc\nsteam\nobs\n"));
    skyloom::buttons::btnQuit_Action();
    EXPECT_EQ(stored(), QByteArray("vlc\nsteam\nobs\n"));
    EXPECT_EQ(told().size(), 1);
}

TEST_F(StatusWiring, ThePreviewSizeFileIsReadWithItsMinimums) {
    struct Case {
        QStringList lines;
        int width;
        int height;
    };
    // The least size is 129 by 160, applied to each side separately: "500" alone keeps its width
    // and gets the height 160. Text that is no number counts as too small, and the row without
    // lines stands for a missing file.
    const Case cases[] = {{{"800", "600"}, 800, 600},
                          {{"100", "100"}, 129, 160},
                          {{"129", "160"}, 129, 160},
                          {{"150", "170"}, 150, 170},
                          {{"500"}, 500, 160},
                          {{"wide", "tall"}, 129, 160},
                          {{}, 129, 160}};
    for (const Case& c : cases) {
        // Removed on each pass, so that the case without lines does not read the file of the case
        // before.
        QFile::remove(data("previewWindow.cfg"));
        if (!c.lines.isEmpty()) {
            writeLines(data("previewWindow.cfg"), c.lines);
        }
        skyloom::startup::loadPreviewWindow();
        EXPECT_EQ(M::previewWidth, c.width) << c.lines.join(u',').toStdString();
        EXPECT_EQ(M::previewHeight, c.height) << c.lines.join(u',').toStdString();
    }
    // A file that cannot be read gives the least size.
    QFile::remove(data("previewWindow.cfg"));
    // A folder under the file's name makes opening it for reading fail, although the path exists.
    ASSERT_TRUE(QDir().mkpath(data("previewWindow.cfg")));
    // The last case left the least size behind; without these larger values a loader that did
    // nothing would pass as well.
    M::previewWidth = 800;
    M::previewHeight = 600;
    skyloom::startup::loadPreviewWindow();
    EXPECT_EQ(M::previewWidth, 129);
    EXPECT_EQ(M::previewHeight, 160);
}
