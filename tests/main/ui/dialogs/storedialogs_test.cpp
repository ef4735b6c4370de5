// The store's dialogs with the real windows (offscreen) over a data folder of their own: the new
// category window and its Create, the new grouping dialog, the two picture-in-picture name
// dialogs and the exclusions editor.
#include "main/categories/categorylist.h"
#include "main/categories/picturelist.h"
#include "main/categories/storewindows.h"
#include "main/state/module1.h"
#include "main/ui/dialogs/storedialogs/dialogopeners.h"
#include "main/ui/dialogs/storedialogs/exclusionswindow.h"
#include "main/ui/dialogs/storedialogs/newcategorywindow.h"
#include "main/ui/dialogs/storedialogs/newgroupingwindow.h"
#include "main/ui/dialogs/storedialogs/zivnamewindows.h"
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/mainpages/pagewiring.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/filewriter.h"
#include "platform/core/thread.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "tests/support/gatedthread.h"
#include "tests/support/printers.h"
#include "tests/support/waits.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace skyloom;
namespace M = skyloom::Module1;

namespace {

using testsupport::GatedThread;

// Answers a modal window by running `act` on it.
class ActingSink : public fw::DialogSink {
public:
    // Set by a test before it opens a modal window. While it is empty, showModal() returns at once
    // and leaves the window as it is.
    std::function<void(fw::Window&)> act;
    QStringList folders;
    QStringList prompts;
    // Stands in for the modal wait: it returns as soon as act has run, so the code that opened the
    // window carries on without a user.
    void showModal(fw::Window& window) override {
        if (act) {
            act(window);
        }
    }
    QString selectFolder(const QString& prompt, const QString& start) override {
        // Prompt and start folder are kept as one text, so that a single comparison covers both.
        // Answers are used up from the front, and an empty string, which is also what an empty
        // queue gives, means cancelled.
        prompts << prompt + u" @ "_s + start;
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
};

// Gives each test a data folder of its own and resets the global state that the dialogs read and
// write. The main and preferences windows are not among those destroyed here, so SetUp clears the
// parts of them that matter.
class StoreDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        destroyDialogs();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(u"Skyloom/categories"_s));
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(dir.path()));
        M::categoryList.clear();
        // The name of the category whose update was requested. Several tests check that it is
        // still empty after a refused Create, so it must not carry over from an earlier test.
        M::catUpdate.clear();
        M::exclusions.clear();
        M::supportedFormats = {u"jpg"_s};
        // The delimiter is a character that name cleaning lets through for ZiV names. With ";" the
        // name "a;b" stays whole, and a later test sets a blank to see it kept in a copy's name.
        frmPreferences()->txtMetaDelimiter()->setText(u";"_s);
        frmPreferences()->chkUseXMP()->setValue(false);
        frmSkyloom()->lstCategories()->DeleteAllRows();
        fw::setDialogSink(sink);
    }
    void TearDown() override {
        // The sink is removed before the dialogs are destroyed and before the fixture that owns
        // the other pointer to it ends.
        fw::setDialogSink(nullptr);
        destroyDialogs();
        M::preferenceLocation = nullptr;
    }
    static void destroyDialogs() {
        fw::SingleInstance<NewCategoryWindow>::destroy();
        fw::SingleInstance<NewGroupingWindow>::destroy();
        fw::SingleInstance<NewZivWindow>::destroy();
        fw::SingleInstance<CopyZivWindow>::destroy();
        fw::SingleInstance<ExclusionsWindow>::destroy();
    }

    QString path(const QString& relative) const { return dir.path() + u"/Skyloom/"_s + relative; }
    void write(const QString& relative, const QByteArray& bytes) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString& relative) const {
        QFile file(path(relative));
        // The marker tells a file that was not written from one written empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Goes through the store's own loader, so the global category list and the file agree when the
    // test begins.
    void loadCategories(const QByteArray& lst) {
        write(u"categories/categories.lst"_s, lst);
        M::LoadCategories();
    }
    QStringList messageTexts() const {
        QStringList texts;
        for (const fw::Message& m : messages.messages()) {
            texts << m.text;
        }
        return texts;
    }
    // The main window's picture-in-picture profile list, as the last rebuild left it.
    static QStringList pipRows() {
        fw::ListBox* list = frmSkyloom()->lstPips();
        QStringList rows;
        for (int row = 0; row < list->ListCount(); ++row) {
            rows << list->Cell(row, 0);
        }
        return rows;
    }
    static QString selectedCategory() {
        fw::ListBox* list = frmSkyloom()->lstCategories();
        // No selection gives a null string, which is equal to an empty one and to no category's
        // name.
        return list->ListIndex() >= 0 ? list->Cell(list->ListIndex(), 0) : QString();
    }

    QTemporaryDir dir;
    fw::MessageRecorder messages;
    // Stands in for the background updater. Once started it waits at its gate, so a test can see
    // that an update was started without any update being carried out.
    GatedThread thread;
    std::shared_ptr<ActingSink> sink = std::make_shared<ActingSink>();

    // The store reaches the test's update thread and the new-category window's progress label.
    class Windows : public categories::StoreWindows {
    public:
        // Keeps a reference to the fixture, because the thread handed to the store is the
        // fixture's own member.
        explicit Windows(StoreDialogs& test) : test_(test) {}
        fw::Thread* categoryUpdateThread() const override { return &test_.thread; }
        bool newCategoryProgressVisible() const override {
            return dialogs::newCategoryProgressVisible();
        }
        void showNewCategoryProgress(const QString& text) override {
            dialogs::showNewCategoryProgress(text);
        }

    private:
        StoreDialogs& test_;
    };
    // Last member on purpose: it is destroyed first, while the thread that its Windows object
    // points to is still alive.
    categories::ScopedStoreWindows windows_{std::make_shared<Windows>(*this)};
};

