// The survey and the choices bound to the module state and the windows.
#include "main/selection/module1selection.h"

#include "main/selection/rules/randomsource.h"
#include "main/selection/selectionreports.h"
#include "main/state/module1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/ui/messagebox.h"
#include "selectionfixture.h"
#include "tests/support/printers.h"
#include "tests/support/xserver.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

namespace M = skyloom::Module1;
using selectiontest::DataFolder;

// Column 0 of each row in display order, so the index of a result matches the row number in the
// window's list.
QStringList systemInfoRows() {
    QStringList rows;
    fw::ListBox* list = skyloom::frmSkyloom()->lstSystemInfo();
    for (int i = 0; i < list->ListCount(); ++i) {
        rows.append(list->Cell(i, 0));
    }
    return rows;
}

// Runs the survey against a real X display instead of listed screens, so it is skipped where Xvfb
// is absent. The same results must reach three places: the module tables, the main window and the
// preferences window.
TEST(Module1Survey, TwoXineramaHeadsFillTheTablesAndTheInformationList) {
    if (!testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    DataFolder data;
    // path() drops the last component of the data root, so the module is given the parent folder
    // and not the data folder itself.
    M::preferenceLocation =
        fw::FolderItem::fromPath(fw::Path::fromCarried(QFileInfo(data.root()).path()));
    QString error;
    const auto x = testsupport::TwoMonitorDisplay::start(&error);
    ASSERT_NE(x, nullptr) << error.toStdString();
    // DISPLAY has to point at the test server before the survey runs. Declared after x, this
    // object is destroyed first, while the server still exists.
    testsupport::ScopedEnv display("DISPLAY", x->display().toLocal8Bit());

    M::GetMonitorInfo(QString());
    const QStringList rows = systemInfoRows();
    // An assertion, because the checks below index rows up to 4. Two monitor rows are followed by
    // the taskbar, full size and configuration rows.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], QStringLiteral("Monitor 1 - Start Up: 1920x1080 - Current: 1920x1080 - "
                                      "Position: 0,0 - Aspect: L"));
    EXPECT_EQ(rows[3], QStringLiteral("Full desktop size: 3200x1080"));
    EXPECT_EQ(rows[4], QStringLiteral("Monitor Configuration: Horizontal"));
    EXPECT_EQ(M::MonitorCount, 2);
    // The tables count monitors from 1. Entry 2 is the second head, whose left edge lies where the
    // first head's 1920 pixels end.
    EXPECT_EQ(M::ADDesktopX[2], 1920);
    EXPECT_EQ(M::ADAspect[2], QStringLiteral("L"));
    EXPECT_TRUE(skyloom::frmSkyloom()->MonitorEffects(2)->Enabled());
    EXPECT_FALSE(skyloom::frmSkyloom()->MonitorEffects(3)->Enabled());
    EXPECT_EQ(skyloom::frmPreferences()->txtMultiMonWidth()->Text(), QStringLiteral("3200"));
    M::preferenceLocation = nullptr;
}

// Monitor 1 is portrait and the aspect rule is on, so the 60x30 picture that comes first in the
// list is passed over and the 30x60 one is taken.
TEST(Module1Choice, SequentialChoiceReadsTheLiveSettings) {
    DataFolder data;
    M::preferenceLocation =
        fw::FolderItem::fromPath(fw::Path::fromCarried(QFileInfo(data.root()).path()));
    const QString wide = data.picture(QStringLiteral("w.png"), 60, 30);
    const QString tall = data.picture(QStringLiteral("t.png"), 30, 60);
    data.categories({{QStringLiteral("Sea"), {wide, tall}}});
    M::MonitorCount = 1;
    M::ADAspect[1] = QStringLiteral("P");
    // Old text is put in the label so that its being empty later shows that the choice cleared it.
    skyloom::frmSkyloom()->lblDebug()->setText(QStringLiteral("old status"));
    skyloom::frmPreferences()->chkAspect()->setValue(true);
    skyloom::frmPreferences()->chkDuplicates()->setValue(false);

    M::selectSequentialPapers(QString());
    EXPECT_EQ(M::Papers[1], tall);
    EXPECT_EQ(M::lastCategories[1], QStringLiteral("Sea"));
    // A picture rejected on the way is recorded too, and the separator follows every entry, the
    // last one included.
    EXPECT_EQ(M::preUsedPapers[1], wide + QStringLiteral("|||||") + tall + QStringLiteral("|||||"));
    EXPECT_TRUE(skyloom::frmSkyloom()->lblDebug()->Text().isEmpty());
    EXPECT_EQ(M::categoryList.size(), 1);
    EXPECT_EQ(M::checkOrientation(wide, 1), QStringLiteral("wrongAspect"));

    // The log is written first, so its absence afterwards is the work of clearPreviousLog.
    data.write(QStringLiteral("categories/usedList.rsd"), {QStringLiteral("x")});
    M::clearPreviousLog();
    EXPECT_FALSE(data.exists(QStringLiteral("categories/usedList.rsd")));
    M::preferenceLocation = nullptr;
}

