// The keyword-import window with the real category store and metadata reader (offscreen) over a
// data folder of its own, on pictures that ImageMagick and exiftool make: filing by keywords,
// General, a second import, entries that fail, names from keywords, refused paths, Browse, Help.
#include "main/categories/categorylist.h"
#include "main/categories/picturesummary.h"
#include "main/categories/storewindows.h"
#include "main/state/debuglist.h"
#include "main/state/module1.h"
#include "main/ui/dialogs/storedialogs/importxmpwindow.h"
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/debugwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/desktopopen.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "tests/main/metadata/fixtures.h"
#include "tests/main/ui/windowtestkit.h"
#include "tests/support/printers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace skyloom;
namespace M = skyloom::Module1;

namespace {

// Expected records of categories.lst without their line end, with the fields parted by "{}". The
// keyword "sea side" loses its blank in the record's name. The second field is 1 in the records
// that an import makes.
const QByteArray kSeaSide = "seaside{}1{}0{}{}{}0{}{}{}{}{}";
const QByteArray kSunset = "sunset{}1{}0{}{}{}0{}{}{}{}{}";
const QByteArray kGeneral = "General{}1{}0{}{}{}0{}{}{}{}{}";

// How a picture list's entry for the picture begins.
QByteArray entryStart(const QString& picture) {
    // The "{}" that ends the path field belongs to the prefix, so that an entry for a longer path
    // with the same beginning does not match.
    return (picture + u"{}"_s).toUtf8();
}

// Runs the import window against two temporary folders, one for the store's data and one for
// pictures. The windows and the Module1 values are global and outlive a test, so SetUp and
// TearDown both put them back.
class ImportXMP : public ::testing::Test {
protected:
    void SetUp() override {
        // Windows left by an earlier test go first, so that the frm functions used below and in
        // the tests build new ones.
        destroyWindows();
        ASSERT_TRUE(QDir(data.path("")).mkpath(u"Skyloom/categories"_s));
        ASSERT_TRUE(QDir(pictures.path("")).mkpath(u"."_s));
        // The store is given the parent folder and works in Skyloom below it. That is why
        // writeData and readData put "Skyloom/" before their paths.
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(data.path("")));
        M::categoryList.clear();
        // Extensions without the dot. The txt of tripFolder's notes.txt is not among them, so that
        // file is an entry of the folder that gets filed nowhere.
        M::supportedFormats = {u"tif"_s, u"tiff"_s, u"jpg"_s, u"jpeg"_s,
                               u"gif"_s, u"png"_s,  u"bmp"_s};
        // Browse starts from this path, and the button test compares the start folder it hands to
        // the dialog with it.
        M::previousFolderPath = pictures.path("");
        PreferencesWindow* prefs = frmPreferences();
        // Both boxes start unticked because an import ticks them. The tests read them afterwards
        // to tell an import that ran from one that was refused or cancelled.
        prefs->chkUseXMP()->setValue(false);
        prefs->chkXMPRefile()->setValue(false);
        prefs->chkIgnoreSmall()->setValue(false);
        prefs->chkTagCatPlusNorm()->setValue(false);
        // Failed entries are written to this list, and AFailedEntryIsNamedAndTheImportGoesOn reads
        // them back through frmDebug()->rows().
        M::setDebugList([] { return frmDebug()->debugList(); });
        fw::setDialogSink(dialogs);
        // An empty file rather than none: the store loads no categories, and dataFiles() has
        // categories.lst in it even when nothing was imported.
        writeData("categories/categories.lst", "");
        M::LoadCategories();
    }
    void TearDown() override {
        fw::setDialogSink(nullptr);
        // The getter calls frmDebug(), so it is taken away before destroyWindows() removes that
        // window. A later call would otherwise bring the window back.
        M::setDebugList({});
        // destroyWindows() leaves the preferences window alone, so the boxes that an import ticks
        // have to be cleared by hand.
        frmPreferences()->chkUseXMP()->setValue(false);
        frmPreferences()->chkXMPRefile()->setValue(false);
        destroyWindows();
        M::preferenceLocation = nullptr;
    }
    static void destroyWindows() {
        fw::SingleInstance<ImportXMPWindow>::destroy();
        fw::SingleInstance<MainWindow>::destroy();
        fw::SingleInstance<DebugWindow>::destroy();
        CalendarGuideBoxInstance::destroy();
    }