// --- New category ---------------------------------------------------------------------------

TEST_F(StoreDialogs, ANewCategoryWindowStartsInItsInitialStates) {
    EXPECT_FALSE(frmNewCategoryExists());
    NewCategoryWindow* w = frmNewCategory();
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->Title(), u"New Category"_s);
    EXPECT_EQ(w->Width(), 473);
    EXPECT_EQ(w->Height(), 421);
    EXPECT_EQ(w->TabPanel1()->Value(), 0);
    EXPECT_EQ(w->TabPanel1()->Caption(3), u"500px.com"_s);
    EXPECT_TRUE(w->chkEnabled()->Value());
    EXPECT_TRUE(w->chkManual()->Value());
    for (fw::CheckBox* box :
         {w->chkAutomatic(), w->chkFlickr(), w->chk500px(), w->chkSubfolders()}) {
        EXPECT_FALSE(box->Value()) << box->Name().toStdString();
    }
    EXPECT_EQ(w->txtFlickrKeywords()->CueText(), u"keywords,seperated,by,commas"_s);
    EXPECT_EQ(w->cbo500Category()->Text(), u"Abstract"_s);
    EXPECT_EQ(w->cbo500Category()->ListCount(), 26);
    EXPECT_EQ(w->cbo500Category()->List(25), u"Wedding"_s);
    EXPECT_EQ(w->defaultButton(), nullptr);
    EXPECT_EQ(w->cancelButton(), nullptr);

    // Return and Escape press neither button; what was typed is gone after Cancel.
    w->Show();
    w->txtNewName()->setText(u"Sea"_s);
    w->txtWatchFolder()->setText(u"/p/"_s);
    w->chkFlickr()->setValue(true);
    // The window names no default and no cancel button. The keys are sent to it directly, and
    // sendEvent() has delivered each one by the time it returns.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    }
    EXPECT_TRUE(frmNewCategoryExists());
    // This test loads no categories, so the file does not exist until a Create writes it. Neither
    // the keys nor Cancel may bring it about.
    EXPECT_EQ(read(u"categories/categories.lst"_s), "<missing>");
    w->btnCancel()->Push();
    EXPECT_FALSE(frmNewCategoryExists());
    EXPECT_EQ(read(u"categories/categories.lst"_s), "<missing>");
    // Cancel destroyed the first window, so w is no longer valid and this is a new one with its
    // initial values.
    NewCategoryWindow* fresh = frmNewCategory();
    EXPECT_TRUE(fresh->txtNewName()->Text().isEmpty());
    EXPECT_TRUE(fresh->txtWatchFolder()->Text().isEmpty());
    EXPECT_FALSE(fresh->chkFlickr()->Value());
    EXPECT_TRUE(fresh->chkManual()->Value());
}

TEST_F(StoreDialogs, CreateAppendsTheRecordStartsTheUpdateSelectsAndCloses) {
    // The record already there has fewer fields than the one Create appends. The expected file
    // shows that the old line is left as it was and not brought to the new length.
    loadCategories("General{}1{}0{}{}{}0{}{}{}{}{}\n");
    NewCategoryWindow* w = frmNewCategory();
    w->Show();
    // Cleaning drops the blank and the exclamation mark, which gives MySea. That name is then used
    // in the record, the selection and the update request.
    w->txtNewName()->setText(u"My Sea!"_s);
    w->txtWatchFolder()->setText(u"/p/"_s);
    // An unticked chkEnabled shows as 0 in the second field of the new record.
    w->chkEnabled()->setValue(false);
    w->btnCreate()->Push();

    EXPECT_TRUE(messages.messages().empty()) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(read(u"categories/categories.lst"_s),
              "General{}1{}0{}{}{}0{}{}{}{}{}\n"
              "MySea{}0{}0{}{}/p/{}0{}{}{}{}{}{}{}{}{}{}{}{}{}{}\n");
    EXPECT_EQ(selectedCategory(), u"MySea"_s);
    EXPECT_EQ(M::catUpdate, u"MySea"_s);
    // A category with a watch folder starts the updater. The thread then waits at its gate, so any
    // state other than NotRunning proves the start.
    EXPECT_NE(thread.State(), fw::Thread::NotRunning);
    EXPECT_FALSE(frmNewCategoryExists());
}

