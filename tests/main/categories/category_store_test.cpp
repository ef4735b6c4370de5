// The category store's module routines with the real windows (offscreen): the category list and
// its pickers, field stores, categories made from names, adding and removing pictures, the
// category panel's save, groupings, and a save killed half-way.

#include "main/categories/categorylist.h"
#include "main/categories/categorypanel.h"
#include "main/categories/categorysettings.h"
#include "main/categories/categoryupdate.h"
#include "main/categories/createcategories.h"
#include "main/categories/formats/categoryrecord.h"
#include "main/categories/groupings.h"
#include "main/categories/picturefiles.h"
#include "main/categories/picturelist.h"
#include "main/categories/storewindows.h"
#include "main/state/module1.h"
#include "main/ui/dialogs/previewwindow.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/bytetext.h"
#include "platform/core/filewriter.h"
#include "platform/core/folderitem.h"
#include "platform/core/testseams.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "platform/ui/messagebox.h"
#include "tests/support/files.h"
#include "tests/support/gatedthread.h"
#include "tests/support/printers.h"
#include "tests/support/waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace skyloom;
namespace M = skyloom::Module1;

namespace {

QStringList comboItems(fw::ComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->ListCount(); ++i) {
        items << box->List(i);
    }
    return items;
}

QStringList listRows(fw::ListBox* list, int column = 0) {
    QStringList rows;
    for (int i = 0; i < list->ListCount(); ++i) {
        rows << list->Cell(i, column);
    }
    return rows;
}

class CategoryStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("Skyloom/categories")));
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(dir_.path()));
        M::categoryList.clear();
        M::noSettingUpdate = false;
        M::catUpdate.clear();
        M::categoryUpdate.clear();
        M::MonitorCount = 2;
        M::lastPaperFile = {};
        M::forcedfiles = {};
        M::supportedFormats = {"tif", "tiff", "jpg", "jpeg", "gif", "png", "bmp"};
        frmPreferences()->chkDisableDates()->setValue(false);
        frmPreferences()->chkUseXMP()->setValue(false);
        frmSkyloom()->lstCategories()->DeleteAllRows();
    }
    void TearDown() override {
        M::preferenceLocation = nullptr;
        testsupport::removeTree(dir_.path());
    }

    QString path(const QString& relative) const {
        return dir_.path() + QStringLiteral("/Skyloom/") + relative;
    }
    void write(const QString& relative, const QByteArray& bytes) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // A picture file outside the data folder; empty when bytes is empty.
    QString picture(const QString& name, const QByteArray& bytes = "jpeg bytes") const {
        const QString file = dir_.path() + QStringLiteral("/") + name;
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return file;
    }
    void load(const QByteArray& categoriesLst) {
        write(QStringLiteral("categories/categories.lst"), categoriesLst);
        M::LoadCategories();
    }
    void select(const QString& name) {
        fw::ListBox* list = frmSkyloom()->lstCategories();
        for (int i = 0; i < list->ListCount(); ++i) {
            if (list->Cell(i, 0) == name) {
                list->setListIndex(i);
            }
        }
    }

    QTemporaryDir dir_;
    QStringList floating_;
    QStringList preProcess_;
    QStringList debug_;
    int reloads_ = 0;
    // What a test changes of the store's windows for its own run.
    std::function<void()> onFloatingClear;
    std::function<QString(const QString&)> summary;
    fw::Thread* updateThread = nullptr;

    // The pickers and the debug lines are recorded; the rest is what the test sets above.
    class Windows : public categories::StoreWindows {
    public:
        explicit Windows(CategoryStore& test) : t_(test) {}
        void clearFloatingPanel() override {
            t_.floating_.clear();
            ++t_.reloads_;
            if (t_.onFloatingClear) {
                t_.onFloatingClear();
            }
        }
        void addToFloatingPanel(const QString& name) override { t_.floating_ << name; }
        void clearPreProcessPicker() override { t_.preProcess_.clear(); }
        void addToPreProcessPicker(const QString& name) override { t_.preProcess_ << name; }
        QString pictureSummary(const QString& path) const override {
            return t_.summary ? t_.summary(path) : QString();
        }
        void debugLine(const QString& text) override { t_.debug_ << text; }
        fw::Thread* categoryUpdateThread() const override { return t_.updateThread; }

    private:
        CategoryStore& t_;
    };
    categories::ScopedStoreWindows windows_{std::make_shared<Windows>(*this)};
};

// --- The category list and its pickers -----------------------------------------------------