    // A small JPEG in the pictures folder, with exiftool's tags when given.
    QString picture(const QString& name, const QStringList& tags = {}) {
        const QString file = pictures.convert(name, {u"-size"_s, u"40x30"_s, u"xc:teal"_s});
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot stand in a function that returns a string.
        EXPECT_FALSE(file.isEmpty()) << "convert failed";
        if (!tags.isEmpty()) {
            EXPECT_TRUE(pictures.exiftool(file, tags));
        }
        return file;
    }
    // The folder of the first import: a tagged picture, an untagged one and a text file.
    void tripFolder() {
        // One tag with two keywords parted by a comma, the first with a blank inside. This picture
        // therefore belongs in two categories, seaside and sunset.
        a = picture(u"a.jpg"_s, {u"-XPKeywords=sea side,sunset"_s});
        b = picture(u"b.jpg"_s);
        pictures.write(u"notes.txt"_s, "not a picture");
    }
    // Imports through the window as a user would. A finished import discards the window, so w must
    // not be used after the push. After a refused path the same window is still there, and the
    // next call goes on with it.
    void import(const QString& path) {
        ImportXMPWindow* w = frmImportXMP();
        w->Show();
        w->txtWatchFolder()->setText(path);
        w->btnCreate()->Push();
    }

    // Files of the data folder, relative to it.
    void writeData(const QString& relative, const QByteArray& bytes) const {
        QFile file(data.path(u"Skyloom/"_s + relative));
        // A failed ASSERT here leaves this helper and not the calling test, which goes on with the
        // failure recorded. The file is closed, and its bytes written out, when the QFile goes out
        // of scope.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readData(const QString& relative) const {
        QFile file(data.path(u"Skyloom/"_s + relative));
        // The marker keeps a file that is absent apart from one that is empty, which reads as no
        // bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Every file below the folder that holds the data folder, relative to the data folder.
    QStringList dataFiles() const {
        QStringList files;
        // The search begins one level above Skyloom and takes hidden files too. A file written
        // outside the data folder is then listed with a leading "../" and fails the comparisons
        // instead of going unseen.
        QDirIterator it(data.path(""), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files << QDir(data.path(u"Skyloom"_s)).relativeFilePath(it.next());
        }
        // The iterator gives no fixed order, and the tests compare whole lists.
        files.sort();
        return files;
    }
    // The recorder gathers over the whole test, so after a second import the list still holds the
    // messages of the first.
    QStringList messageTexts() const {
        QStringList texts;
        for (const fw::Message& m : messages.messages()) {
            texts << m.text;
        }
        return texts;
    }
    static QStringList categoryRows() {
        QStringList rows;
        const fw::ListBox* list = frmSkyloom()->lstCategories();
        for (int row = 0; row < list->ListCount(); ++row) {
            rows << list->Cell(row, 0);
        }
        return rows;
    }

    // Pictures lie outside the data folder, so dataFiles() shows just what the store wrote and an
    // import of the pictures folder does not meet the store's files.
    fixtures::Folder data;
    fixtures::Folder pictures;
    fw::MessageRecorder messages;
    // Shared with the platform, which gets it in SetUp. The test keeps its own pointer to queue
    // answers in folders and to read the log afterwards.
    std::shared_ptr<fw::RecordingDialogSink> dialogs = std::make_shared<fw::RecordingDialogSink>();
    // Paths of the two pictures, empty until tripFolder() has made them.
    QString a;
    QString b;
    fw::OpenRecorder opener; // the help page is never handed to a browser

    // The store reads the pictures' metadata with the real reader.
    class Windows : public categories::StoreWindows {
    public:
        QString pictureSummary(const QString& path) const override { return M::getXMPData(path); }
    };
    // Declared last and so destroyed first, while the folders and recorders above it still exist.
    categories::ScopedStoreWindows windows_{std::make_shared<Windows>()};
};

TEST_F(ImportXMP, FilesTaggedPicturesByKeywordsTheRestInGeneralAndNothingTwice) {
    tripFolder();
    ASSERT_TRUE(QDir(pictures.path("")).mkpath(u"sub"_s));
    picture(u"sub/c.jpg"_s, {u"-XPKeywords=deep"_s}); // sub-folders are not visited
    const QString folder = pictures.path("");

    import(folder);
    EXPECT_FALSE(frmImportXMPExists()); // closed after the import
    EXPECT_TRUE(messageTexts().isEmpty());
    // SetUp unticked both boxes, so it is the import itself that ticked them.
    EXPECT_TRUE(frmPreferences()->chkUseXMP()->Value());
    EXPECT_TRUE(frmPreferences()->chkXMPRefile()->Value());
    // Records stand in the order in which they were first needed: the two keywords of a.jpg, then
    // General for b.jpg. The list box checked next shows the same three names in alphabetical
    // order.
    EXPECT_EQ(readData("categories/categories.lst"),
              kSeaSide + "\n" + kSunset + "\n" + kGeneral + "\n");
    EXPECT_EQ(categoryRows(), (QStringList{u"General"_s, u"seaside"_s, u"sunset"_s}));

    for (const char* list : {"categories/cat_seaside.lst", "categories/cat_sunset.lst"}) {
        const QList<QByteArray> lines = readData(list).split('\n');
        ASSERT_EQ(lines.size(), 2) << list; // one entry and the empty text after its line end
        EXPECT_TRUE(lines[0].startsWith(entryStart(a))) << lines[0].constData();
        // The entry's summary keeps the keywords as they stand in the picture, blank included.
        // Just the category's name is cleaned.
        EXPECT_TRUE(lines[0].contains("|Keywords=sea side,sunset|")) << lines[0].constData();
    }
    const QList<QByteArray> general = readData("categories/cat_General.lst").split('\n');
    ASSERT_EQ(general.size(), 2);
    EXPECT_TRUE(general[0].startsWith(entryStart(b))) << general[0].constData();
    // A visit to sub/c.jpg would have made a list file named after its keyword.
    EXPECT_FALSE(dataFiles().join(u'\n').contains(u"deep"_s));

    // The same folder again lists nothing twice and makes no record twice.
    const QStringList files = dataFiles();
    // The bytes of each file after the first import. The list of names is compared before the
    // contents, because the loop below walks the old names and would miss a new file.
    QByteArrayList before;
    for (const QString& file : files) {
        before << readData(file);
    }
    import(folder);
    EXPECT_EQ(dataFiles(), files);
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_EQ(readData(files[i]), before[i]) << files[i].toStdString();
    }
    EXPECT_TRUE(messageTexts().isEmpty());
}