TEST_F(StoreDialogs, AStandardCategorySetsTheUpdateRequestButStartsNoUpdate) {
    NewCategoryWindow* w = frmNewCategory();
    w->txtNewName()->setText(u"Sea"_s);
    w->chkManual()->setValue(false);
    w->chkAutomatic()->setValue(true); // a folder box without a folder is a standard category
    w->btnCreate()->Push();
    EXPECT_EQ(read(u"categories/categories.lst"_s),
              "Sea{}1{}0{}{}{}0{}{}{}{}{}{}{}{}{}{}{}{}{}{}\n");
    // The request is set even though no update starts, since there is no folder to read from. This
    // is the difference from the test before, where both happen.
    EXPECT_EQ(M::catUpdate, u"Sea"_s);
    EXPECT_EQ(thread.State(), fw::Thread::NotRunning);
    EXPECT_EQ(selectedCategory(), u"Sea"_s);
}

TEST_F(StoreDialogs, RefusedNamesLeaveTheWindowOpenWithTheCleanedName) {
    loadCategories("General{}1{}0{}{}{}0{}{}{}{}{}\n");
    const QByteArray before = read(u"categories/categories.lst"_s);
    struct Case {
        QString typed;
        QString shown;
        QString message;
    } cases[] = {
        {u" ! é"_s, u""_s, u"You must specify a name for the category"_s},
        {u"Fo rce"_s, u"Force"_s,
         u"You cannot have a category with that name. Please choose another."_s},
        {u"FORCE"_s, u"FORCE"_s,
         u"You cannot have a category with that name. Please choose another."_s},
        {u"gen-eral"_s, u"general"_s, u"A category with that name already exists"_s},
    };
    NewCategoryWindow* w = frmNewCategory();
    w->txtWatchFolder()->setText(u"/p/"_s);
    int expected = 0;
    for (const Case& c : cases) {
        w->txtNewName()->setText(c.typed);
        w->btnCreate()->Push();
        ++expected;
        // Each push must add exactly one message. Without this check, back() could return the text
        // of the case before.
        ASSERT_EQ(int(messages.messages().size()), expected) << c.typed.toStdString();
        EXPECT_EQ(messages.messages().back().text, c.message);
        EXPECT_EQ(w->txtNewName()->Text(), c.shown);
        EXPECT_TRUE(frmNewCategoryExists());
        EXPECT_EQ(w->txtWatchFolder()->Text(), u"/p/"_s);
    }
    EXPECT_EQ(read(u"categories/categories.lst"_s), before);
    EXPECT_TRUE(M::catUpdate.isEmpty());
    EXPECT_EQ(thread.State(), fw::Thread::NotRunning);

    // A watch folder that a record cannot hold is refused too.
    w->txtNewName()->setText(u"Sea"_s);
    // "{}" parts the fields of a record, so a folder containing it would be read back as two
    // fields.
    w->txtWatchFolder()->setText(u"/a{}b/"_s);
    w->btnCreate()->Push();
    EXPECT_EQ(messages.messages().back().text,
              u"The watch folder cannot hold \"{}\" or a line break. Please choose another "
              u"folder."_s);
    EXPECT_EQ(read(u"categories/categories.lst"_s), before);
    EXPECT_TRUE(frmNewCategoryExists());
}

TEST_F(StoreDialogs, TheSourceBoxesAreExclusive) {
    NewCategoryWindow* w = frmNewCategory();
    // Writes the four boxes as digits in the order manual, automatic, Flickr, 500px. One
    // comparison then shows both the ticked box and the others being cleared.
    const auto ticked = [w] {
        QString on;
        for (fw::CheckBox* box :
             {w->chkManual(), w->chkAutomatic(), w->chkFlickr(), w->chk500px()}) {
            on += box->Value() ? u'1' : u'0';
        }
        return on;
    };
    w->chkFlickr()->setValue(true);
    EXPECT_EQ(ticked(), u"0010"_s);
    w->chk500px()->setValue(true);
    EXPECT_EQ(ticked(), u"0001"_s);
    w->chkAutomatic()->setValue(true);
    EXPECT_EQ(ticked(), u"0100"_s);
    w->chkAutomatic()->setValue(false); // unticking leaves none ticked
    EXPECT_EQ(ticked(), u"0000"_s);
    w->chk500px()->setValue(true);
    w->chkManual()->setValue(true);
    EXPECT_EQ(ticked(), u"1000"_s);

    w->txtNewName()->setText(u"Sea"_s);
    // Keywords are typed but the Flickr box is not ticked, so the expected record leaves them out.
    // The next test ticks it and gets "1{}a,b" in the same place.
    w->txtFlickrKeywords()->setText(u"a,b"_s);
    w->btnCreate()->Push();
    EXPECT_EQ(read(u"categories/categories.lst"_s),
              "Sea{}1{}0{}{}{}0{}{}{}{}{}{}{}{}{}{}{}{}{}{}\n");
}