TEST_F(CategoryStore, ThreeCategoriesFillEveryPickerWithOneRowEach) {
    // Sky is plain and on; Beach is scheduled for days long past; Alps is scheduled without
    // dates, so it is within them today. Two decisions change records. The start-up loads
    // the list under the guard, which stores nothing.
    M::noSettingUpdate = true;
    load("Sky{}1{}0{}{}{}0{}\n"
         "Beach{}1{}0{}{}{}0{}{}2000-01-01{}2000-01-02{}True{}\n"
         "Alps{}0{}0{}{}{}0{}{}{}{}True{}\n");
    M::noSettingUpdate = false;
    select(QStringLiteral("Beach"));
    reloads_ = 0;
    M::LoadCategories();

    MainWindow* w = frmSkyloom();
    EffectsConfigWindow* fx = frmEffectsConfig();
    const QStringList fileOrder{"Sky", "Beach", "Alps"};
    EXPECT_EQ(listRows(w->lstCategories()), QStringList({"Alps", "Beach", "Sky"}));
    EXPECT_EQ(comboItems(w->cboZiVCategory1()), fileOrder);
    EXPECT_EQ(comboItems(w->cboGroupCats()), fileOrder);
    EXPECT_EQ(comboItems(fx->cboTileAlternateCat()), fileOrder);
    EXPECT_EQ(comboItems(fx->cboBackgroundCategory()), fileOrder);
    EXPECT_EQ(floating_, fileOrder);
    EXPECT_EQ(preProcess_, fileOrder);

    // Bold follows the decisions; the selection is restored.
    EXPECT_TRUE(w->lstCategories()->CellBold(0, 0));  // Alps: scheduled, within its dates
    EXPECT_FALSE(w->lstCategories()->CellBold(1, 0)); // Beach: outside its dates
    EXPECT_TRUE(w->lstCategories()->CellBold(2, 0));  // Sky
    EXPECT_EQ(M::getCategory(), QStringLiteral("Beach"));

    // Both decisions were stored with one save, then one reload under the guard.
    EXPECT_EQ(reloads_, 2);
    EXPECT_FALSE(M::noSettingUpdate);
    EXPECT_EQ(M::getCategorySetting(QStringLiteral("Alps"), 1), QStringLiteral("1"));
    EXPECT_EQ(M::getCategorySetting(QStringLiteral("Beach"), 1), QStringLiteral("0"));
    EXPECT_EQ(read(QStringLiteral("categories/categories.lst")).split('\n').first(),
              QByteArray("Sky{}1{}0{}{}{}0{}"));

    // A second reload finds nothing to change and saves nothing.
    reloads_ = 0;
    M::LoadCategories();
    EXPECT_EQ(reloads_, 1);
    EXPECT_EQ(listRows(w->lstCategories()).size(), 3);
}

TEST_F(CategoryStore, AReloadThatThrowsLeavesSavingOn) {
    // Beach's dates are long past, so loading stores a decision and reloads under the guard;
    // the reload fails.
    int clears = 0;
    onFloatingClear = [&clears] {
        if (++clears == 2) {
            throw std::runtime_error("picker gone");
        }
    };
    load("Sky{}1{}0{}{}{}0{}{}{}{}{}\n"
         "Beach{}1{}0{}{}{}0{}{}2000-01-01{}2000-01-02{}True{}\n");
    EXPECT_EQ(clears, 2);
    EXPECT_FALSE(M::noSettingUpdate);
    // Saving still works after the failure.
    M::updateCategorySetting(QStringLiteral("Sky"), 2, QStringLiteral("1"));
    EXPECT_EQ(M::getCategorySetting(QStringLiteral("Sky"), 2), QStringLiteral("1"));
    EXPECT_TRUE(read(QStringLiteral("categories/categories.lst")).startsWith("Sky{}1{}1{}"));

    // The guard gives back what it found, so a nested hold leaves the outer one in place.
    {
        const M::SettingUpdatesHeld outer;
        { const M::SettingUpdatesHeld inner; }
        EXPECT_TRUE(M::noSettingUpdate);
    }
    EXPECT_FALSE(M::noSettingUpdate);
}

TEST_F(CategoryStore, UnderTheGuardOnlyTheBoldMarksShowTheSchedule) {
    const QByteArray lst = "Alps{}0{}0{}{}{}0{}{}{}{}True{}\nOld{}1{}0{}{}{}0{}{}{}{}{}\n";
    write(QStringLiteral("categories/categories.lst"), lst);
    frmPreferences()->chkDisableDates()->setValue(true);
    M::noSettingUpdate = true;
    M::LoadCategories();
    M::noSettingUpdate = false;

    fw::ListBox* list = frmSkyloom()->lstCategories();
    EXPECT_EQ(listRows(list), QStringList({"Alps", "Old"}));
    EXPECT_TRUE(list->CellBold(0, 0));
    EXPECT_FALSE(list->CellBold(1, 0)); // unscheduled, switched off by "disable dates"
    EXPECT_EQ(read(QStringLiteral("categories/categories.lst")), lst);

    // Without the guard the same reload stores both decisions.
    M::LoadCategories();
    EXPECT_EQ(M::getCategorySetting(QStringLiteral("Alps"), 1), QStringLiteral("1"));
    EXPECT_EQ(M::getCategorySetting(QStringLiteral("Old"), 1), QStringLiteral("0"));
    EXPECT_FALSE(list->CellBold(1, 0));
}

TEST_F(CategoryStore, MissingAndEmptyFilesAndEmptyLines) {
    load("A{}1\n\nB{}0\n");
    EXPECT_EQ(M::categoryList.size(), 3);
    EXPECT_EQ(floating_, QStringList({"A", "B"}));
    M::saveCategories();
    EXPECT_EQ(read(QStringLiteral("categories/categories.lst")), QByteArray("A{}1\nB{}0\n"));

    QFile::remove(path(QStringLiteral("categories/categories.lst")));
    M::LoadCategories();
    EXPECT_TRUE(floating_.isEmpty());
    EXPECT_EQ(frmSkyloom()->lstCategories()->ListCount(), 0);
    EXPECT_EQ(M::categoryList.size(), 3); // kept

    load("");
    EXPECT_TRUE(M::categoryList.isEmpty());
    EXPECT_EQ(M::getCategory(), QString());
}

