// The Wallpapers page and the picture menu: the menu's items and the row under the pointer,
// forcing pictures onto monitors, opening with a chosen program, deleting to the Trash, drops.
#include "tests/main/ui/categorypanel/panelfixture.h"

#include "main/categories/categorypanel.h"
#include "main/ui/categorypanel/importcategories.h"
#include "main/ui/categorypanel/picturemenu.h"
#include "main/ui/dialogs/storedialogs/newcategorywindow.h"
#include "platform/core/atomicreplace.h"
#include "platform/core/bytetext.h"
#include "platform/ui/filepicker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QThread>
#include <QTreeView>
#include <cerrno>
#include <cstdio>
#include <functional>

using namespace paneltest;
using skyloom::categorypanel::cxtWallpaper_Action;

namespace {

class Pictures : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        a = file("pics/a.jpg");
        b = file("pics/b.png");
        c = file("pics/c.jpg");
        load("Sea{}1{}0{}{}{}0{}\n");
        write("categories/cat_Sea.lst",
              (a + "{}{}\n" + b + "{}{}\n" + "http://example.org/d.jpg{}{}\n" + c + "{}{}\n")
                  .toUtf8());
        select("Sea");
        list = frmSkyloom()->lstWallFiles();
        ASSERT_EQ(list->ListCount(), 4);
    }
    void rightClick(int row) {
        frmSkyloom()->Show();
        QCoreApplication::processEvents();
        QWidget* viewport = list->tree()->viewport();
        const QPointF at(list->rowRect(row).center());
        QMouseEvent down(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::RightButton,
                         Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::RightButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &up);
    }
    QStringList selectedRows() const {
        QStringList rows;
        for (int r = 0; r < list->ListCount(); ++r) {
            if (list->Selected(r)) {
                rows << list->Cell(r, 0);
            }
        }
        return rows;
    }
    QString a, b, c;
    fw::ListBox* list = nullptr;
};

TEST_F(Pictures, TheMenuFollowsTheRowUnderThePointer) {
    list->setSelected(3, true);
    rightClick(0); // an unselected row under the pointer is selected alone
    EXPECT_EQ(selectedRows(), QStringList{a});
    rightClick(2); // a web picture
    EXPECT_EQ(selectedRows(), QStringList{"http://example.org/d.jpg"});
    list->setListIndex(-1);
    list->setSelected(0, true);
    list->setSelected(1, true);
    rightClick(1); // a selected row keeps the selection
    ASSERT_EQ(dialogs->log.size(), 3);
    const QString local = "Popup: Open image|Open image with...|Open containing folder|Create "
                          "description file|-|Delete image|-|Assign to monitor 1|Assign to "
                          "monitor 2|Change on monitor 1|Change on monitor 2";
    EXPECT_EQ(dialogs->log[0], local);
    EXPECT_EQ(dialogs->log[1], "Popup: -|Assign to monitor 1|Assign to monitor 2|Change on "
                               "monitor 1|Change on monitor 2");
    EXPECT_EQ(dialogs->log[2], local);
    EXPECT_EQ(selectedRows(), (QStringList{a, b}));
}

TEST_F(Pictures, AChosenItemRunsOnTheSelectionAndFocusesChangeNow) {
    list->setSelected(1, true);
    dialogs->menuChoices << "Assign to monitor 2";
    rightClick(1);
    EXPECT_EQ(M::forcedWallpapers[2], b);
    EXPECT_EQ(M::forcedfiles[2], b);
    EXPECT_TRUE(list->CellItalic(1, 1));
    EXPECT_EQ(frmSkyloom()->lblAction()->Text(), "Specific image set for monitor 2 on next change");
    EXPECT_TRUE(M::forcedMode.isEmpty());
}