TEST_F(StoreDialogs, ARunningUpdateIsReportedAndTheCategoryIsStillCreated) {
    thread.Run();
    // The thread needs a moment to reach its gate. Waiting for that state makes sure that Create
    // meets a running updater and not one that is still starting.
    ASSERT_TRUE(testsupport::runUntil(
        [&] { return thread.State() == fw::Thread::Waiting; })); // at its gate
    ASSERT_NE(thread.State(), fw::Thread::NotRunning);
    NewCategoryWindow* w = frmNewCategory();
    w->txtNewName()->setText(u"Sea"_s);
    w->chkFlickr()->setValue(true);
    w->txtFlickrKeywords()->setText(u"a,b"_s);
    w->btnCreate()->Push();
    EXPECT_EQ(messageTexts(),
              QStringList({u"Background updater is already running. This category will be "
                           u"updated during the next update cycle."_s}));
    EXPECT_EQ(read(u"categories/categories.lst"_s),
              "Sea{}1{}0{}{}{}0{}{}{}{}{}1{}a,b{}{}{}{}{}{}{}{}\n");
    EXPECT_EQ(selectedCategory(), u"Sea"_s);
    // The request stays set for the cycle that the message speaks of, and the record is written
    // and selected as usual.
    EXPECT_EQ(M::catUpdate, u"Sea"_s);
    EXPECT_FALSE(frmNewCategoryExists());
}

TEST_F(StoreDialogs, AFailedAppendNamesTheFileAndKeepsTheWindow) {
    // With the folder gone, categories.lst cannot be opened for appending, which makes the write
    // fail after the name has been accepted.
    ASSERT_TRUE(QDir(path(u"categories"_s)).removeRecursively());
    NewCategoryWindow* w = frmNewCategory();
    w->txtNewName()->setText(u"Sea"_s);
    w->chk500px()->setValue(true);
    w->cbo500Category()->setText(u"Nature"_s);
    w->btnCreate()->Push();
    // The message says why: the reason follows the message.
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().at(0).startsWith(
        u"An error occurred whilst attempting to write categories.lst\n\n"_s));
    EXPECT_TRUE(messageTexts().at(0).contains(u"No such file or directory"_s));
    ASSERT_TRUE(frmNewCategoryExists());
    EXPECT_EQ(w->txtNewName()->Text(), u"Sea"_s);
    EXPECT_TRUE(w->chk500px()->Value());
    EXPECT_EQ(w->cbo500Category()->Text(), u"Nature"_s);
    // The button must be usable again so that the user can retry with the values still in the
    // window.
    EXPECT_TRUE(w->btnCreate()->Enabled());
    EXPECT_TRUE(M::catUpdate.isEmpty());
    EXPECT_EQ(thread.State(), fw::Thread::NotRunning);
}

TEST_F(StoreDialogs, BrowseFillsTheWatchFolderAndRemembersIt) {
    const QString start = dir.path() + u"/start/"_s;
    ASSERT_TRUE(QDir().mkpath(start));
    M::previousFolderPath = start;
    // Cancel, a choice, cancel. The first push must change nothing, the second sets both the field
    // and previousFolderPath, and the third is there for the start folder it reports.
    sink->folders = {u""_s, u"/chosen/"_s, u""_s};
    NewCategoryWindow* w = frmNewCategory();
    w->btnFolderSelect()->Push(); // cancelled
    EXPECT_TRUE(w->txtWatchFolder()->Text().isEmpty());
    EXPECT_EQ(M::previousFolderPath, start);
    w->btnFolderSelect()->Push();
    EXPECT_EQ(w->txtWatchFolder()->Text(), u"/chosen/"_s);
    EXPECT_EQ(M::previousFolderPath, u"/chosen/"_s);
    // Choosing a folder does not tick the automatic box for the user.
    EXPECT_FALSE(w->chkAutomatic()->Value());
    w->btnFolderSelect()->Push(); // "/chosen/" names no folder: the platform's start
    EXPECT_EQ(sink->prompts, QStringList({u"Select a folder for this category @ "_s + start,
                                          u"Select a folder for this category @ "_s + start,
                                          u"Select a folder for this category @ "_s}));
}

TEST_F(StoreDialogs, AddingPicturesShowsTheirShortenedPathsWhileTheWindowIsShown) {
    // Remote addresses reach the progress line without a file behind them.
    const QString forty = u"http://example.com/"_s + QString(17, u'a') + u".xyz"_s;
    const QString fortyOne = u"http://example.com/"_s + QString(18, u'b') + u".xyz"_s;
    // The two lengths sit on either side of the limit: 19 + 17 + 4 = 40 characters are shown
    // whole, and one more is shortened.
    ASSERT_EQ(forty.size(), 40);
    ASSERT_EQ(fortyOne.size(), 41);

    M::addRecord(forty, u"Sea"_s, QString());
    EXPECT_FALSE(frmNewCategoryExists()); // the visibility test builds no window

    NewCategoryWindow* w = frmNewCategory();
    M::addRecord(forty, u"Sea"_s, QString());
    EXPECT_TRUE(w->txtNotice()->Text().isEmpty()); // hidden: nothing shown
    w->Show();
    M::addRecord(forty, u"Sea"_s, QString());
    EXPECT_EQ(w->txtNotice()->Text(), u"Adding:"_s + forty);
    M::addRecord(fortyOne, u"Sea"_s, QString());
    // The shortened form keeps the first 10 characters, three dots and the last 25, so 41
    // characters become 38.
    EXPECT_EQ(w->txtNotice()->Text(), u"Adding:http://exa..."_s + fortyOne.right(25));
}

