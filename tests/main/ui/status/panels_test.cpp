// The Current Wallpapers panel's rows and their actions, and the Categories panel.
#include "main/categories/categorylist.h"
#include "main/categories/categorysettings.h"
#include "main/ui/status/thumbnails.h"
#include "platform/core/desktopopen.h"
#include "platform/core/exceptions.h"
#include "statusfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

using namespace statustest;
using skyloom::AdvMenu_Cats1;
using skyloom::AdvMenu_CurrentWallpaper;
using skyloom::CurrentWallpapersPanel;

// Keeps what the row actions do outside the panel within reach of the test: deleted files land in
// a temporary Trash, and files or folders to be opened are recorded by the opener.
class WallpaperRows : public StatusTest {
protected:
    void SetUp() override {
        StatusTest::SetUp();
        // Comes before the variable is set, because without a valid temporary folder there is no
        // private place for the Trash.
        ASSERT_TRUE(trash.isValid());
        // The desktop's Trash lies in the Trash folder under XDG_DATA_HOME, so this keeps test
        // pictures out of the user's own one.
        qputenv("XDG_DATA_HOME", trash.path().toUtf8());
    }
    void TearDown() override {
        qunsetenv("XDG_DATA_HOME");
        StatusTest::TearDown();
    }
    // Row k holds path from category.
    CurrentWallpapersPanel* fill(int k, const QString& path, const QString& category) {
        // The accessor builds the panel if there is none and otherwise returns the existing one,
        // so several calls fill rows of the same panel. Rows are numbered from 1 to 10.
        CurrentWallpapersPanel* panel = AdvMenu_CurrentWallpaper();
        panel->txtFull(k)->setText(path);
        panel->setCategory(k, category);
        return panel;
    }
    QByteArray categoryList() const { return data.bytes(QStringLiteral("categories/cat_Sea.lst")); }

    QTemporaryDir trash;
    fw::OpenRecorder opener;
};

TEST_F(WallpaperRows, ANewPanelHasTenEmptyRowsAtTheirPlaces) {
    CurrentWallpapersPanel* panel = AdvMenu_CurrentWallpaper();
    EXPECT_EQ(panel->Title(), QStringLiteral("Current Wallpapers"));
    EXPECT_EQ(panel->Width(), 250);
    EXPECT_EQ(panel->Height(), 476);
    EXPECT_FALSE(panel->Visible());
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(panel->btnMon(row)->Text(), QStringLiteral("None"));
        EXPECT_EQ(panel->txtFull(row)->Text(), QStringLiteral("None"));
        // The label with the path ends left of the window's edge, so it is never seen. It only
        // holds the path that the row's buttons act on.
        EXPECT_LT(panel->txtFull(row)->Left() + panel->txtFull(row)->Width(), 0);
        // Rows are 46 apart: row 1 starts at 3 and row 10 at 3 + 46 * 9 = 417.
        EXPECT_EQ(panel->Canvas1(row)->Top(), 3 + 46 * (row - 1));
        EXPECT_TRUE(panel->btnRepeat(row)->Enabled());
        EXPECT_TRUE(panel->btnDeleteFile(row)->Enabled());
        EXPECT_TRUE(panel->btnOpenFile(row)->Icon());
    }
    EXPECT_EQ(panel->btnMon(10)->Top(), 421);
    // The Repeat buttons do not follow the row step exactly: from row 9 to row 10 they move by 47,
    // from 394 to 441. Their places can't be worked out from the canvas formula.
    EXPECT_EQ(panel->btnRepeat(9)->Top(), 394);
    EXPECT_EQ(panel->btnRepeat(10)->Top(), 441);
    EXPECT_EQ(panel->btnDeleteFile(1)->HelpTag(), QStringLiteral("Delete this wallpaper"));

    // The close box destroys it; the next use builds a fresh one.
    panel->txtFull(1)->setText(QStringLiteral("/x.jpg"));
    panel->requestClose(false);
    EXPECT_FALSE(skyloom::currentWallpapersExists());
    EXPECT_EQ(AdvMenu_CurrentWallpaper()->txtFull(1)->Text(), QStringLiteral("None"));
}