TEST_F(Pictures, ChangeOnAMonitorKeepsTheOthersAndStartsAForcedChange) {
    M::MonitorCount = 3;
    M::lastPaperFile[1] = "/shown/one.jpg";
    M::lastPaperFile[3] = "/shown/three.jpg";
    list->setSelected(3, true);
    list->setSelected(0, true); // the selected row nearest the top counts
    cxtWallpaper_Action("change on monitor 2");
    EXPECT_EQ(M::forcedWallpapers[1], "/shown/one.jpg");
    EXPECT_EQ(M::forcedWallpapers[2], a);
    EXPECT_EQ(M::forcedWallpapers[3], "/shown/three.jpg");
    EXPECT_EQ(M::forcedfiles[3], "/shown/three.jpg");
    EXPECT_EQ(frmSkyloom()->lblAction()->Text(), "Changing current image set for monitor 2");
    EXPECT_EQ(M::forcedMode, "FORCE");

    // A monitor beyond the slots, or no selection, forces nothing.
    M::forcedWallpapers = {};
    cxtWallpaper_Action("Assign to monitor 11");
    list->setListIndex(-1);
    cxtWallpaper_Action("Assign to monitor 1");
    EXPECT_EQ(M::forcedWallpapers, M::PerMonitor<QString>{});
}