TEST_F(StoreDialogs, TheOpenerShowsTheNewCategoryWindow) {
    dialogs::showNewCategory();
    // Must be asked before the next line, because frmNewCategory() would itself build a window
    // that the opener had failed to make.
    ASSERT_TRUE(frmNewCategoryExists());
    EXPECT_TRUE(frmNewCategory()->Visible());
}

// --- New grouping -----------------------------------------------------------------------------

TEST_F(StoreDialogs, NewGroupingMakesAnEmptyFileAndListsIt) {
    // Unlike the new category window, this one is already visible when the call returns, so the
    // tests do not call Show().
    NewGroupingWindow* w = frmNewGrouping();
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Title(), u"New Grouping"_s);
    EXPECT_EQ(w->Width(), 350);
    EXPECT_EQ(w->Height(), 122);
    EXPECT_EQ(w->txtGroupName()->Text(), u"New Grouping"_s);
    w->PushButton1()->Push();
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(QFile::exists(path(u"NewGrouping.grp"_s)));
    // The size is checked apart from the existence, since a new grouping is a file of no bytes.
    EXPECT_EQ(QFile(path(u"NewGrouping.grp"_s)).size(), 0);
    fw::ComboBox* groups = frmSkyloom()->cboGroups();
    ASSERT_EQ(groups->ListCount(), 1);
    EXPECT_EQ(groups->List(0), u"NewGrouping"_s);
    // The new grouping is listed but not selected.
    EXPECT_EQ(groups->ListIndex(), -1);
    EXPECT_FALSE(frmNewGroupingExists());
    EXPECT_EQ(frmNewGrouping()->txtGroupName()->Text(), u"New Grouping"_s); // afresh
}

TEST_F(StoreDialogs, NewGroupingRefusesEmptyTakenAndUnwritableNames) {
    write(u"MyPics.grp"_s, "/a.jpg\n");
    NewGroupingWindow* w = frmNewGrouping();
    // Cleaned to "mypics", which differs from the existing MyPics only in case. That is enough for
    // a refusal, and the existing file must keep its content.
    w->txtGroupName()->setText(u"my pics"_s);
    w->PushButton1()->Push();
    w->txtGroupName()->setText(u" !? "_s);
    w->PushButton1()->Push();
    EXPECT_EQ(messageTexts(), QStringList({u"A grouping already exists with this name"_s,
                                           u"You must specify a name for the grouping"_s}));
    EXPECT_EQ(read(u"MyPics.grp"_s), "/a.jpg\n");
    // A name that is empty after cleaning would otherwise lead to a file consisting of the
    // extension alone.
    EXPECT_FALSE(QFile::exists(path(u".grp"_s)));
    ASSERT_TRUE(frmNewGroupingExists());

    // path() of an empty name is the Skyloom folder itself. Without it a good name gets as far as
    // the write and fails there.
    ASSERT_TRUE(QDir(path(QString())).removeRecursively()); // no data folder
    w->txtGroupName()->setText(u"Summer 2010!"_s);
    w->PushButton1()->Push();
    // The cleaned name is put back into the field before the write, so it is seen there even
    // though the write failed. Digits survive the cleaning.
    EXPECT_EQ(w->txtGroupName()->Text(), u"Summer2010"_s);
    EXPECT_TRUE(messages.messages().back().text.startsWith(
        u"An error occurred whilst attempting to write Summer2010.grp\n\n"_s));
    EXPECT_TRUE(messages.messages().back().text.contains(u"No such file or directory"_s));
    EXPECT_TRUE(frmNewGroupingExists());
    w->PushButton2()->Push();
    EXPECT_FALSE(frmNewGroupingExists());
}

// --- Picture-in-picture profiles ------------------------------------------------------------

TEST_F(StoreDialogs, NewZivWritesTheStartingProfileAndRebuildsTheList) {
    NewZivWindow* w = frmNewZiv();
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Title(), u"New Picture-In-Picture"_s);
    EXPECT_EQ(w->GroupBox1()->Caption(), u"Create new Picture-in-Picture profile"_s);
    EXPECT_EQ(w->txtZivName()->Text(), u"New Ziv"_s);
    w->PushButton1()->Push();
    EXPECT_TRUE(messages.messages().empty());
    // One value to a line: monitor, left, top, width, height, category, border, border size and
    // three parts of the border colour. Monitor and category start empty. These 11 lines carry no
    // background colour, which a saved or copied profile adds.
    EXPECT_EQ(read(u"NewZiv.ziv"_s), "\n100\n100\n300\n200\n\nTrue\n1\n255\n255\n0\n");
    EXPECT_EQ(pipRows(), QStringList{u"NewZiv"_s});
    EXPECT_FALSE(frmNewZivExists());
}