// A list that is there but cannot be read is told once and never written over: not by a save,
// not by a field store, and not by a save made after it became readable again but before a
// reload read it (the list in memory is not the file's until then).
TEST_F(CategoryStore, AListThatCannotBeReadIsToldOnceAndNeverWrittenOver) {
    const QString file = path(QStringLiteral("categories/categories.lst"));
    const QByteArray stored("Beach{}1\nSnow{}0\n");
    write(QStringLiteral("categories/categories.lst"), stored);
    fw::MessageRecorder told;
    {
        const fw::testseams::ScopedReadFault unreadable(file);
        M::LoadCategories();
        M::LoadCategories();
        ASSERT_EQ(told.messages().size(), 1u);
        EXPECT_TRUE(told.messages()[0].text.contains(file))
            << told.messages()[0].text.toStdString();
        EXPECT_TRUE(M::categoryList.isEmpty());
        EXPECT_EQ(frmSkyloom()->lstCategories()->ListCount(), 0);

        EXPECT_THROW(M::saveCategories(), fw::IOException);
        M::categoryList = {QStringLiteral("Beach{}1")};
        EXPECT_THROW(M::updateCategorySetting(QStringLiteral("Beach"), 1, QStringLiteral("0")),
                     fw::IOException);
        EXPECT_EQ(read(QStringLiteral("categories/categories.lst")), stored);
        EXPECT_EQ(M::categoryList, QStringList{QStringLiteral("Beach{}1")}) << "an edit not saved";
    }
    EXPECT_THROW(M::saveCategories(), fw::IOException) << "saved before a reload read the file";
    EXPECT_EQ(read(QStringLiteral("categories/categories.lst")), stored);

    M::LoadCategories();
    EXPECT_EQ(listRows(frmSkyloom()->lstCategories()), QStringList({"Beach", "Snow"}));
    M::updateCategorySetting(QStringLiteral("Snow"), 1, QStringLiteral("1"));
    // The edited record is padded to its full length, as every store pads it.
    EXPECT_EQ(read(QStringLiteral("categories/categories.lst")),
              QByteArray("Beach{}1\nSnow{}1") + QByteArray("{}").repeated(18) + '\n');

    // Unreadable once more (a FIFO in its place): told again, and the FIFO stays a FIFO.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    M::LoadCategories();
    EXPECT_EQ(told.messages().size(), 2u);
    EXPECT_THROW(M::saveCategories(), fw::IOException);
    EXPECT_TRUE(QFileInfo(file).exists() && !QFileInfo(file).isFile());
    ASSERT_TRUE(QFile::remove(file));
    M::LoadCategories(); // no file: saving is harmless again
    M::saveCategories();
}

// A list that turns unreadable while the program runs: no picker keeps a row of it (nor the
// layout's own first row), and no edit stays in memory that the file did not take.
TEST_F(CategoryStore, AnUnreadableListShowsNoCategoryAndKeepsNoRefusedEdit) {
    const QString file = path(QStringLiteral("categories/categories.lst"));
    const QByteArray stored("Beach{}1\nSnow{}0\n");
    fw::SingleInstance<MainWindow>::destroy();
    ASSERT_EQ(listRows(frmSkyloom()->lstCategories()), QStringList("Category")); // the layout's
    const fw::MessageRecorder told;
    ASSERT_TRUE(QFile::remove(file) || !QFile::exists(file));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    M::LoadCategories();
    ASSERT_EQ(told.messages().size(), 1u);
    MainWindow* w = frmSkyloom();
    EXPECT_EQ(w->lstCategories()->ListCount(), 0);
    EXPECT_EQ(w->cboZiVCategory1()->ListCount(), 0);
    EXPECT_EQ(w->cboGroupCats()->ListCount(), 0);
    EXPECT_EQ(frmEffectsConfig()->cboTileAlternateCat()->ListCount(), 0);
    EXPECT_EQ(frmEffectsConfig()->cboBackgroundCategory()->ListCount(), 0);
    EXPECT_TRUE(floating_.isEmpty());
    EXPECT_TRUE(preProcess_.isEmpty());
    EXPECT_TRUE(M::categoryList.isEmpty());

    // Read once, then unreadable at the save of an edit and of a deletion's list.
    ASSERT_TRUE(QFile::remove(file));
    write(QStringLiteral("categories/categories.lst"), stored);
    M::LoadCategories();
    const QStringList before = M::categoryList;
    ASSERT_EQ(before.size(), 2);
    {
        const fw::testseams::ScopedReadFault unreadable(file);
        EXPECT_THROW(M::updateCategorySetting(QStringLiteral("Snow"), 1, QStringLiteral("1")),
                     fw::IOException);
        EXPECT_THROW(M::setCategorySetting(QStringLiteral("Snow"), 1, QStringLiteral("1")),
                     fw::IOException);
        EXPECT_THROW(M::storeCategoryList({QStringLiteral("Beach{}1")}), fw::IOException);
        EXPECT_EQ(M::categoryList, before);
    }
    M::saveCategories(); // as a later quit does, once the file can be read again
    EXPECT_EQ(read(QStringLiteral("categories/categories.lst")), stored);
}