TEST_F(Pictures, OpenWithHandsEachPictureAsTheOneArgument) {
    const QString out = dir.filePath("args.txt");
    const QString program =
        file("apps/viewer",
             QString("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> '%1'\n").arg(out).toUtf8());
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    list->setSelected(0, true);
    list->setSelected(2, true); // a web picture is passed over
    dialogs->files << program;
    cxtWallpaper_Action("Open image with...");
    EXPECT_EQ(dialogs->starts, QStringList{"/usr/bin"});
    EXPECT_EQ(M::imageBrowsePath, dir.filePath("apps") + "/");

    QElapsedTimer clock;
    clock.start();
    QByteArray got;
    while (clock.elapsed() < 10000 && !got.endsWith('\n')) {
        QThread::msleep(20);
        QFile f(out);
        got = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    EXPECT_EQ(got, "1\n" + a.toUtf8() + "\n");

    // Cancelled: the dialog starts where the last program lay, and nothing changes.
    cxtWallpaper_Action("Open image with...");
    EXPECT_EQ(dialogs->starts.last(), dir.filePath("apps") + "/");
    EXPECT_EQ(M::imageBrowsePath, dir.filePath("apps") + "/");
}

// The folder is kept as one settings line, so a folder whose name holds a line break is not
// taken: the last folder stays and the user is told why.
TEST_F(Pictures, OpenWithKeepsTheLastFolderWhenTheNewOneHoldsALineBreak) {
    M::imageBrowsePath = dir.filePath("apps") + "/";
    for (const char* folder : {"ap\nps", "ap\rps", "ap\r\nps"}) {
        SCOPED_TRACE(QByteArray(folder).toHex().constData());
        const QString program = file(QString::fromUtf8(folder) + "/viewer", "#!/bin/sh\n");
        const fw::MessageRecorder told;
        dialogs->files << program;
        cxtWallpaper_Action("Open image with...");
        EXPECT_EQ(M::imageBrowsePath, dir.filePath("apps") + "/");
        ASSERT_EQ(told.messages().size(), 1u);
        EXPECT_TRUE(told.messages()[0].text.contains("line break"))
            << told.messages()[0].text.toStdString();
    }
}

// A name picked for what a category keeps in one line (a picture added by hand, the folder of a
// new or imported category) is refused when it holds a line break: the user is told why, once,
// and the list and the fields stay as they were.
TEST_F(Pictures, APickedNameWithALineBreakIsRefusedAndToldWhyOnce) {
    const int rows = list->ListCount();
    skyloom::NewCategoryWindow* created = skyloom::frmNewCategory();
    skyloom::ImportCategoriesWindow* imported = skyloom::frmImportCategories();
    for (const char* name : {"ne\nw", "ne\rw", "ne\r\nw"}) {
        SCOPED_TRACE(QByteArray(name).toHex().constData());
        const QString folder = dir.filePath(QString::fromUtf8(name));
        const struct {
            const char* picker;
            std::function<void()> pick;
        } pickers[] = {
            {"Add Files",
             [&] {
                 dialogs->files << file(QString::fromUtf8(name) + "/d.jpg");
                 frmSkyloom()->btnAddFiles()->Push();
                 EXPECT_EQ(list->ListCount(), rows);
             }},
            {"New Category's Browse",
             [&] {
                 dialogs->folders << folder + "/";
                 created->btnFolderSelect()->Push();
                 EXPECT_EQ(created->txtWatchFolder()->Text(), QString());
             }},
            {"Import Categories' Browse",
             [&] {
                 dialogs->folders << folder + "/";
                 imported->btnFolderSelect()->Push();
                 EXPECT_EQ(imported->txtWatchFolder()->Text(), QString());
             }},
        };
        for (const auto& picker : pickers) {
            SCOPED_TRACE(picker.picker);
            const fw::MessageRecorder told;
            picker.pick();
            ASSERT_EQ(told.messages().size(), 1u);
            EXPECT_TRUE(told.messages()[0].text.contains("its path holds a line break"))
                << told.messages()[0].text.toStdString();
            EXPECT_TRUE(told.messages()[0].text.contains(u"\n\n" + folder + u'/'))
                << told.messages()[0].text.toStdString();
        }
    }
    fw::SingleInstance<skyloom::NewCategoryWindow>::destroy();
    fw::SingleInstance<skyloom::ImportCategoriesWindow>::destroy();
}

TEST_F(Pictures, OpenCommandsActOnPictureFilesOnly) {
    list->AddRow(QStringList{file("notes.txt"), "notes.txt"});
    for (int r = 0; r < list->ListCount(); ++r) {
        list->setSelected(r, true);
    }
    cxtWallpaper_Action("OPEN IMAGE");
    EXPECT_EQ(opener.targets(), (QStringList{a, b, c}));
    opener.clear();
    cxtWallpaper_Action("Open containing folder");
    EXPECT_EQ(opener.targets().size(), 4); // the web picture has no folder
    EXPECT_EQ(opener.targets().first(), dir.filePath("pics"));
}

TEST_F(Pictures, DeleteMovesToTheTrashAndSavesTheCategory) {
    list->setSelected(0, true);
    list->setSelected(1, true);
    messages.setAnswer(false);
    cxtWallpaper_Action("Delete image");
    EXPECT_EQ(list->ListCount(), 4);

    messages.setAnswer(true);
    cxtWallpaper_Action("Delete image");
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_TRUE(QFile::exists(dir.filePath("share/Trash/files/a.jpg")));
    EXPECT_EQ(list->ListCount(), 2);
    const QByteArray saved = read("categories/cat_Sea.lst");
    EXPECT_FALSE(saved.contains("a.jpg"));
    EXPECT_FALSE(saved.contains("b.png"));
    EXPECT_TRUE(saved.contains("c.jpg"));
    EXPECT_EQ(messageTexts(), QStringList(2, "Are you sure you want to delete these files "
                                             "permanently?"));
}

TEST_F(Pictures, AFailedMoveToTheTrashKeepsTheRow) {
    // The Trash cannot be made where a plain file stands.
    file("blocked");
    qputenv("XDG_DATA_HOME", dir.filePath("blocked").toUtf8());
    list->setSelected(3, true);
    messages.setAnswer(true);
    cxtWallpaper_Action("Delete image");
    EXPECT_TRUE(QFile::exists(c));
    EXPECT_EQ(list->ListCount(), 4);
    EXPECT_EQ(messageTexts().last(), "Could not move to the Trash: " + c);
}

TEST_F(Pictures, ARowWhosePictureIsGoneIsRemovedAndTheCategorySaved) {
    ASSERT_TRUE(QFile::remove(a));
    list->setSelected(0, true);
    list->setSelected(2, true); // a web picture stays
    messages.setAnswer(true);
    cxtWallpaper_Action("Delete image");
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->Cell(0, 0), b);
    EXPECT_FALSE(read("categories/cat_Sea.lst").contains("a.jpg"));

    fw::ListBox* log = skyloom::frmPreferences()->lstLog();
    log->AddRow(QStringList{a, "a.jpg", "1", "2026-01-01 10:00:00"});
    log->setListIndex(0);
    cxtWallpaper_Action("Delete image from log");
    EXPECT_EQ(log->ListCount(), 0);
    EXPECT_EQ(messageTexts().filter("Could not").size(), 0);
}