// The user completes a new profile on the page and saves it there: the profile just made is the
// one selected and shown, whether another was selected before or none was.
TEST_F(StoreDialogs, ANewOrCopiedZivIsTheOneShownAndTheOneSaved) {
    // Connects the page handlers that show the selected profile in the editor's fields and that
    // make btnZivSave work. The other tests run without them.
    mainpages::attachPages(*frmSkyloom());
    MainWindow* main = frmSkyloom();
    frmNewZiv()->txtZivName()->setText(u"Inset"_s);
    frmNewZiv()->PushButton1()->Push();
    ASSERT_EQ(pipRows(), QStringList{u"Inset"_s});
    EXPECT_EQ(main->lstPips()->ListIndex(), 0);
    EXPECT_EQ(main->spnPiPW()->Text(), u"300"_s); // the new profile's values
    EXPECT_EQ(main->spnPiPH()->Text(), u"200"_s);
    // The new file has an empty monitor line, which the page shows as 1. The save below then
    // writes that 1 to the file.
    EXPECT_EQ(main->spnZiVMonNum()->Text(), u"1"_s);
    main->spnPiPX()->setText(u"40"_s);
    main->btnZivSave()->Push();
    EXPECT_EQ(messageTexts(), QStringList{u"ZiV profile saved."_s});
    // Left is the changed value. The file has grown from 11 to 14 lines, because the page also
    // saves the three parts of the background colour.
    EXPECT_EQ(read(u"Inset.ziv"_s), "1\n40\n100\n300\n200\n\nTrue\n1\n255\n255\n0\n0\n0\n0\n");

    // Another made while Inset is selected takes the selection; Inset keeps its file.
    frmNewZiv()->txtZivName()->setText(u"Corner"_s);
    frmNewZiv()->PushButton1()->Push();
    EXPECT_EQ(main->lstPips()->Cell(main->lstPips()->ListIndex(), 0), u"Corner"_s);
    // The field shows Corner's own starting value and no longer the 40 typed for Inset.
    EXPECT_EQ(main->spnPiPX()->Text(), u"100"_s);
    frmCopyZiV()->txtZivName()->setText(u"Twin"_s);
    frmCopyZiV()->PushButton1()->Push();
    EXPECT_EQ(main->lstPips()->Cell(main->lstPips()->ListIndex(), 0), u"Twin"_s);
    main->spnPiPY()->setText(u"60"_s);
    main->btnZivSave()->Push();
    // Lines count from 0, so this is the third one, the top edge. It was typed after the copy was
    // made, and the save put it into Twin.
    EXPECT_EQ(read(u"Twin.ziv"_s).split('\n').value(2), "60");
    // Still the 11 lines it was created with: neither the copy nor the save of Twin wrote to
    // Corner.
    EXPECT_EQ(read(u"Corner.ziv"_s).count('\n'), 11);
    EXPECT_EQ(read(u"Inset.ziv"_s).split('\n').value(1), "40");
    EXPECT_EQ(messageTexts(), QStringList(2, u"ZiV profile saved."_s));
    closeZivGuideBox();
    // SetUp does not destroy the main window, so the handlers attached above would stay on it for
    // the tests that follow.
    fw::SingleInstance<MainWindow>::destroy(); // the next test's has no page handlers
}

TEST_F(StoreDialogs, ZivNamesAreCleanedAndATakenNameKeepsItsFile) {
    write(u"MyZiv.ziv"_s, "keep\n");
    struct Case {
        QString typed;
        QString shown;
        QString message; // "" when written
    } cases[] = {
        {u"My Ziv"_s, u"MyZiv"_s, u"A ZiV already exists with this name"_s},
        {u"  ?! "_s, u""_s, u"You must specify a name for the ZiV profile"_s},
        {u"été"_s, u"t"_s, u""_s},
        {u"a;b"_s, u"a;b"_s, u""_s},
        {u"My Ziv 2"_s, u"MyZiv2"_s, u""_s},
    };
    for (const Case& c : cases) {
        NewZivWindow* w = frmNewZiv();
        // Taken for each case, because the recorder goes on collecting through the whole loop and
        // some cases add no message.
        const size_t before = messages.messages().size();
        w->txtZivName()->setText(c.typed);
        w->PushButton1()->Push();
        if (c.message.isEmpty()) {
            EXPECT_EQ(messages.messages().size(), before) << c.typed.toStdString();
            EXPECT_EQ(read(c.shown + u".ziv"_s).count('\n'), 11);
            EXPECT_TRUE(pipRows().contains(c.shown)) << c.typed.toStdString(); // rebuilt
            EXPECT_FALSE(frmNewZivExists());
        } else {
            ASSERT_EQ(messages.messages().size(), before + 1) << c.typed.toStdString();
            EXPECT_EQ(messages.messages().back().text, c.message);
            EXPECT_EQ(w->txtZivName()->Text(), c.shown);
            EXPECT_TRUE(frmNewZivExists());
            // A refused name leaves the dialog open. It is cancelled here so that the next case
            // starts with a new one.
            w->PushButton2()->Push();
        }
    }
    EXPECT_EQ(read(u"MyZiv.ziv"_s), "keep\n");
    EXPECT_FALSE(QFile::exists(path(u".ziv"_s)));
    // The list is rebuilt from the files in the folder, so it also shows MyZiv, which the test
    // wrote by hand. The others are t, a;b and MyZiv2.
    EXPECT_EQ(pipRows().size(), 4); // MyZiv and the three written
}