// Tools on Linux write IPTC keywords and XMP subjects, not the Windows tags; the Windows tags
// still come first where a picture has both.
TEST_F(ImportXMP, IptcKeywordsAndXmpSubjectsFileTheirPictures) {
    // Skipped before the first picture is made, as picture() records a failure when exiftool
    // cannot write the tags.
    if (QStandardPaths::findExecutable(u"exiftool"_s).isEmpty()) {
        GTEST_SKIP() << "exiftool is not installed (scripts/setup.sh installs it)";
    }
    // Giving a list tag twice makes exiftool write two keywords, so this picture is expected under
    // lake and under hill.
    const QString iptc =
        picture(u"iptc.jpg"_s, {u"-IPTC:Keywords=lake"_s, u"-IPTC:Keywords=hill"_s});
    const QString xmp =
        picture(u"xmp.jpg"_s, {u"-XMP-dc:Subject=river"_s, u"-XMP-dc:Subject=lake"_s});
    const QString both =
        picture(u"both.jpg"_s, {u"-XPKeywords=sunset"_s, u"-IPTC:Keywords=dusk"_s});
    import(pictures.path(""));
    EXPECT_TRUE(messageTexts().isEmpty());
    // No dusk here: both.jpg carries it as an IPTC keyword, but its Windows tag names sunset and
    // that one is used.
    EXPECT_EQ(categoryRows(), (QStringList{u"hill"_s, u"lake"_s, u"river"_s, u"sunset"_s}));
    // Gives the picture paths in a list file, each being the text before the line's first "{}".
    // Sorting them makes the result independent of the order in which the folder was read.
    const auto listed = [&](const char* list) {
        QStringList entries;
        for (const QByteArray& line : readData(QString::fromLatin1(list)).split('\n')) {
            if (!line.isEmpty()) {
                entries << QString::fromUtf8(line.left(line.indexOf("{}")));
            }
        }
        entries.sort();
        return entries;
    };
    EXPECT_EQ(listed("categories/cat_lake.lst"), (QStringList{iptc, xmp}));
    EXPECT_EQ(listed("categories/cat_hill.lst"), QStringList{iptc});
    EXPECT_EQ(listed("categories/cat_river.lst"), QStringList{xmp});
    EXPECT_EQ(listed("categories/cat_sunset.lst"), QStringList{both});
    // Each of the three pictures had a keyword from some source, so none fell back to General.
    EXPECT_FALSE(dataFiles().contains(u"categories/cat_General.lst"_s));
    EXPECT_FALSE(dataFiles().contains(u"categories/cat_dusk.lst"_s));
}