TEST_F(WallpaperRows, RowsWithoutAPictureDoNothing) {
    // "None" marks a row without a picture in whatever case it is written, and an empty path
    // counts the same.
    for (const QString& path : {QStringLiteral("None"), QStringLiteral("nOnE"), QString()}) {
        CurrentWallpapersPanel* panel = fill(2, path, QStringLiteral("Sea"));
        panel->btnRepeat_Action(2);
        panel->btnOpenLocation_Action(2);
        panel->btnOpenFile_Action(2);
        panel->btnDeleteFile_Action(2);
        EXPECT_TRUE(panel->btnRepeat(2)->Enabled());
        EXPECT_TRUE(panel->btnDeleteFile(2)->Enabled());
    }
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(opener.targets().isEmpty());
    EXPECT_EQ(M::forcedWallpapers[2], QString());
}

TEST_F(WallpaperRows, RepeatForcesTheRowsPictureOnItsMonitor) {
    CurrentWallpapersPanel* panel = fill(3, QStringLiteral("/pics/a.jpg"), QStringLiteral("Sea"));
    panel->btnRepeat_Action(3);
    // The row number is also the monitor number, so row 3 fills entry 3. Only this row's button is
    // switched off.
    EXPECT_EQ(M::forcedWallpapers[3], QStringLiteral("/pics/a.jpg"));
    EXPECT_EQ(status(), QStringLiteral("Current image assigned to repeat on monitor 3"));
    EXPECT_FALSE(panel->btnRepeat(3)->Enabled());
    EXPECT_TRUE(panel->btnRepeat(2)->Enabled());
}

TEST_F(WallpaperRows, OpenLocationAndOpenFile) {
    const QString picture = data.picture(QStringLiteral("sea/a.png"));
    CurrentWallpapersPanel* panel = fill(1, picture, QStringLiteral("Sea"));
    panel->btnOpenLocation_Action(1);
    panel->btnOpenFile_Action(1);
    // The first action opens the folder that holds the picture, the second the picture itself.
    EXPECT_EQ(opener.targets(), (QStringList{QFileInfo(picture).path(), picture}));

    opener.clear();
    // Refills the same row, so the panel pointer taken above stays good. A web address has no
    // local folder or file, and nothing is opened for it.
    fill(1, QStringLiteral("http://example.org/a.jpg"), QStringLiteral("Sea"));
    panel->btnOpenLocation_Action(1);
    panel->btnOpenFile_Action(1);
    EXPECT_TRUE(opener.targets().isEmpty());
}

TEST_F(WallpaperRows, DeleteTrashesThePictureAndTakesItOutOfItsCategory) {
    const QString a = data.picture(QStringLiteral("a.png"));
    const QString b = data.picture(QStringLiteral("b.png"));
    data.categories({{QStringLiteral("Sea"), {a, b}}});
    CurrentWallpapersPanel* panel = fill(1, a, QStringLiteral("Sea"));

    // Answers the question with no. It is still asked, which is why two messages are counted after
    // the second try, but the file, the category entry and the button must stay as they were.
    messages.setAnswer(false);
    panel->btnDeleteFile_Action(1);
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(categoryList().contains(a.toUtf8()));
    EXPECT_TRUE(panel->btnDeleteFile(1)->Enabled());

    messages.setAnswer(true);
    panel->btnDeleteFile_Action(1);
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.messages()[1].text,
              QStringLiteral("Are you sure you want to delete this file"));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(trash.path() + QStringLiteral("/Trash/files/a.png")));
    EXPECT_FALSE(categoryList().contains(a.toUtf8()));
    EXPECT_TRUE(categoryList().contains(b.toUtf8()));
    // The button goes off only once both the file and its category entry are gone. The failed
    // deletes in the tests below leave it on for another try.
    EXPECT_FALSE(panel->btnDeleteFile(1)->Enabled());
}