// A name that begins with U+FEFF (a line other than the first) keeps its bytes, and so its
// picture list, through reloads and saves.
TEST_F(CategoryStore, ANameThatBeginsWithUFEFFKeepsItsBytesThroughQuits) {
    const QByteArray categories = "Beach{}1\n\xEF\xBB\xBFSea{}1\n";
    write(QStringLiteral("categories/categories.lst"), categories);
    const QByteArray folder = QFile::encodeName(path(QStringLiteral("categories"))) + '/';
    testsupport::writeFileAt(folder + "cat_\xEF\xBB\xBFSea.lst", "/p/wave.jpg{}{}\n");
    const QString name = QChar(0xFEFF) + QStringLiteral("Sea");
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        M::LoadCategories();
        ASSERT_EQ(listRows(frmSkyloom()->lstCategories()), QStringList({"Beach", name}));
        M::displayCategory(name);
        EXPECT_EQ(listRows(frmSkyloom()->lstWallFiles()), QStringList("/p/wave.jpg"));
        M::saveCategories();
    }
    EXPECT_EQ(read(QStringLiteral("categories/categories.lst")), categories);
    EXPECT_EQ(fw::FolderItem::fromPath(fw::Path::fromCarried(path(QStringLiteral("categories"))))
                  ->Count(),
              2);
}

TEST_F(CategoryStore, AKilledSaveLeavesThePreviousListByteIdentical) {
    load("A{}1{}0{}{}{}0{}{}{}{}{}\nB{}0{}0{}{}{}0{}{}{}{}{}\n");
    const QByteArray before = read(QStringLiteral("categories/categories.lst"));
    const QString record = QStringLiteral("X{}1{}") + QString(200, u'x');

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        M::categoryList = QStringList(300000, record); // shared text, little memory
        try {
            M::saveCategories();
        } catch (...) {
        }
        ::_exit(0);
    }
    // Kill the writer once its temporary file holds a good part of the new list.
    const QDir folder(path(QStringLiteral("categories")));
    bool midWrite = false;
    for (int i = 0; i < 20000 && !midWrite; ++i) {
        for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
            if (info.fileName().startsWith(QStringLiteral(".categories.lst.~")) &&
                info.size() > 1024 * 1024) {
                midWrite = true;
            }
        }
        if (!midWrite) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(midWrite);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(read(QStringLiteral("categories/categories.lst")), before);
}

// --- Fields of one record --------------------------------------------------------------------

TEST_F(CategoryStore, StoredFieldsPadOnceAndNeverGrow) {
    load("\nBeach{}1{}0{}{}{}0{}{}{}{}{}\nSky{}1{}\nbeach{}0{}0{}{}{}0{}{}{}{}{}\n");
    M::updateCategorySetting(QStringLiteral("beach"), 9, QStringLiteral("True"));
    const QByteArray once = read(QStringLiteral("categories/categories.lst"));
    EXPECT_EQ(once, QByteArray("Beach{}1{}0{}{}{}0{}{}{}{}True{}{}{}{}{}{}{}{}{}{}\n"
                               "Sky{}1{}\n"
                               "beach{}0{}0{}{}{}0{}{}{}{}True{}{}{}{}{}{}{}{}{}{}\n"));
    EXPECT_FALSE(M::noSettingUpdate);
    M::updateCategorySetting(QStringLiteral("Beach"), 9, QStringLiteral("True"));
    EXPECT_EQ(read(QStringLiteral("categories/categories.lst")), once);

    // Under the guard nothing is changed, saved or reloaded.
    M::noSettingUpdate = true;
    reloads_ = 0;
    M::updateCategorySetting(QStringLiteral("Sky"), 1, QStringLiteral("0"));
    M::noSettingUpdate = false;
    EXPECT_EQ(reloads_, 0);
    EXPECT_EQ(read(QStringLiteral("categories/categories.lst")), once);

    // The quiet store neither pads nor reloads.
    reloads_ = 0;
    M::setCategorySetting(QStringLiteral("sky"), 1, QStringLiteral("0"));
    EXPECT_EQ(reloads_, 0);
    EXPECT_EQ(M::getCategorySetting(QStringLiteral("Sky"), 1), QStringLiteral("0"));
    EXPECT_THROW(M::setCategorySetting(QStringLiteral("Sky"), 5, QStringLiteral("1")),
                 fw::OutOfBoundsException);
    EXPECT_EQ(M::getCategorySetting(QStringLiteral("nobody"), 1), QString());

    M::disableCategory(QStringLiteral("Sky"));
    EXPECT_EQ(frmSkyloom()->chkCategoryEnabled()->Caption(), QStringLiteral("Disabled"));
    EXPECT_EQ(M::getCategorySetting(QStringLiteral("Sky"), 1), QStringLiteral("0"));
}

// --- Categories from names --------------------------------------------------------------------

TEST_F(CategoryStore, CreatingCategoriesAppendsNameRecordsAndSkipsCaseVariants) {
    load("Sea{}1{}0{}{}{}0{}{}{}{}{}"); // no line end after the last record
    M::createCategories({"sea", " sky ", "SKY", "   ", "{moon}/", "..dots"}, true);
    EXPECT_EQ(read(QStringLiteral("categories/categories.lst")),
              QByteArray("Sea{}1{}0{}{}{}0{}{}{}{}{}\n"
                         "sky{}1{}0{}{}{}0{}{}{}{}{}\n"
                         "moon{}1{}0{}{}{}0{}{}{}{}{}\n"
                         "dots{}1{}0{}{}{}0{}{}{}{}{}\n"));
    EXPECT_EQ(reloads_, 1); // the load above only

    M::createCategories({"sun"}, false);
    EXPECT_EQ(floating_, QStringList({"Sea", "sky", "moon", "dots", "sun"}));
    M::createCategories({}, false);
    EXPECT_EQ(floating_.size(), 5);
}