// An emptied Windows keywords tag, its terminator alone or a value of no bytes, names no
// keyword, so the IPTC keyword files the picture.
TEST_F(ImportXMP, EmptiedWindowsKeywordsLeaveTheIptcKeyword) {
    if (QStandardPaths::findExecutable(u"exiftool"_s).isEmpty()) {
        GTEST_SKIP() << "exiftool is not installed (scripts/setup.sh installs it)";
    }
    // Both passes write to the same store. On the second, cat_beach.lst already holds the first
    // picture, so the entry is looked for anywhere in the file and not at its start.
    for (const bool noBytes : {false, true}) {
        SCOPED_TRACE(noBytes ? "a value of no bytes" : "the terminator alone");
        const QString folder = noBytes ? u"count0"_s : u"terminator"_s;
        // A folder for each form of the tag. An import does not go into sub-folders, so each pass
        // meets its own beach.jpg alone.
        ASSERT_TRUE(QDir(pictures.path(""_L1)).mkpath(folder));
        const QString name = folder + u"/beach.jpg"_s;
        // The Windows tag is first written with a keyword so that there is one to empty. The IPTC
        // keyword stays as the one that should be used.
        const QString file = picture(name, {u"-XPKeywords=x"_s, u"-IPTC:Keywords=beach"_s});
        ASSERT_TRUE(fixtures::emptyWindowsTag(pictures, name, 0x9C9E, noBytes));
        // Checks the fixture itself: with x still in the tag, the picture would be filed under x
        // and the case would not be tested.
        EXPECT_EQ(fixtures::exif(file)[u"IFD0:XPKeywords"_s].toString(), QString());

        import(pictures.path(folder));
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u" / "_s).toStdString();
        EXPECT_TRUE(categoryRows().contains(u"beach"_s))
            << categoryRows().join(u", "_s).toStdString();
        const QByteArray entry = readData("categories/cat_beach.lst");
        EXPECT_TRUE(entry.contains(entryStart(file))) << entry.constData();
        EXPECT_TRUE(entry.contains("|Keywords=beach|")) << entry.constData();
        EXPECT_FALSE(dataFiles().join(u'\n').contains(u"Unknown"_s));
    }
    EXPECT_EQ(categoryRows(), QStringList{u"beach"_s});
}

TEST_F(ImportXMP, AFailedEntryIsNamedAndTheImportGoesOn) {
    tripFolder();
    // sunset's list cannot be read, so a.jpg fails after it was listed under seaside.
    ASSERT_TRUE(QDir(data.path("")).mkpath(u"Skyloom/categories/cat_sunset.lst"_s));

    import(pictures.path(""));
    // The three are all the entries of the folder, notes.txt included. a.jpg counts as one failure
    // although its seaside entry was written and stays.
    EXPECT_EQ(messageTexts(), QStringList{u"1 of 3 files could not be imported"_s});
    EXPECT_FALSE(frmImportXMPExists());
    const QStringList rows = frmDebug()->rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].contains(a)) << rows[0].toStdString();
    EXPECT_TRUE(readData("categories/cat_seaside.lst").startsWith(entryStart(a)));
    EXPECT_TRUE(readData("categories/cat_General.lst").startsWith(entryStart(b)));
    // b.jpg comes after the failed a.jpg, so the General record at the end shows that the import
    // went on.
    EXPECT_TRUE(readData("categories/categories.lst").endsWith(QByteArray(kGeneral + "\n")));
}