TEST_F(WallpaperRows, DeleteOfAFileAlreadyGoneStillTakesItOutOfItsCategory) {
    const QString a = data.picture(QStringLiteral("a.png"));
    data.categories({{QStringLiteral("Sea"), {a}}});
    // With the file gone there is nothing to move to the Trash. The action takes this as deleted
    // already and goes on to clean the category list.
    ASSERT_TRUE(QFile::remove(a));
    CurrentWallpapersPanel* panel = fill(1, a, QStringLiteral("Sea"));
    panel->btnDeleteFile_Action(1);
    EXPECT_EQ(messages.messages().size(), 1u); // the question only
    EXPECT_FALSE(categoryList().contains(a.toUtf8()));
    EXPECT_FALSE(panel->btnDeleteFile(1)->Enabled());
}

TEST_F(WallpaperRows, DeleteRefusesWhatIsNoPictureAndKeepsTheEntry) {
    const QString folder = data.outside(QStringLiteral("pictures"));
    const QString text = data.outside(QStringLiteral("pictures/notes.txt"));
    // Opening for writing creates an empty file, and the temporary object closes it at the end of
    // the statement.
    QFile(text).open(QIODevice::WriteOnly);
    const QString a = data.picture(QStringLiteral("a.png"));
    // The folder and the text file are listed on purpose, so that a refused delete has an entry it
    // could wrongly remove.
    data.categories({{QStringLiteral("Sea"), {a, folder, text}}});
    for (const QString& path : {folder, text, QStringLiteral("http://example.org/a.jpg")}) {
        CurrentWallpapersPanel* panel = fill(1, path, QStringLiteral("Sea"));
        panel->btnDeleteFile_Action(1);
        EXPECT_EQ(messages.messages().back().text, QStringLiteral("Couldn't delete image"));
        EXPECT_TRUE(panel->btnDeleteFile(1)->Enabled());
        // The address is never a file on disk, so only the folder and the text file are checked
        // for still being there.
        EXPECT_TRUE(QFileInfo::exists(path) || path.startsWith(QStringLiteral("http")));
    }
    EXPECT_TRUE(categoryList().contains(text.toUtf8()));
    EXPECT_TRUE(QFile::exists(a));

    // A picture whose category list is gone: already in the Trash, then the message.
    QFile::remove(data.path(QStringLiteral("categories/cat_Sea.lst")));
    CurrentWallpapersPanel* panel = fill(1, a, QStringLiteral("Sea"));
    panel->btnDeleteFile_Action(1);
    EXPECT_EQ(messages.messages().back().text, QStringLiteral("Couldn't delete image"));
    EXPECT_TRUE(panel->btnDeleteFile(1)->Enabled());
}

TEST_F(StatusTest, ThumbnailsAreStretchedAndTaggedWithTheMonitorsCategory) {
    M::lastCategories[3] = QStringLiteral("Sea");
    const QString picture = data.picture(QStringLiteral("wide.png"), 400, 100);
    // The category shown comes from lastCategories for the monitor, not from the second argument.
    M::showThumbnail(picture, QStringLiteral("ignored"), 3);
    CurrentWallpapersPanel* panel = AdvMenu_CurrentWallpaper();
    EXPECT_EQ(panel->category(3), QStringLiteral("Sea"));
    ASSERT_TRUE(panel->Canvas1(3)->Backdrop());
    // A picture of 400 x 100 fitted with its proportions kept would be 60 x 15. Getting the full
    // 60 x 44 shows that it is stretched.
    EXPECT_EQ(panel->Canvas1(3)->Backdrop()->Width(), 60);
    EXPECT_EQ(panel->Canvas1(3)->Backdrop()->Height(), 44);
    EXPECT_EQ(panel->Canvas1(3)->Backdrop()->Pixel(30, 22), QColor(Qt::darkCyan));

    // An empty path, an address and a missing file all give the placeholder.
    M::lastCategories[2] = QStringLiteral("Other");
    for (const QString& path : {QString(), QStringLiteral("http://example.org/a.jpg"),
                                data.outside(QStringLiteral("gone.png"))}) {
        M::showThumbnail(path, QString(), 2);
        ASSERT_TRUE(panel->Canvas1(2)->Backdrop());
        // The placeholder is a picture too, so the test can only tell it by its colour in the
        // middle. The row's category is set all the same.
        EXPECT_NE(panel->Canvas1(2)->Backdrop()->Pixel(30, 22), QColor(Qt::darkCyan));
        EXPECT_EQ(panel->category(2), QStringLiteral("Other"));
    }
    M::showThumbnail(picture, QString(), 11); // no such row: ignored
}