// The address is on the local machine, at a port where no server is expected, so the download
// fails without outside network access. Both calls return an empty path; the checkbox decides only
// whether the user is told.
TEST(Module1Choice, FailedPreviewDownloadShowsItsMessageOnlyWhenAsked) {
    DataFolder data;
    M::preferenceLocation =
        fw::FolderItem::fromPath(fw::Path::fromCarried(QFileInfo(data.root()).path()));
    fw::MessageRecorder recorder;
    skyloom::frmPreferences()->chkDisplayError()->setValue(false);
    EXPECT_EQ(M::downloadFlickrPreview(QStringLiteral("http://127.0.0.1:1/none.jpg")), QString());
    EXPECT_TRUE(recorder.messages().empty());
    skyloom::frmPreferences()->chkDisplayError()->setValue(true);
    EXPECT_EQ(M::downloadFlickrPreview(QStringLiteral("http://127.0.0.1:1/none.jpg")), QString());
    // The recorder spans both calls, so a count of one means that the first call stayed silent.
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text,
              QStringLiteral("Couldn't download photo, please try again later. Service may be "
                             "under maintenance"));
    M::preferenceLocation = nullptr;
}

TEST(Module1Mosaic, ProfileGridAndTheNoticeForTooFewPictures) {
    DataFolder data;
    M::preferenceLocation =
        fw::FolderItem::fromPath(fw::Path::fromCarried(QFileInfo(data.root()).path()));
    QDir(data.root()).mkpath(QStringLiteral("effects"));
    // The list counts from 0 and profile lines from 1, so line n is at index n - 1.
    QStringList profile(126, QString());
    profile[98] = QStringLiteral("2"); // line 99, tiles across
    profile[99] = QStringLiteral("2"); // line 100, tiles down
    data.write(QStringLiteral("effects/Monitor 1.cfg"), profile);
    data.categories({{QStringLiteral("Sea"), {"/p/1.jpg", "/p/2.jpg", "/p/3.jpg", "/p/4.jpg"}}});
    M::ADDesktopWidth[1] = 1920;
    M::ADDesktopHeight[1] = 1080;
    // Web pictures and separate cycling both change how tiles are drawn, so both are switched off
    // here.
    M::remoteWallpaper = 0;
    skyloom::frmPreferences()->chkCycleSep()->setValue(false);

    M::getRandomTile(1);
    // Two across by two down needs 4 tiles, and the pool holds exactly 4. The picture paths are
    // only text: tiles are drawn without the files being there.
    EXPECT_EQ(data.read(QStringLiteral("process/Mozaic 1.cfg")).size(), 4);

    fw::MessageRecorder recorder;
    data.categories({{QStringLiteral("Sea"), {"/p/1.jpg", "/p/2.jpg", "/p/3.jpg"}}});
    // Without this removal the file of the first draw would still be there and hide whether the
    // refused draw wrote one. Three pictures cannot fill four tiles.
    QFile::remove(data.path(QStringLiteral("process/Mozaic 1.cfg")));
    M::getRandomTile(1);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text,
              QStringLiteral("Insufficient wallpapers available for mozaic"));
    EXPECT_FALSE(data.exists(QStringLiteral("process/Mozaic 1.cfg")));
    M::preferenceLocation = nullptr;
}

} // namespace