TEST_F(ImportXMP, AnExistingGeneralRecordIsKept) {
    picture(u"b.jpg"_s);
    // The second field is 0 here, while an import writes 1. A record that was replaced or added
    // again would show in the comparison below.
    writeData("categories/categories.lst", "General{}0{}0{}{}{}0{}{}{}{}{}\n");
    M::LoadCategories();
    import(pictures.path(""));
    EXPECT_EQ(readData("categories/categories.lst"), "General{}0{}0{}{}{}0{}{}{}{}{}\n");
    EXPECT_TRUE(readData("categories/cat_General.lst").startsWith(pictures.path("b.jpg").toUtf8()));
}

TEST_F(ImportXMP, KeywordsNeverNameAFileOutsideTheCategoriesFolder) {
    // From the expected records: "../../up" becomes up, "a/b" becomes ab, and ".." has nothing
    // left after cleaning and makes no category.
    picture(u"d.jpg"_s, {u"-XPKeywords=../../up,a/b,.."_s});
    import(pictures.path(""));
    for (const QString& file : dataFiles()) {
        EXPECT_TRUE(file.startsWith(u"categories/"_s)) << file.toStdString();
        // "categories/" is 11 characters long, so this looks at the rest of the path, which must
        // be a plain file name without a further folder.
        EXPECT_FALSE(file.mid(11).contains(u'/')) << file.toStdString();
    }
    EXPECT_EQ(readData("categories/categories.lst"),
              "up{}1{}0{}{}{}0{}{}{}{}{}\nab{}1{}0{}{}{}0{}{}{}{}{}\n");
    EXPECT_TRUE(readData("categories/cat_up.lst").startsWith(pictures.path("d.jpg").toUtf8()));
}

TEST_F(ImportXMP, APathThatNamesNoFolderIsRefusedUntilCorrected) {
    const QByteArray records = readData("categories/categories.lst");
    ImportXMPWindow* w = frmImportXMP();
    w->Show();
    // No text, a relative path, and an absolute path to a folder that does not exist. All three
    // are refused with the same message, and the text stays for correction.
    for (const QString& path : {QString(), u"relative/pictures"_s, pictures.path("missing")}) {
        w->txtWatchFolder()->setText(path);
        w->btnCreate()->Push();
        EXPECT_EQ(messageTexts().last(), u"Cannot locate folder"_s) << path.toStdString();
        ASSERT_TRUE(frmImportXMPExists());
        EXPECT_TRUE(w->Visible());
        // The caption set by the push is not put back to "Create" after a refusal. The button
        // still works, as the next round pushes it again.
        EXPECT_EQ(w->btnCreate()->Caption(), u"Wait..."_s);
        EXPECT_EQ(w->txtWatchFolder()->Text(), path);
    }
    EXPECT_EQ(messageTexts().size(), 3);
    // The refusal comes before the boxes are ticked.
    EXPECT_FALSE(frmPreferences()->chkUseXMP()->Value());
    EXPECT_FALSE(frmPreferences()->chkXMPRefile()->Value());

    // An empty folder, then a file that is no folder: closed, nothing added, both boxes ticked.
    ASSERT_TRUE(QDir(pictures.path("")).mkpath(u"empty"_s));
    pictures.write(u"plain.txt"_s, "text");
    // The first import() here goes on with the window that the refusals left open. It closes at
    // the end, and the second call gets a new one.
    for (const QString& name : {u"empty"_s, u"plain.txt"_s}) {
        import(pictures.path(name));
        EXPECT_FALSE(frmImportXMPExists()) << name.toStdString();
    }
    EXPECT_EQ(messageTexts().size(), 3);
    EXPECT_TRUE(frmPreferences()->chkUseXMP()->Value());
    EXPECT_TRUE(frmPreferences()->chkXMPRefile()->Value());
    EXPECT_EQ(readData("categories/categories.lst"), records);
    EXPECT_EQ(dataFiles(), QStringList{u"categories/categories.lst"_s});
}