TEST(FileName, TheTextAfterTheLastSlash) {
    EXPECT_EQ(M::getFilename(QString()), QString());
    // A path that ends in a slash has no name, so the result is empty rather than the last
    // folder's name.
    EXPECT_EQ(M::getFilename(QStringLiteral("/pics/sea/")), QString());
    EXPECT_EQ(M::getFilename(QStringLiteral("plain.jpg")), QStringLiteral("plain.jpg"));
    EXPECT_EQ(M::getFilename(QStringLiteral("/pics/a.jpg")), QStringLiteral("a.jpg"));
    EXPECT_EQ(M::getFilename(QStringLiteral("http://host/p/b.jpg")), QStringLiteral("b.jpg"));
}

class CategoriesPanelTest : public StatusTest {
protected:
    void SetUp() override {
        StatusTest::SetUp();
        // Fields are separated by "{}" and counted from 0, the name first. Field 1 is the enabled
        // flag: "Sea" has 0 and is off, "Hills" has 1 and is on, and "Odd" has no such field.
        data.write(QStringLiteral("categories/categories.lst"),
                   {"Sea{}0{}0{}{}{}0{}{}{}{}{}0{}{}0{}{}{}{}",
                    "Hills{}1{}0{}{}{}0{}{}{}{}{}0{}{}0{}{}{}{}", "Odd"});
        // Must follow the write, since it reads that file. The rows reach the panel through the
        // store's windows object below, in file order: Sea 0, Hills 1, Odd 2.
        M::LoadCategories();
    }
    // Changing the index also runs the panel's selection handling, which sets the button's
    // caption.
    void select(int row) { AdvMenu_Cats1()->lstCategories()->setListIndex(row); }
    QString caption() const { return AdvMenu_Cats1()->chkCategoryEnabled()->Caption(); }

    // The store fills the floating panel, and records debug lines as every status test does.
    class PanelWindows : public Windows {
    public:
        using Windows::Windows;
        void clearFloatingPanel() override { AdvMenu_Cats1()->lstCategories()->DeleteAllRows(); }
        void addToFloatingPanel(const QString& name) override {
            AdvMenu_Cats1()->lstCategories()->AddRow(name);
        }
    };
    // As a member it is in place before SetUp runs, so the load there already fills the real
    // panel. The scope ends with the fixture.
    skyloom::categories::ScopedStoreWindows panelWindows_{std::make_shared<PanelWindows>(*this)};
};