// --- Adding and removing pictures -------------------------------------------------------------

TEST_F(CategoryStore, AddingPicturesWritesEntriesOnceToTheStoredName) {
    load("Sea{}1{}0{}{}{}0{}{}{}{}{}\n");
    const QString beach = picture(QStringLiteral("Beach.JPG"));
    const QString list = QStringLiteral("categories/cat_Sea.lst");
    const QByteArray empty13 = QByteArray("{}").repeated(13);

    M::addRecord(beach, QStringLiteral("sea"));           // "sea" reaches cat_Sea.lst
    M::addRecord(beach.toUpper(), QStringLiteral("SEA")); // the same picture in other case
    EXPECT_EQ(read(list), beach.toUtf8() + empty13 + "\n");
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("categories/cat_sea.lst"))) &&
                 !QFile::exists(path(list)));

    // A picture whose path is only the beginning of a listed one is another picture.
    const QString longer = picture(QStringLiteral("Beach.JPG.jpg"));
    M::addRecord(longer, QStringLiteral("Sea"));
    const QString remote = QStringLiteral("http://example.org/p/Sun.jpg{|}Sunset");
    M::addRecord(remote, QStringLiteral("Sea"));
    EXPECT_EQ(read(list), beach.toUtf8() + empty13 + "\n" + longer.toUtf8() + empty13 + "\n" +
                              remote.toUtf8() + empty13 + "\n");
    EXPECT_EQ(frmPreferences()->txtMetaDelimiter()->Text(), QStringLiteral(","));

    // Refused: an empty file, an unsupported type, a path that holds "{}" (with a debug line),
    // a web picture whose title holds a ".".
    const QByteArray kept = read(list);
    M::addRecord(picture(QStringLiteral("empty.jpg"), QByteArray()), QStringLiteral("Sea"));
    M::addRecord(picture(QStringLiteral("notes.txt")), QStringLiteral("Sea"));
    EXPECT_EQ(frmPreferences()->txtMetaDelimiter()->Text(), QStringLiteral(";"));
    M::addRecord(picture(QStringLiteral("odd{}name.jpg")), QStringLiteral("Sea"));
    M::addRecord(QStringLiteral("http://example.org/a.jpg{|}Mr. Sun"), QStringLiteral("Sea"));
    EXPECT_EQ(read(list), kept);
    ASSERT_EQ(debug_.size(), 1);
    EXPECT_TRUE(debug_.first().contains(QStringLiteral("odd{}name.jpg")));

    // A list is created by its first picture.
    M::addRecord(beach, QStringLiteral("New"));
    EXPECT_EQ(read(QStringLiteral("categories/cat_New.lst")), beach.toUtf8() + empty13 + "\n");
}

TEST_F(CategoryStore, PicturesWhoseNamesTheHandOverCannotCarryAreRefused) {
    load("Sea{}1{}0{}{}{}0{}{}{}{}{}\n");
    const QString folder = dir_.path() + QStringLiteral("/scan");
    ASSERT_TRUE(QDir().mkpath(folder));
    picture(QStringLiteral("scan/sea.jpg"));
    picture(QStringLiteral("scan/two\rlines.jpg"));
    // A name in Latin-1, as older systems wrote them: not UTF-8.
    const QByteArray latin1 = QFile::encodeName(folder) + "/\xe9t\xe9.jpg";
    const int fd = ::open(latin1.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "jpeg", 4), 4);
    ::close(fd);

    // As the category scan meets them.
    const fw::FolderItemPtr scanned = fw::FolderItem::fromPath(fw::Path::fromCarried(folder));
    ASSERT_EQ(scanned->Count(), 3);
    for (int n = 1; n <= scanned->Count(); ++n) {
        M::addRecord(scanned->Item(n)->AbsolutePath(), QStringLiteral("Sea"));
    }
    // The Latin-1 name is listed with its own bytes; only the line break cannot travel.
    const QByteArray fields = QByteArray("{}").repeated(13) + "\n";
    EXPECT_EQ(read(QStringLiteral("categories/cat_Sea.lst")),
              QFile::encodeName(folder) + "/sea.jpg" + fields + latin1 + fields);
    ASSERT_EQ(debug_.size(), 1) << debug_.join(u'|').toStdString();
    EXPECT_EQ(debug_.at(0),
              QStringLiteral("Skipped a picture whose name cannot be handed over, in: ") + folder +
                  QLatin1Char('/'));
}

TEST_F(CategoryStore, KeywordsFilePicturesIntoCategoriesOfTheirOwn) {
    load("General{}1{}0{}{}{}0{}{}{}{}{}\n");
    frmPreferences()->chkUseXMP()->setValue(true);
    frmPreferences()->chkXMPRefile()->setValue(true);
    frmPreferences()->chkTagCatPlusNorm()->setValue(true);
    frmPreferences()->chkIgnoreSmall()->setValue(false);
    summary = [](const QString&) {
        return QStringLiteral("Subject=x|Keywords=sea side,sunset|Comments=|Title=Beach|W=10|H=10");
    };
    const QString beach = picture(QStringLiteral("Beach.jpg"));
    M::addRecord(beach, QStringLiteral("General"));
    summary = nullptr;
    frmPreferences()->chkUseXMP()->setValue(false);
    frmPreferences()->chkXMPRefile()->setValue(false);
    frmPreferences()->chkTagCatPlusNorm()->setValue(false);

    EXPECT_EQ(floating_, QStringList({"General", "seaside", "sunset"}));
    for (const char* name : {"seaside", "sunset", "General"}) {
        EXPECT_TRUE(read(QStringLiteral("categories/cat_%1.lst").arg(QLatin1String(name)))
                        .startsWith(QByteArray(beach.toUtf8() + "{}Subject=x|")))
            << name;
    }
    QFile title(dir_.path() + QStringLiteral("/Beach.txt"));
    ASSERT_TRUE(title.open(QIODevice::ReadOnly));
    EXPECT_EQ(title.readAll(), QByteArray("Beach\n"));
}