TEST_F(Pictures, LogCommandsUseTheHistoryRow) {
    fw::ListBox* log = skyloom::frmPreferences()->lstLog();
    log->AddRow(QStringList{c, "c.jpg", "1", "2026-01-01 10:00:00"});
    log->setListIndex(0);
    M::lastPaperFile[1] = "/shown/one.jpg";
    cxtWallpaper_Action("Assign log image to change monitor 2");
    EXPECT_EQ(M::forcedWallpapers[1], "/shown/one.jpg");
    EXPECT_EQ(M::forcedWallpapers[2], c);
    EXPECT_EQ(M::forcedfiles[2], ""); // the picture list's marks stay
    EXPECT_EQ(M::forcedMode, "FORCE");

    messages.setAnswer(true);
    cxtWallpaper_Action("Delete image from log");
    EXPECT_EQ(messageTexts().last(),
              "Are you sure you want to delete these files permanently?\n" + c);
    EXPECT_EQ(log->ListCount(), 0);
    EXPECT_FALSE(QFile::exists(c));
}

TEST_F(Pictures, RemoveAndClearRewriteTheListButLeaveThePictures) {
    SaveCounter counter(data("categories"));
    frmSkyloom()->btnRemoveFiles()->Push(); // nothing selected: nothing saved
    EXPECT_EQ(counter.saves(), 0);
    list->setSelected(1, true);
    list->setSelected(3, true);
    frmSkyloom()->btnRemoveFiles()->Push();
    ASSERT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->Cell(1, 0), "http://example.org/d.jpg");
    const QByteArray kept = read("categories/cat_Sea.lst");
    EXPECT_TRUE(kept.contains("a.jpg") && kept.contains("d.jpg"));
    EXPECT_FALSE(kept.contains("b.png") || kept.contains("c.jpg"));
    EXPECT_TRUE(QFile::exists(b) && QFile::exists(c));
    EXPECT_TRUE(messages.messages().empty()); // no question

    frmSkyloom()->btnClearFiles()->Push();
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(read("categories/cat_Sea.lst"), "");
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(Pictures, ARefreshKeepsTheChosenPicturesByEntryAndTheHeadingCountsTheRows) {
    skyloom::MainWindow* w = frmSkyloom();
    const auto heading = [w] {
        return w->grpWallpapers()->Text();
    };
    EXPECT_EQ(heading(), "Sea (4) : ");
    list->setSelected(1, true); // b
    list->setSelected(2, true); // the web picture
    // An update rewrites the list with a new picture in front, and its refresh shows it again.
    const QString n = file("pics/new.jpg");
    write("categories/cat_Sea.lst", (n + "{}{}\n" + a + "{}{}\n" + b + "{}{}\n" +
                                     "http://example.org/d.jpg{}{}\n" + c + "{}{}\n")
                                        .toUtf8());
    M::displayCategory("Sea");
    ASSERT_EQ(list->ListCount(), 5);
    EXPECT_EQ(selectedRows(), (QStringList{b, "http://example.org/d.jpg"}));
    EXPECT_EQ(heading(), "Sea (5) : ");

    w->btnRemoveFiles()->Push();
    EXPECT_EQ(heading(), "Sea (3) : ");
    EXPECT_EQ(read("categories/cat_Sea.lst"), (n + "{}{}\n" + a + "{}{}\n" + c + "{}{}\n"));

    // Added, or cleared, the count follows too.
    dialogs->files << file("more/e.jpg");
    w->btnAddFiles()->Push();
    EXPECT_EQ(heading(), "Sea (4) : ");
    w->btnClearFiles()->Push();
    EXPECT_EQ(heading(), "Sea (0) : ");
}