TEST_F(CategoriesPanelTest, CaptionShowsTheSelectedStateAndTheButtonSwitchesIt) {
    skyloom::CategoriesPanel* panel = AdvMenu_Cats1();
    EXPECT_EQ(panel->Width(), 275);
    EXPECT_EQ(panel->Height(), 264);
    ASSERT_EQ(panel->lstCategories()->ListCount(), 3);
    EXPECT_EQ(caption(), QStringLiteral("Select Category"));
    panel->chkCategoryEnabled_Action(); // nothing selected
    EXPECT_EQ(caption(), QStringLiteral("Select Category"));

    select(1);
    EXPECT_EQ(caption(), QStringLiteral("Enabled"));
    select(2); // no field 1
    EXPECT_EQ(caption(), QStringLiteral("Enabled"));
    select(0);
    EXPECT_EQ(caption(), QStringLiteral("Disabled"));

    // Switches Sea from 0 to 1 and reloads the list, which loses the selection. The caption still
    // tells the state just stored.
    panel->chkCategoryEnabled()->Push();
    EXPECT_EQ(M::getCategorySetting(QStringLiteral("Sea"), 1), QStringLiteral("1"));
    EXPECT_EQ(caption(), QStringLiteral("Enabled"));
    EXPECT_EQ(panel->lstCategories()->ListIndex(), -1); // reloaded
    // Without a selection the push has no category to switch, so Sea stays at 1. Another switch
    // needs a new selection first, as below.
    panel->chkCategoryEnabled()->Push();
    EXPECT_EQ(M::getCategorySetting(QStringLiteral("Sea"), 1), QStringLiteral("1"));

    select(0);
    panel->chkCategoryEnabled()->Push();
    EXPECT_EQ(M::getCategorySetting(QStringLiteral("Sea"), 1), QStringLiteral("0"));
    EXPECT_EQ(caption(), QStringLiteral("Disabled"));

    // Escape presses the button.
    panel->Show();
    select(1);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Hills was on, so a press that reaches the button turns its flag from 1 to 0.
    QCoreApplication::sendEvent(panel, &escape);
    EXPECT_EQ(M::getCategorySetting(QStringLiteral("Hills"), 1), QStringLiteral("0"));
}

// A list that cannot be read is not written over: the button says which category was not
// enabled, that the change was not kept, and names the whole list on a line of its own.
TEST_F(CategoriesPanelTest, AToggleThatCannotBeStoredSaysWhatWasNotKept) {
    skyloom::CategoriesPanel* panel = AdvMenu_Cats1();
    select(0);
    ASSERT_EQ(caption(), QStringLiteral("Disabled"));
    const QString list = data.path(QStringLiteral("categories/categories.lst"));
    ASSERT_TRUE(QFile::remove(list));
    // A named pipe takes the list's place: the path exists, but it holds no list that can be read.
    // Taking away read permission would not stop a test run as root.
    ASSERT_EQ(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    QString told;
    try {
        // If nothing is thrown, the text stays empty and the comparison below fails, so a silent
        // failure is caught as well.
        panel->chkCategoryEnabled_Action();
    } catch (const fw::IOException& e) {
        told = e.Message();
    }
    EXPECT_EQ(told, QStringLiteral("\"Sea\" was not enabled: the change could not be saved, so it "
                                   "was not kept.\n\nThe category list cannot be read and is left "
                                   "as it is:\n") +
                        list);
    // The new state must not linger in memory either: the caption and the setting both show what
    // held before the push.
    EXPECT_EQ(caption(), QStringLiteral("Disabled"));
    EXPECT_EQ(M::getCategorySetting(QStringLiteral("Sea"), 1), QStringLiteral("0"));
}

TEST_F(CategoriesPanelTest, TheCloseBoxOnlyHidesIt) {
    skyloom::CategoriesPanel* panel = AdvMenu_Cats1();
    panel->Show();
    select(0);
    // The close is refused and the panel only hidden, so the same object with its selection is
    // there at the next use. The Current Wallpapers panel, in contrast, is destroyed by the same
    // call.
    EXPECT_FALSE(panel->requestClose(false));
    EXPECT_FALSE(panel->Visible());
    EXPECT_EQ(AdvMenu_Cats1(), panel);
    EXPECT_EQ(caption(), QStringLiteral("Disabled"));
    EXPECT_TRUE(panel->requestClose(true));
}

} // namespace