TEST_F(StoreDialogs, CopyZivWritesTheEditorsValuesWithItsBackground) {
    MainWindow* main = frmSkyloom();
    // The values are set in the editor's fields without any profile being saved. The copy must
    // take what stands there now and not what a file holds.
    main->spnZiVMonNum()->setText(u"2"_s);
    main->spnPiPX()->setText(u"10"_s);
    main->spnPiPY()->setText(u"20"_s);
    main->spnPiPW()->setText(u"640"_s); // changed and not saved
    main->spnPiPH()->setText(u"480"_s);
    main->cboZiVCategory1()->setText(QString());
    main->chkZiVBorder1()->setValue(false);
    main->spnZiVBorderSize()->setText(QString());
    main->colZiVColour()->setFillColor(QColor(255, 0, 0));
    main->colZivBackCol()->setFillColor(QColor(12, 34, 56));

    CopyZivWindow* w = frmCopyZiV();
    EXPECT_EQ(w->Title(), u"Copy Picture-In-Picture"_s);
    EXPECT_EQ(w->GroupBox1()->Caption(), u"Copy Picture-in-Picture profile"_s);
    w->txtZivName()->setText(u"Copy of A"_s);
    w->PushButton1()->Push();
    // The fields in the order of the file, with empty lines for the empty category and border
    // size. Red is 255, 0, 0, and the last three lines are the background 12, 34, 56.
    EXPECT_EQ(read(u"CopyofA.ziv"_s), "2\n10\n20\n640\n480\n\nFalse\n\n255\n0\n0\n12\n34\n56\n");
    EXPECT_EQ(pipRows(), QStringList{u"CopyofA"_s});
    EXPECT_FALSE(frmCopyZiVExists());

    // A blank delimiter keeps the blanks in a copy's name, not in a new profile's.
    frmPreferences()->txtMetaDelimiter()->setText(u" "_s);
    frmCopyZiV()->txtZivName()->setText(u"Copy of A"_s);
    frmCopyZiV()->PushButton1()->Push();
    EXPECT_TRUE(QFile::exists(path(u"Copy of A.ziv"_s)));
    frmNewZiv()->txtZivName()->setText(u"Copy of A"_s);
    frmNewZiv()->PushButton1()->Push();
    // A new profile's name loses its blanks even with a blank as delimiter. It becomes CopyofA,
    // the name of the first copy, and is therefore refused.
    EXPECT_EQ(messageTexts(), QStringList({u"A ZiV already exists with this name"_s}));
    EXPECT_EQ(frmNewZiv()->txtZivName()->Text(), u"CopyofA"_s);
}

// --- Exclusions -------------------------------------------------------------------------------