TEST_F(CategoryStore, RemovingAPictureMatchesItsWholeFirstField) {
    load("Sea{}1{}0{}{}{}0{}{}{}{}{}\n");
    write(QStringLiteral("categories/cat_Sea.lst"), "/p/a.jpg{}s{}\n"
                                                    "/p/a.jpg.jpg{}{}\n"
                                                    "/P/A.JPG{}{}\n"
                                                    "http://x.org/b.jpg{|}B{|}3{}{}\n"
                                                    "/p/c.jpg{}{}");
    M::removeImageFromCategory(QStringLiteral("sea"), QStringLiteral("/p/a.jpg"));
    EXPECT_EQ(read(QStringLiteral("categories/cat_Sea.lst")),
              QByteArray("/p/a.jpg.jpg{}{}\nhttp://x.org/b.jpg{|}B{|}3{}{}\n/p/c.jpg{}{}\n"));
    M::removeImageFromCategory(QStringLiteral("Sea"), QStringLiteral("http://x.org/b.jpg"));
    EXPECT_EQ(read(QStringLiteral("categories/cat_Sea.lst")),
              QByteArray("/p/a.jpg.jpg{}{}\n/p/c.jpg{}{}\n"));
    EXPECT_THROW(M::removeImageFromCategory(QStringLiteral("None"), QStringLiteral("/p/a.jpg")),
                 fw::IOException);
}

// --- The category panel -----------------------------------------------------------------------

TEST_F(CategoryStore, SavingFromThePanelKeepsEachEntrysOwnFirstField) {
    load("Web{}1{}1{}1,3,{}/t/watch{}1{}\n");
    write(QStringLiteral("categories/cat_Web.lst"),
          "http://x.org/y.jpg{|}Title{|}z{}summary{}{}{}\n/p/Beach.jpg{}{}{}{}{}\n");
    M::lastPaperFile[2] = QStringLiteral("/P/beach.jpg");
    M::forcedfiles[1] = QStringLiteral("http://x.org/y.jpg{|}Title{|}z");
    select(QStringLiteral("Web"));
    M::displayCategory(QString());

    MainWindow* w = frmSkyloom();
    fw::ListBox* rows = w->lstWallFiles();
    ASSERT_EQ(rows->ListCount(), 2);
    EXPECT_EQ(rows->Cell(0, 0), QStringLiteral("http://x.org/y.jpg"));
    EXPECT_EQ(rows->Cell(0, 1), QStringLiteral("Title"));
    EXPECT_EQ(rows->Cell(0, 2), QStringLiteral("summary"));
    EXPECT_TRUE(rows->CellItalic(0, 1));
    EXPECT_FALSE(rows->CellBold(0, 1));
    EXPECT_EQ(rows->Cell(1, 1), QStringLiteral("Beach.jpg"));
    EXPECT_TRUE(rows->CellBold(1, 1));
    EXPECT_EQ(w->grpWallpapers()->Text(), QStringLiteral("Web (2) : "));
    EXPECT_EQ(w->txtCatState()->Text(), QStringLiteral("Enabled"));
    EXPECT_TRUE(w->chkMonitorSpecific()->Value());
    EXPECT_TRUE(w->chkMon1()->Value());
    EXPECT_TRUE(w->chkMon3()->Value());
    EXPECT_FALSE(w->chkMon3()->Enabled()); // two monitors
    EXPECT_FALSE(w->btnAddFiles()->Enabled());
    EXPECT_FALSE(M::noSettingUpdate);

    M::saveCategory();
    EXPECT_EQ(read(QStringLiteral("categories/cat_Web.lst")),
              QByteArray("http://x.org/y.jpg{|}Title{|}z{}summary{}\n/p/Beach.jpg{}{}\n"));
    EXPECT_EQ(read(QStringLiteral("categories/cat_Web.cat")),
              QByteArray("True\nTrue\n1,3,\n/t/watch/\nTrue\n"));
    EXPECT_EQ(w->txtWatchFolder()->Text(), QStringLiteral("/t/watch/"));

    // A category without a list file shows the update notice.
    QFile::remove(path(QStringLiteral("categories/cat_Web.lst")));
    M::displayCategory(QStringLiteral("web"));
    EXPECT_EQ(rows->ListCount(), 0);
    EXPECT_EQ(w->grpWallpapers()->Text(), QStringLiteral("web: Update in progress"));
}