TEST_F(ImportXMP, AFreshWindowAndItsButtons) {
    ImportXMPWindow* w = frmImportXMP();
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->Title(), u"Import Categories from Image Meta Tags"_s);
    EXPECT_EQ(w->Width(), 389);
    EXPECT_EQ(w->Height(), 213);
    EXPECT_EQ(w->defaultButton(), w->btnCreate());
    EXPECT_EQ(w->cancelButton(), nullptr);
    EXPECT_TRUE(w->txtWatchFolder()->Text().isEmpty());
    EXPECT_EQ(w->btnCreate()->Caption(), u"Create"_s);
    const struct {
        const char* name;
        QRect box;
        bool inGroup;
    } table[] = {
        {"StaticText1", {9, 9, 365, 56}, false},       {"GroupBox2", {6, 81, 375, 85}, false},
        {"StaticText2", {19, 102, 354, 16}, true},     {"txtWatchFolder", {18, 129, 288, 20}, true},
        {"btnFolderSelect", {318, 129, 54, 20}, true}, {"btnCreate", {67, 178, 84, 22}, false},
        {"btnCancel", {163, 178, 84, 22}, false},      {"btnHelp", {259, 178, 67, 22}, false}};
    // Boxes are measured from the window and not from the group: txtWatchFolder at 129 would lie
    // below GroupBox2, 85 high, if its top were counted from the group's own.
    for (const auto& row : table) {
        const fw::Control* c = w->findControl(QString::fromLatin1(row.name));
        ASSERT_NE(c, nullptr) << row.name;
        EXPECT_EQ(windowtest::onScreenBox(c), row.box) << row.name;
        EXPECT_EQ(c->Parent(), row.inGroup ? w->GroupBox2() : nullptr) << row.name;
        EXPECT_EQ(c->TextFont(), u"Tahoma"_s) << row.name;
    }

    // Browse: cancelled leaves the field; a choice replaces it and is where the next one starts.
    dialogs->folders = {QString(), u"/chosen/"_s};
    w->txtWatchFolder()->setText(u"typed"_s);
    w->btnFolderSelect()->Push();
    EXPECT_EQ(w->txtWatchFolder()->Text(), u"typed"_s);
    w->btnFolderSelect()->Push();
    EXPECT_EQ(w->txtWatchFolder()->Text(), u"/chosen/"_s);
    EXPECT_EQ(M::previousFolderPath, u"/chosen/"_s);
    w->btnFolderSelect()->Push(); // "/chosen/" names no folder: no start folder
    EXPECT_EQ(dialogs->log, QStringList(3, u"SelectFolder: Select a folder for this category"_s));
    EXPECT_EQ(dialogs->folderCaptions, QStringList(3, u"Select"_s));
    // The second start equals the first because a cancelled dialog leaves previousFolderPath as it
    // was.
    EXPECT_EQ(dialogs->folderStarts,
              (QStringList{pictures.path("") + u'/', pictures.path("") + u'/', QString()}));

    // Help closes both guide boxes and leaves the window as it was.
    w->Show();
    CalendarGuideBoxInstance::get()->Show();
    ZivGuideBoxInstance::get()->Show();
    w->btnHelp()->Push();
    EXPECT_FALSE(CalendarGuideBoxInstance::exists());
    EXPECT_FALSE(ZivGuideBoxInstance::exists());
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->txtWatchFolder()->Text(), u"/chosen/"_s);

    // The close box discards the window; the next one starts empty. Cancel changes nothing.
    EXPECT_TRUE(w->requestClose(false));
    EXPECT_FALSE(frmImportXMPExists());
    ImportXMPWindow* again = frmImportXMP();
    EXPECT_TRUE(again->txtWatchFolder()->Text().isEmpty());
    // With a real folder in the field, a Cancel that imported would tick chkUseXMP, which is
    // checked below.
    again->txtWatchFolder()->setText(pictures.path(""));
    again->btnCancel()->Push();
    EXPECT_FALSE(frmImportXMPExists());
    EXPECT_FALSE(frmPreferences()->chkUseXMP()->Value());
    EXPECT_TRUE(messageTexts().isEmpty());
}

} // namespace