TEST_F(Pictures, ASelectionGoesWithItsCategoryOnly) {
    // The same picture in another category is not selected there.
    write("categories/categories.lst", "Sea{}1{}0{}{}{}0{}\nSky{}1{}0{}{}{}0{}\n");
    M::LoadCategories();
    write("categories/cat_Sky.lst", (a + "{}{}\n").toUtf8());
    select("Sea");
    list->setSelected(0, true);
    select("Sky");
    ASSERT_EQ(list->ListCount(), 1);
    EXPECT_TRUE(selectedRows().isEmpty());

    // With no category selected, Remove says so and takes no row out.
    frmSkyloom()->lstCategories()->setListIndex(-1);
    list->setSelected(0, true);
    frmSkyloom()->btnRemoveFiles()->Push();
    EXPECT_EQ(messageTexts(), QStringList{"Please select a category first"});
    EXPECT_EQ(list->ListCount(), 1);
}

TEST_F(Pictures, CaptionMakesMissingDescriptionsAndEditOpensEachPicture) {
    const QString old = file("pics/c.txt", "my words\n");
    list->setSelected(0, true);
    list->setSelected(3, true);
    frmSkyloom()->btnCreateDescription()->Push();
    QFile made(dir.filePath("pics/a.txt"));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll(), "Replace with description\n");
    QFile kept(old);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "my words\n");
    EXPECT_EQ(opener.targets(), (QStringList{dir.filePath("pics/a.txt"), old}));

    // Edit: a picture that cannot be opened says so; the others still open.
    opener.clear();
    ASSERT_TRUE(QFile::remove(a));
    frmSkyloom()->btnCreateDescription1()->Push();
    EXPECT_EQ(messageTexts(), QStringList{"Failed to open file"});
    EXPECT_EQ(opener.targets(), QStringList{c});

    // No program opens text: the user is told once, and every description is still made.
    opener.clear();
    opener.setRefusing(true);
    list->setSelected(1, true);
    frmSkyloom()->btnCreateDescription()->Push();
    const QString first = dir.filePath("pics/a.txt");
    EXPECT_EQ(messageTexts().mid(1), QStringList{"No program is set to open " + first});
    EXPECT_EQ(opener.targets(), QStringList{first});
    EXPECT_TRUE(QFile::exists(dir.filePath("pics/b.txt")));
}

TEST_F(Pictures, DroppedPicturesAreAddedInOrderAndShownOnce) {
    const QString d = file("more/d.tif");
    const QString e = file("more/e.bmp");
    fw::DragItem item;
    item.files << d << file("more/readme.txt") << e;
    list->DropObject(item, 1);
    ASSERT_EQ(list->ListCount(), 6);
    EXPECT_EQ(list->Cell(4, 0), d);
    EXPECT_EQ(list->Cell(5, 0), e);
}

TEST_F(Pictures, AddStartsWhereTheLastPickWas) {
    const QString d = file("more/d.jpg");
    dialogs->files << d;
    frmSkyloom()->btnAddFiles()->Push();
    EXPECT_EQ(list->ListCount(), 5);
    EXPECT_EQ(M::previousFolderPath, d);
    frmSkyloom()->btnAddFiles()->Push(); // cancelled
    EXPECT_EQ(dialogs->starts, (QStringList{dir.path(), d}));
    EXPECT_EQ(list->ListCount(), 5);
}