// A data folder written on another system: a category named in Latin-1 beside one whose name
// reads the same in UTF-8, each with its own list. Three starts and quits later both files have
// their bytes, the Latin-1 one still names its list, and the panel shows the name readably.
TEST_F(CategoryStore, ANameThatIsNotUtf8StaysLinkedToItsListThroughQuits) {
    const QByteArray fields = "{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}{}{}{}\n";
    const QByteArray categories = "Caf\xE9" + fields + "Caf\xC3\xA9" + fields;
    const QByteArray latinList = "/p/one.jpg{}{}\n/p/\xE9t\xE9.jpg{}{}\n/p/three.jpg{}{}\n";
    const QByteArray utf8List = "/p/only.jpg{}{}\n";
    write(QStringLiteral("categories/categories.lst"), categories);
    const QByteArray folder = QFile::encodeName(path(QStringLiteral("categories"))) + '/';
    testsupport::writeFileAt(folder + "cat_Caf\xE9.lst", latinList);
    testsupport::writeFileAt(folder + "cat_Caf\xC3\xA9.lst", utf8List);
    const QString latin = fw::textFromBytes("Caf\xE9");
    const QString utf8 = QStringLiteral("Caf\u00e9");

    MainWindow* w = frmSkyloom();
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        M::LoadCategories();
        ASSERT_EQ(listRows(w->lstCategories()), QStringList({latin, utf8}));
        // Shown readable, though not the same name.
        const QTreeView* shown = w->lstCategories()->tree();
        EXPECT_EQ(shown->model()->index(0, 0).data().toString(), utf8);

        select(latin);
        M::displayCategory(QString());
        ASSERT_EQ(w->lstWallFiles()->ListCount(), 3);
        EXPECT_EQ(fw::bytesFromText(w->lstWallFiles()->Cell(1, 0)), QByteArray("/p/\xE9t\xE9.jpg"));
        EXPECT_EQ(w->grpWallpapers()->Text(), latin + QStringLiteral(" (3) : "));
        EXPECT_EQ(static_cast<QLabel*>(w->grpWallpapers()->widget())->text(),
                  utf8 + QStringLiteral(" (3) : "));
        M::displayCategory(utf8);
        EXPECT_EQ(w->lstWallFiles()->ListCount(), 1);

        M::saveCategories(); // as Quit does
    }
    EXPECT_EQ(read(QStringLiteral("categories/categories.lst")), categories);
    EXPECT_EQ(testsupport::readFileAt(folder + "cat_Caf\xE9.lst"), latinList);
    EXPECT_EQ(testsupport::readFileAt(folder + "cat_Caf\xC3\xA9.lst"), utf8List);
    EXPECT_EQ(fw::FolderItem::fromPath(fw::Path::fromCarried(path(QStringLiteral("categories"))))
                  ->Count(),
              3);
}

TEST_F(CategoryStore, ALongListShowsEveryEntryInOrderWithItsMarks) {
    using namespace Qt::StringLiterals;
    load("Long{}1{}0{}{}{}0{}\n");
    // Five kinds of entry in turn: a web picture with a title, one without, local ones with and
    // without a summary, one with no field separator at all.
    const int count = 3000;
    QByteArray file;
    struct Expected {
        QString location, name, summary, stored;
    };
    std::vector<Expected> expected;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        Expected e;
        switch (i % 5) {
        case 0:
            e = {u"http://x.org/p"_s + n + u".jpg"_s, u"Title "_s + n, u"sum "_s + n, {}};
            e.stored = e.location + u"{|}Title "_s + n + u"{|}id"_s;
            break;
        case 1:
            e = {u"HTTP://x.org/d/q"_s + n + u".jpg"_s, u"q"_s + n + u".jpg"_s, {}, {}};
            e.stored = e.location + u"{|}t"_s;
            break;
        case 2:
        case 3:
            e = {u"/pics/sub/n"_s + n + u".jpg"_s, u"n"_s + n + u".jpg"_s, u"s"_s + n, {}};
            e.stored = e.location;
            break;
        default:
            e = {u"/pics/m"_s + n + u".png"_s, u"m"_s + n + u".png"_s, {}, {}};
            e.stored = e.location;
        }
        QString line = e.stored;
        if (i % 5 != 4) {
            line += u"{}"_s + e.summary + (i % 5 == 3 ? QString() : u"{}{}{}"_s);
        }
        file += line.toUtf8() + '\n';
        expected.push_back(e);
    }
    write(QStringLiteral("categories/cat_Long.lst"), file);
    M::lastPaperFile[1] = QStringLiteral("/PICS/SUB/N7.JPG");
    M::lastPaperFile[2] = QStringLiteral("/pics/sub/n2.jpg");
    M::forcedfiles[1] = QStringLiteral("/pics/sub/n2.jpg");
    M::forcedfiles[2] = expected[10].stored;
    M::lastPaperFile[3] = QStringLiteral("/pics/sub/n12.jpg"); // beyond the two monitors
    M::displayCategory(QStringLiteral("Long"));

    MainWindow* w = frmSkyloom();
    fw::ListBox* rows = w->lstWallFiles();
    ASSERT_EQ(rows->ListCount(), count);
    EXPECT_EQ(rows->LastIndex(), count - 1);
    EXPECT_EQ(w->grpWallpapers()->Text(), QStringLiteral("Long (3000) : "));
    for (int r = 0; r < count; ++r) {
        const Expected& e = expected[static_cast<size_t>(r)];
        ASSERT_EQ(rows->Cell(r, 0), e.location) << r;
        EXPECT_EQ(rows->Cell(r, 1), e.name) << r;
        EXPECT_EQ(rows->Cell(r, 2), e.summary) << r;
        EXPECT_EQ(rows->Cell(r, M::kStoredPictureColumn), e.stored) << r;
        EXPECT_EQ(rows->CellBold(r, 1), r == 7 || r == 2) << r;
        EXPECT_EQ(rows->CellItalic(r, 1), r == 10 || r == 2) << r;
        EXPECT_FALSE(rows->CellBold(r, 0)) << r;
    }
    EXPECT_EQ(rows->SelCount(), 0);

    // Shown again, the list holds the same rows once.
    M::displayCategory(QStringLiteral("long"));
    ASSERT_EQ(rows->ListCount(), count);
    EXPECT_EQ(rows->Cell(count - 1, 0), expected.back().location);
}