TEST_F(StoreDialogs, TheDialogsOpenCentredOverTheWindowThatOpensThem) {
    struct Case {
        const char* name;
        std::function<fw::Window*()> open;
    };
    const Case cases[] = {
        {"new grouping",
         [] {
             return static_cast<fw::Window*>(frmNewGrouping());
         }},
        {"new ZiV",
         [] {
             return static_cast<fw::Window*>(frmNewZiv());
         }},
        {"copy ZiV",
         [] {
             return static_cast<fw::Window*>(frmCopyZiV());
         }},
        {"exclusions",
         [] {
             // The exclusions window has to be shown by its caller, while the other three show
             // themselves.
             frmExclusions()->Show();
             return static_cast<fw::Window*>(frmExclusions());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::Window parent(500, 400, u"parent"_s);
        parent.setLeft(60);
        parent.setTop(90);
        parent.show();
        parent.activateWindow();
        QCoreApplication::processEvents();
        // The dialogs place themselves over the active window. If the parent had not become
        // active, the comparison below would measure something else.
        ASSERT_EQ(QApplication::activeWindow(), &parent);
        fw::Window* dialog = c.open();
        QCoreApplication::processEvents();
        const QPoint offset = dialog->geometry().center() - parent.geometry().center();
        // The small tolerance allows for window frames, whose size is known just after the window
        // is on screen.
        EXPECT_LE(offset.manhattanLength(), 8) << offset.x() << ", " << offset.y();
        dialog->Close();
    }
}

TEST_F(StoreDialogs, SaveComesFirstInTheExclusionsTabOrder) {
    ExclusionsWindow* editor = frmExclusions();
    QWidget* first = editor->nextInFocusChain();
    // Qt's focus chain is a ring that also holds widgets which Tab passes over. They are skipped,
    // and coming back to the editor ends the search when none takes the focus.
    while (first != editor && !(first->focusPolicy() & Qt::TabFocus)) {
        first = first->nextInFocusChain();
    }
    EXPECT_EQ(first, editor->PushButton1()->widget());
    QWidget* second = first->nextInFocusChain();
    while (second != editor && !(second->focusPolicy() & Qt::TabFocus)) {
        second = second->nextInFocusChain();
    }
    EXPECT_EQ(second, editor->lstExclusions()->widget());
}

TEST_F(StoreDialogs, SetupShowsTheExclusionsAndSaveJoinsTheLines) {
    dialogs::attachPreferencesButtons(*frmPreferences());
    // The editor's lines are parted by a carriage return. One at the very end is dropped, the rest
    // are joined by "|", and the file gets a line feed after each line. So "a", return, return
    // becomes "a|" and a file with one empty line after a.
    struct Case {
        QString typed;
        QString joined;
        QByteArray file;
    } cases[] = {
        {u"a\rb\r"_s, u"a|b"_s, "a\nb\n"},
        {u"a\r\rb"_s, u"a||b"_s, "a\n\nb\n"},
        {u"a\r\r"_s, u"a|"_s, "a\n\n"},
        {u""_s, u""_s, "\n"},
    };
    for (const Case& c : cases) {
        write(u"mm-exclusions.cfg"_s, "x\n  \n y \n");
        QString shown;
        // Runs inside the push on the preferences button below, so the references to c and shown
        // are still valid. An ASSERT in here leaves this function and not the test.
        sink->act = [&](fw::Window& window) {
            auto* editor = dynamic_cast<ExclusionsWindow*>(&window);
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->Title(), u"Skyloom - Multi-Monitor Exclusions"_s);
            shown = editor->lstExclusions()->Text();
            editor->lstExclusions()->setText(c.typed);
            editor->PushButton1()->Push();
        };
        // Opens the editor through the sink and returns when act has finished, so everything
        // checked below has already happened.
        frmPreferences()->PushButton1()->Push();
        EXPECT_EQ(shown, u"x\n y "_s); // the blank line dropped, the blanks kept
        EXPECT_EQ(M::exclusions, c.joined) << c.typed.toStdString();
        EXPECT_EQ(read(u"mm-exclusions.cfg"_s), c.file) << c.typed.toStdString();
        EXPECT_FALSE(frmExclusionsExists());
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StoreDialogs, TheExclusionsCloseBoxWritesNothingAndAFailedSaveKeepsTheText) {
    write(u"mm-exclusions.cfg"_s, "a\nb\n");
    sink->act = [](fw::Window& window) {
        // A cast to a reference throws if some other window was opened, which ends the test
        // instead of using a null pointer.
        auto& editor = dynamic_cast<ExclusionsWindow&>(window);
        editor.lstExclusions()->setText(u"changed"_s);
        editor.requestClose(false); // the close box
    };
    openExclusionsEditor();
    EXPECT_EQ(read(u"mm-exclusions.cfg"_s), "a\nb\n");
    // The value comes from loading the file when the editor opened. The changed text was thrown
    // away together with the window.
    EXPECT_EQ(M::exclusions, u"a|b"_s);
    EXPECT_FALSE(frmExclusionsExists());

    sink->act = [this](fw::Window& window) {
        auto& editor = dynamic_cast<ExclusionsWindow&>(window);
        editor.lstExclusions()->setText(u"c\rd"_s);
        ASSERT_TRUE(QFile::remove(path(u"mm-exclusions.cfg"_s)));
        // A folder now stands where the file should go, so the save cannot put the file in place.
        ASSERT_TRUE(QDir(path(QString())).mkpath(u"mm-exclusions.cfg"_s)); // cannot be a file
        editor.PushButton1()->Push();
    };
    openExclusionsEditor();
    // The failure's own reason, naming the file.
    const QString saveFailed = u"An error occurred whilst attempting to save your exclusions\n\n"_s;
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts()[0].startsWith(saveFailed)) << messageTexts()[0].toStdString();
    EXPECT_TRUE(messageTexts()[0].contains(path(u"mm-exclusions.cfg"_s)))
        << messageTexts()[0].toStdString();
    EXPECT_TRUE(messageTexts()[0].contains(u"over a folder"_s)) << messageTexts()[0].toStdString();
    ASSERT_TRUE(frmExclusionsExists());
    // The text was set with a carriage return and is read back with a line feed.
    EXPECT_EQ(frmExclusions()->lstExclusions()->Text(), u"c\nd"_s);
    // The exclusions in memory take the new text even though writing them to the file failed.
    EXPECT_EQ(M::exclusions, u"c|d"_s);

    // A full disk says so, and the earlier file stays.
    frmExclusions()->Close();
    // The failed save left its window open and the folder in the file's place. Both are removed so
    // that the next part starts from an ordinary file.
    ASSERT_TRUE(QDir(path(u"mm-exclusions.cfg"_s)).removeRecursively());
    write(u"mm-exclusions.cfg"_s, "a\nb\n");
    sink->act = [](fw::Window& window) {
        auto& editor = dynamic_cast<ExclusionsWindow&>(window);
        editor.lstExclusions()->setText(u"e\rf"_s);
        // Makes writes fail as on a full disk, until the end of this function. It is created after
        // the text is set, so it covers the save alone.
        fw::testseams::ScopedWriteFault diskFull(0);
        editor.PushButton1()->Push();
    };
    openExclusionsEditor();
    // The recorder still holds the message of the first failure, so the new one is the second.
    ASSERT_EQ(messageTexts().size(), 2);
    const QString full = messageTexts()[1];
    EXPECT_TRUE(full.startsWith(saveFailed)) << full.toStdString();
    EXPECT_TRUE(full.endsWith(u"No space left on device"_s)) << full.toStdString();
    // The failed save must not have emptied or cut the earlier file.
    EXPECT_EQ(read(u"mm-exclusions.cfg"_s), "a\nb\n");
}

} // namespace