// A picture named in Latin-1 bytes, chosen through Add in the framework's picker (driven as a
// person would, from where Add opens it): the picker shows it by its readable name, and the
// category gets its bytes, in its list and in its file.
TEST_F(Pictures, AddChoosesAPictureNamedInLatin1Bytes) {
    const QByteArray folder = QFile::encodeName(dir.filePath("latin"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("latin")));
    const QByteArray picture = QByteArray(folder + "/caf\xE9.jpg");
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(dir.filePath("latin/plain.jpg")));
    ASSERT_EQ(::rename(QByteArray(folder + "/plain.jpg").constData(), picture.constData()), 0);
    M::previousFolderPath = fw::textFromBytes(QByteArray(folder + "/"));

    struct Picking : fw::DialogSink {
        QStringList shown;
        QString openFileIn(const QString& prompt, const QString& filter,
                           const QString& start) override {
            fw::FilePicker picker(fw::FilePicker::Mode::File, prompt, filter, start, {});
            shown = picker.rows();
            picker.selectRow(int(shown.indexOf(QStringLiteral("caf\u00E9.jpg"))));
            picker.acceptChoice();
            return picker.chosen();
        }
    };
    const auto picking = std::make_shared<Picking>();
    fw::setDialogSink(picking);
    frmSkyloom()->btnAddFiles()->Push();
    EXPECT_TRUE(picking->shown.contains(QStringLiteral("caf\u00E9.jpg")))
        << picking->shown.join(u'|').toStdString();
    ASSERT_EQ(list->ListCount(), 5);
    QStringList rows;
    for (int row = 0; row < list->ListCount(); ++row) {
        rows << list->Cell(row, 0);
    }
    EXPECT_TRUE(rows.contains(fw::textFromBytes(picture)));
    EXPECT_TRUE(read("categories/cat_Sea.lst").contains(QByteArray(picture + "{}")));
    fw::setDialogSink(nullptr);
}

// The category saves on a data folder that cannot be written: each press tells once, naming the
// category whose change was not kept, and the file keeps what it held.
TEST_F(Pictures, OnADataFolderThatCannotBeWrittenACategorySaveTellsOnceWhatWasNotSaved) {
    const QByteArray before = read("categories/cat_Sea.lst");
    const qsizetype told = messageTexts().size();
    {
        const fw::testseams::ScopedTemporaryRefusal refusal(EACCES);
        list->setSelected(0, true);
        list->setSelected(3, true);
        frmSkyloom()->btnRemoveFiles()->Push();
    }
    const QStringList said = messageTexts().mid(told);
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    EXPECT_TRUE(said.front().contains(QStringLiteral("the category Sea was not saved: ")))
        << said.front().toStdString();
    EXPECT_EQ(read("categories/cat_Sea.lst"), before);
}

TEST_F(Pictures, PreviewFollowsTheSelectionWhenAskedFor) {
    // The fixture's pictures cannot be decoded, so each preview leaves its error on the label.
    const auto previewed = [] {
        if (!fw::SingleInstance<skyloom::PreviewWindow>::exists()) {
            return false;
        }
        fw::Label* label = skyloom::frmPreview()->lblImageDim();
        const bool shown = !label->Text().isEmpty();
        label->setText(QString());
        return shown;
    };
    // A hidden preview follows the selection only when asked to.
    skyloom::frmPreview()->Hide();
    previewed(); // the fixture's window starts with a text of its own
    list->setListIndex(1);
    EXPECT_FALSE(previewed());
    skyloom::frmPreferences()->chkAutoPreview()->setValue(true);
    list->setListIndex(2);
    EXPECT_TRUE(previewed());
    frmSkyloom()->btnPreviewWall()->Push();
    EXPECT_TRUE(previewed());
    // An open preview follows the selection unasked.
    skyloom::frmPreferences()->chkAutoPreview()->setValue(false);
    skyloom::frmPreview()->Show();
    list->setListIndex(0);
    EXPECT_TRUE(previewed());
}

} // namespace