TEST_F(CategoryStore, ADisplayBegunWhileALongListFillsIsTheOneShown) {
    load("Big{}1{}0{}{}{}0{}\nSmall{}1{}0{}{}{}0{}\n");
    QByteArray big;
    for (int i = 0; i < 60000; ++i) {
        big += "/pics/b" + QByteArray::number(i) + ".jpg{}{}\n";
    }
    write(QStringLiteral("categories/cat_Big.lst"), big);
    write(QStringLiteral("categories/cat_Small.lst"), "/pics/s1.jpg{}{}\n/pics/s2.jpg{}{}\n");
    // Runs when the long fill first lets events run, as a click on another category would.
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        M::displayCategory(QStringLiteral("Small"));
        shown = true;
    });
    M::displayCategory(QStringLiteral("Big"));
    ASSERT_TRUE(shown);

    MainWindow* w = frmSkyloom();
    fw::ListBox* rows = w->lstWallFiles();
    ASSERT_EQ(rows->ListCount(), 2);
    EXPECT_EQ(rows->Cell(0, 0), QStringLiteral("/pics/s1.jpg"));
    EXPECT_EQ(rows->Cell(1, 0), QStringLiteral("/pics/s2.jpg"));
    EXPECT_EQ(w->grpWallpapers()->Text(), QStringLiteral("Small (2) : "));
}

// --- Groupings --------------------------------------------------------------------------------

TEST_F(CategoryStore, GroupingsAreListedOpenedAndShown) {
    for (const char* name : {"Summer.GRP", "._Summer.grp", ".grp", "Trips.grp.grp", "notes.txt"}) {
        write(QString::fromLatin1(name), "");
    }
    write(QStringLiteral("Summer.GRP"), "/p/Beach.jpg\n\nhttp://x.org/y.jpg\n");
    M::loadGroupings();
    EXPECT_EQ(comboItems(frmSkyloom()->cboGroups()), QStringList({"Summer", "Trips.grp"}));

    M::openGrouping(QStringLiteral("Summer"));
    fw::ListBox* grouping = frmSkyloom()->lstGroupings();
    EXPECT_EQ(listRows(grouping, 1), QStringList({"Beach.jpg", "y.jpg"}));
    M::openGrouping(QStringLiteral("Missing"));
    EXPECT_EQ(grouping->ListCount(), 2);

    // The category chosen on the page lists its pictures, the first as a 96 x 67 thumbnail.
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = dir_.path() + QStringLiteral("/red.png");
    ASSERT_TRUE(red.save(png));
    load("Sea{}1{}\n");
    write(QStringLiteral("categories/cat_Sea.lst"), (png + "{}{}\n/p/Beach.jpg{}{}\n").toUtf8());
    frmSkyloom()->cboGroupCats()->setText(QStringLiteral("Sea"));
    M::displayCatonGroupings();
    EXPECT_EQ(listRows(frmSkyloom()->lstGroupList(), 1), QStringList({"red.png", "Beach.jpg"}));
    const fw::PicturePtr thumb = frmSkyloom()->imgGroupings()->Backdrop();
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->Width(), 96);
    EXPECT_EQ(thumb->Height(), 67);
}

// --- Starting a category's update -------------------------------------------------------------

using testsupport::GatedThread;

TEST_F(CategoryStore, UpdatingOneCategoryStartsTheThreadOnce) {
    GatedThread thread;
    updateThread = &thread;
    // Each update hides the preview window.
    PreviewWindow* preview = frmPreview();
    preview->Show();
    fw::MessageRecorder messages;
    frmSkyloom()->updater()->setEnabled(true);

    M::updateCategoryNow(QStringLiteral("Sea"));
    EXPECT_EQ(M::catUpdate, QStringLiteral("Sea"));
    EXPECT_EQ(thread.Priority(), 1);
    EXPECT_FALSE(frmSkyloom()->updater()->Enabled());
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(preview->Visible());
    preview->Show();
    ASSERT_TRUE(testsupport::runUntil(
        [&] { return thread.State() == fw::Thread::Waiting; })); // at its gate

    frmSkyloom()->updater()->setEnabled(true);
    M::updateCategoryNow(QStringLiteral("Sky"));
    EXPECT_EQ(M::catUpdate, QStringLiteral("Sky"));
    EXPECT_TRUE(frmSkyloom()->updater()->Enabled());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(
        QStringLiteral("Background updater is already running.")));
    EXPECT_FALSE(preview->Visible());
    fw::SingleInstance<PreviewWindow>::destroy();

    updateThread = nullptr;
    EXPECT_THROW(M::updateCategoryNow(QStringLiteral("Sea")), fw::NilObjectException);
}

} // namespace
