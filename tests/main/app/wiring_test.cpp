// What the start-up connects between the shell and the other parts: the change trigger and the
// worker threads of the change cycle, the cycle's message window, the settings reader's screen
// survey, the Effects page's FX Library buttons, and the metadata reader's picture summary.
#include "main/app/app.h"
#include "main/app/cyclelink.h"
#include "main/app/wiring.h"
#include "main/categories/categorylist.h"
#include "main/categories/categorysettings.h"
#include "main/categories/storewindows.h"
#include "main/cycle/categoryupdatethread.h"
#include "main/cycle/changecycle.h"
#include "main/cycle/cycleshell.h"
#include "main/metadata/hooks.h"
#include "main/metadata/tagvalue.h"
#include "main/selection/selectionreports.h"
#include "main/state/debuglist.h"
#include "main/state/settingsstore/seams.h"
#include "main/ui/categorypanel/importcategories.h"
#include "main/ui/dialogs/storedialogs/exclusionswindow.h"
#include "main/ui/dialogs/storedialogs/importxmpwindow.h"
#include "main/ui/dialogs/storedialogs/newcategorywindow.h"
#include "main/ui/dialogs/storedialogs/newgroupingwindow.h"
#include "main/ui/dialogs/storedialogs/zivnamewindows.h"
#include "main/ui/effectslibrary/effectslibrarywindow.h"
#include "main/ui/effectslibrary/uploadwindow.h"
#include "main/ui/preferences/aboutwindow.h"
#include "main/ui/preferences/debugwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "main/ui/status/categoriespanel.h"
#include "platform/core/atomicreplace.h"
#include "platform/core/filewriter.h"
#include "platform/core/path.h"
#include "platform/core/timer.h"
#include "platform/pictures/codecs.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "shellfixture.h"
#include "tests/main/ui/windowtestkit.h"

#include <QLocale>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace shelltest;
using skyloom::frmMessage;

namespace {

// Each test starts from the links that installApplication() makes, with the thread entries emptied
// first so that nothing set by an earlier test can pass for the start-up's work.
class Wiring : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        skyloom::cyclelink::entries() = {}; // the program's own links and threads
        M::catThread.reset();
        M::changeThread.reset();
        skyloom::wiring::installApplication();
    }
    void TearDown() override {
        // The hooks, handlers and sinks are global and would otherwise stay in force for tests
        // that expect none. The base class's own clean-up comes last, after everything built on
        // top of it is gone.
        M::changeThread.reset();
        M::catThread.reset();
        M::catListing.reset();
        M::seams::GetMonitorInfo = nullptr;
        skyloom::PreferencesWindow::eventHandlers() = {};
        skyloom::AboutWindow::openHandler() = {};
        M::setDebugList({});
        skyloom::selection::setDebugSink({});
        fw::setFailureLog({});
        fw::SingleInstance<skyloom::AboutWindow>::destroy();
        fw::SingleInstance<skyloom::DebugWindow>::destroy();
        ShellTest::TearDown();
    }
    // The start-up's shell gives way to the one before after each test.
    skyloom::cycle::ScopedShell cycleShell_{nullptr};
    // The same for the store's windows. Members are built before SetUp() and destroyed after
    // TearDown(), so what they put back is not overwritten by either.
    skyloom::categories::ScopedStoreWindows storeWindows_{nullptr};
};

} // namespace

TEST_F(Wiring, TheShellsThreadEntriesAreTheChangeCyclesThreads) {
    // The link is in place already but yields null, as it looks for the thread when called and
    // none has been created.
    EXPECT_EQ(skyloom::cyclelink::categoryThread(), nullptr);
    skyloom::cyclelink::createWorkerThreads();
    ASSERT_TRUE(M::catThread && M::changeThread);
    // Both sides are compared as pointers to the base class, since an upcast may change the
    // address.
    EXPECT_EQ(skyloom::cyclelink::categoryThread(), static_cast<fw::Thread*>(M::catThread.get()));
    EXPECT_EQ(skyloom::cyclelink::changeThread(), static_cast<fw::Thread*>(M::changeThread.get()));
    // The category store reaches the same update thread.
    EXPECT_EQ(skyloom::categories::categoryUpdateThread(),
              static_cast<fw::Thread*>(M::catThread.get()));
    // A thread that was created but not started counts as idle.
    EXPECT_TRUE(skyloom::cyclelink::threadIdle(skyloom::cyclelink::changeThread()));
}

TEST_F(Wiring, TheChangeCycleShowsTheMessageWindowOnlyWhenItHoldsMessages) {
    // The empty case has to come first: once the window has been shown, its staying hidden could
    // no longer be checked.
    skyloom::cycle::showPendingMessages();
    EXPECT_FALSE(frmMessage()->Visible());
    frmMessage()->appendIssue(QStringLiteral("Cannot find picture: /nowhere.jpg"));
    skyloom::cycle::showPendingMessages();
    EXPECT_TRUE(frmMessage()->Visible());
}

TEST_F(Wiring, AnEmptyDesktopWidthInTheSettingsRunsTheScreenSurvey) {
    ASSERT_TRUE(M::seams::GetMonitorInfo);
    // Zeroed so that a count of at least 1 can only come from the survey this call runs, not from
    // an earlier one.
    M::MonitorCount = 0;
    M::seams::GetMonitorInfo(QString());
    EXPECT_GE(M::MonitorCount, 1);
}

TEST_F(Wiring, TheButtonsAndEntriesOfTheStoresDialogsOpenThem) {
    skyloom::App shell;
    shell._mnuCreateNewCategory_Action();
    EXPECT_TRUE(skyloom::frmNewCategory()->Visible());
    skyloom::frmNewCategory()->Close();

    skyloom::MainWindow* main = skyloom::frmSkyloom();
    // Attaching gives the buttons their handlers; the pushes below depend on it.
    skyloom::wiring::attachMainWindow(*main);
    main->btnNewZiv()->Push();
    // exists() comes first so that the button's handler, and not the accessor in this check, must
    // have brought the window about.
    EXPECT_TRUE(skyloom::frmNewZivExists() && skyloom::frmNewZiv()->Visible());
    main->btnNewZiv1()->Push();
    EXPECT_TRUE(skyloom::frmCopyZiVExists() && skyloom::frmCopyZiV()->Visible());
    main->btnNewGroup()->Push();
    EXPECT_TRUE(skyloom::frmNewGroupingExists() && skyloom::frmNewGrouping()->Visible());

    // The recording sink writes down a modal window's title where a real one would wait for the
    // user, so Push() returns and the log can be compared.
    auto sink = std::make_shared<fw::RecordingDialogSink>();
    fw::setDialogSink(sink);
    skyloom::frmPreferences()->PushButton1()->Push();
    fw::setDialogSink(nullptr);
    EXPECT_EQ(sink->log,
              QStringList({QStringLiteral("ShowModal: Skyloom - Multi-Monitor Exclusions")}));

    // These windows are single instances shared by the whole process, so they are destroyed to
    // keep them out of later tests.
    fw::SingleInstance<skyloom::NewZivWindow>::destroy();
    fw::SingleInstance<skyloom::CopyZivWindow>::destroy();
    fw::SingleInstance<skyloom::NewGroupingWindow>::destroy();
    fw::SingleInstance<skyloom::ExclusionsWindow>::destroy();
    fw::SingleInstance<skyloom::NewCategoryWindow>::destroy();
}

TEST_F(Wiring, TheFxLibraryButtonsOpenTheirWindows) {
    auto dialogs = std::make_shared<fw::RecordingDialogSink>();
    fw::setDialogSink(dialogs);
    // Cleared before frmSkyloom() is called, because the handlers would take part in the window's
    // creation.
    skyloom::MainWindow::eventHandlers() = {}; // the window alone, without the start-up
    skyloom::MainWindow* main = skyloom::frmSkyloom();
    skyloom::wiring::attachMainWindow(*main);

    main->PushButton2()->Push();
    ASSERT_TRUE(fw::SingleInstance<skyloom::EffectsLibraryWindow>::exists());
    skyloom::EffectsLibraryWindow* library = skyloom::frmEffectsLibrary();
    EXPECT_TRUE(library->Visible());
    main->PushButton2()->Push(); // an open window is only brought forward
    // The same pointer after the second push shows that no second library window was made.
    EXPECT_EQ(skyloom::frmEffectsLibrary(), library);

    main->PushButton1()->Push();
    // The log holds this one entry, so the library window was not shown modally while the
    // submission window was.
    EXPECT_EQ(dialogs->log, QStringList{QStringLiteral("ShowModal: Effects Profile Submission")});
    fw::setDialogSink(nullptr);
    fw::SingleInstance<skyloom::EffectsLibraryWindow>::destroy();
    fw::SingleInstance<skyloom::UploadWindow>::destroy();
}

TEST_F(Wiring, PicturesGetTheMetadataReadersSummary) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("p.jpg"));
    ASSERT_TRUE(fw::saveJPEG(fw::Picture(30, 20), fw::Path::fromCarried(file)));
    skyloom::frmPreferences()->chkUseXMP()->setValue(true);
    // Fields without a value keep their names in the summary; the sizes come from the 30 by 20
    // picture saved above.
    EXPECT_EQ(skyloom::categories::storeWindows().pictureSummary(file),
              QStringLiteral("Subject=|Keywords=|Comments=|Title=|Width=30|Height=20|"));
    // The preferences window outlives the test, so the option is switched off again.
    skyloom::frmPreferences()->chkUseXMP()->setValue(false);
}

TEST_F(Wiring, RationalTextsFollowTheUsersDecimalSeparator) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The separator is taken over when the wiring is installed. SetUp() did that under the old
    // locale, so it has to run again after the change.
    skyloom::wiring::installApplication();
    const std::string comma = skyloom::Rational(5, 2, false).StringValue();
    const std::string whole = skyloom::Rational(72, 1, false).StringValue();
    // The locale and separator go back before the checks, so a failing one cannot leave them
    // changed.
    QLocale::setDefault(before);
    skyloom::metadata::setDecimalSeparator(".");
    // 5/2 is 2.5 and shows the German comma; 72/1 is whole and gets no separator at all.
    EXPECT_EQ(comma, "2,5");
    EXPECT_EQ(whole, "72");
}

TEST_F(Wiring, TheCategoryPanelAndTheImportWindowAreBuiltIn) {
    skyloom::App shell;
    shell._mnuImportFoldersasCategories_Action();
    EXPECT_TRUE(skyloom::frmImportCategories()->Visible());
    skyloom::frmImportCategories()->Close();

    skyloom::MainWindow::eventHandlers() = {}; // no start-up sequence for this window
    skyloom::MainWindow* main = skyloom::frmSkyloom();
    // Proves that the handler is not there beforehand, so finding it after attachMainWindow()
    // shows who set it.
    ASSERT_FALSE(main->lstCategories()->Change);
    skyloom::wiring::attachMainWindow(*main);
    EXPECT_TRUE(main->lstCategories()->Change);
    EXPECT_TRUE(main->lstWallFiles()->MouseDown);
    EXPECT_TRUE(main->cxtWallpaper()->Action);
    EXPECT_TRUE(main->btnWatchUpdate11()->Action);
}

TEST_F(Wiring, DebugLinesOfTheCycleAndTheCategoryUpdateFillTheDebugLogWindow) {
    skyloom::selection::debugLine(QStringLiteral("Selected: /p/a.jpg"));
    skyloom::categories::debugLine(QStringLiteral("Cannot scan folder /p/"));
    // Asked before frmDebug() is used: the lines themselves must have created the window. It
    // collects rows from both sources in order of arrival without being shown.
    ASSERT_TRUE(skyloom::frmDebugExists());
    EXPECT_FALSE(skyloom::frmDebug()->Visible());
    EXPECT_EQ(skyloom::frmDebug()->rows(), (QStringList{QStringLiteral("Selected: /p/a.jpg"),
                                                        QStringLiteral("Cannot scan folder /p/")}));
}

TEST_F(Wiring, TheAboutBoxIsPartOfThisBuild) {
    skyloom::App shell;
    shell._OptionsAboutSkyloom_Action();
    // Stops the test if the menu entry made no window, before the accessor is used.
    ASSERT_TRUE(skyloom::frmAboutExists());
    EXPECT_TRUE(skyloom::frmAbout()->Visible());
}

TEST_F(Wiring, TheKeywordImportWindowIsPartOfThisBuild) {
    skyloom::App shell;
    shell._mnuImportXMPTags_Action();
    ASSERT_TRUE(skyloom::frmImportXMPExists());
    EXPECT_TRUE(skyloom::frmImportXMP()->Visible());
    skyloom::frmImportXMP()->Close();
}

namespace {

// Fifo puts a named pipe in the list's place, NoPermission takes away all its mode bits, and
// DiskFull leaves the file alone and makes writing fail.
enum class Unreadable { Fifo, NoPermission, DiskFull };

// The category list made unreadable in place (a full disk leaves it readable and fails the
// write instead); checks afterwards that it is what it was.
class BrokenList {
public:
    // The list must exist as a regular file when this is built. The damage lasts beyond
    // expectUnchanged(), so that check belongs inside the object's scope.
    BrokenList(const QString& path, Unreadable kind) : path_(path), kind_(kind) {
        native_ = QFile::encodeName(path);
        if (kind == Unreadable::Fifo) {
            // mkfifo fails when the name is taken, so the regular file goes first.
            QFile::remove(path);
            EXPECT_EQ(::mkfifo(native_.constData(), 0600), 0);
        } else if (kind == Unreadable::NoPermission) {
            EXPECT_EQ(::chmod(native_.constData(), 0), 0);
        } else {
            // Held in an optional so that the fault can be lifted early, before the file is read
            // back.
            fault_.emplace(0);
        }
        // Content is kept only for the full disk. The other two kinds are compared by type or
        // mode, since reading them would fail or could block.
        before_ = kind == Unreadable::DiskFull ? fw::readWholeFile(fw::Path::fromCarried(path))
                                               : QByteArray();
    }
    ~BrokenList() {
        // Gives the owner access again, so the checks after the scope can read the list. A fifo
        // stays in place until the next round removes it.
        if (kind_ == Unreadable::NoPermission) {
            ::chmod(native_.constData(), 0600);
        }
    }
    void expectUnchanged() {
        struct stat st {};
        // lstat looks at the name without opening it, so it neither blocks on a pipe nor needs
        // permission to read the file.
        ASSERT_EQ(::lstat(native_.constData(), &st), 0);
        switch (kind_) {
        case Unreadable::Fifo:
            // A store that wrote a new file and renamed it over the list would leave a regular
            // file here, and this would catch it.
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
            break;
        case Unreadable::NoPermission:
            // The mask drops the file type and keeps the permission bits, which must all still be
            // clear.
            EXPECT_EQ(st.st_mode & 07777, 0u);
            break;
        case Unreadable::DiskFull:
            fault_.reset();
            EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path_)), before_);
            break;
        }
    }

private:
    QString path_;
    QByteArray native_;
    Unreadable kind_;
    QByteArray before_;
    std::optional<fw::testseams::ScopedWriteFault> fault_;
};

} // namespace

// A store failure leaving the floating panel's button, the main window's toggle, a handler that
// code runs by setting a value, or a timer is caught where the handler was called: told once,
// in the debug list too, the list left as it is and the program running on.
TEST_F(Wiring, AStoreFailureInAnyHandlerIsToldOnceAndTheProgramRunsOn) {
    skyloom::MainWindow::eventHandlers() = {}; // the window alone, without the start-up
    skyloom::wiring::attachMainWindow(*skyloom::frmSkyloom());
    // Selects the only category, Sky, and then clicks the button with the mouse, so the failure
    // leaves a real event handler.
    const auto clickToggle = [](fw::ListBox* list, fw::PushButton* button) {
        list->setListIndex(0);
        windowtest::click(button->widget(), button->widget()->rect().center());
    };
    struct Handler {
        const char* name;
        std::function<void()> run;
    };
    const Handler handlers[] = {
        {"floating panel's button",
         [&] {
             skyloom::CategoriesPanel* panel = skyloom::AdvMenu_Cats1();
             clickToggle(panel->lstCategories(), panel->chkCategoryEnabled());
             EXPECT_EQ(panel->chkCategoryEnabled()->Caption(), "Enabled"); // as stored
             // What was not kept, with the list's path whole on a line of its own.
             const QString told = messages.messages().back().text;
             EXPECT_TRUE(told.contains("\"Sky\" was not disabled: the change could not be saved, "
                                       "so it was not kept.\n\n"))
                 << told.toStdString();
         }},
        {"main window's toggle",
         [&] {
             skyloom::MainWindow* main = skyloom::frmSkyloom();
             clickToggle(main->lstCategories(), main->chkCategoryEnabled());
         }},
        {"handler that code runs, setting its control's value",
         [&] {
             skyloom::MainWindow* main = skyloom::frmSkyloom();
             main->lstCategories()->setListIndex(0);
             fw::CheckBox* recursive = main->chkRecursive();
             const bool before = recursive->Value();
             recursive->setValue(!before);
             // setValue() runs the handler inside this very call. Reaching this line with the
             // value changed shows that the failure did not travel up through the caller.
             EXPECT_NE(recursive->Value(), before); // the caller goes on
         }},
        {"timer",
         [] {
             bool fired = false;
             fw::Timer timer(1, fw::TimerMode::Single, true);
             timer.setAction([&] {
                 // Set before the update, because nothing after a failing call in this handler
                 // would run and the wait below would not see it.
                 fired = true;
                 M::updateCategorySetting(QStringLiteral("Sky"), 1, QStringLiteral("0"));
             });
             EXPECT_TRUE(runUntil([&] { return fired; }));
         }},
    };
    const std::pair<const char*, Unreadable> kinds[] = {{"fifo", Unreadable::Fifo},
                                                        {"mode 000", Unreadable::NoPermission},
                                                        {"full disk", Unreadable::DiskFull}};
    const QString list = data(QStringLiteral("categories/categories.lst"));
    for (const Handler& handler : handlers) {
        for (const auto& [kindName, kind] : kinds) {
            if (kind == Unreadable::NoPermission && ::geteuid() == 0) {
                continue; // the superuser reads a file of mode 000
            }
            SCOPED_TRACE(std::string(handler.name) + ", " + kindName);
            // The previous round may have left a fifo here, and opening one for writing would wait
            // for a reader.
            QFile::remove(list);
            QFile fresh(list);
            ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
            // Fields are parted by {}: field 0 is the name Sky and field 1 is 1, the enabled state
            // that each handler tries to change.
            fresh.write("Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n");
            fresh.close();
            // Loaded while the list is still sound, so the failure falls in the handler's change
            // and not in the loading.
            M::LoadCategories();
            skyloom::frmDebug()->debugList()->DeleteAllRows();
            // Messages pile up over the rounds, so the count before is kept and exactly one more
            // is expected. The debug rows are emptied instead.
            const std::size_t toldBefore = messages.messages().size();
            {
                // The inner scope ends the damage before the results are checked, and the file is
                // compared while the object still exists.
                BrokenList broken(list, kind);
                handler.run();
                broken.expectUnchanged();
            }
            ASSERT_EQ(messages.messages().size(), toldBefore + 1);
            const QString told = messages.messages().back().text;
            EXPECT_TRUE(told.startsWith("Skyloom could not finish this: ")) << told.toStdString();
            EXPECT_TRUE(told.contains("categories.lst")) << told.toStdString();
            // One row with the very text of the message: the failure reached both places, and each
            // only once.
            EXPECT_EQ(skyloom::frmDebug()->rows(), QStringList{told});
            // The setting in memory is still 1 as well, so the program does not go on with a
            // change that was not stored.
            EXPECT_EQ(M::getCategorySetting(QStringLiteral("Sky"), 1), "1");
            // Running on: the next event is handled as ever.
            bool next = false;
            QMetaObject::invokeMethod(
                qApp, [&] { next = true; }, Qt::QueuedConnection);
            EXPECT_TRUE(runUntil([&] { return next; }));
        }
    }
    fw::SingleInstance<skyloom::CategoriesPanel>::destroy();
    fw::SingleInstance<skyloom::DebugWindow>::destroy();
}

// A handler's failure over a path that is not UTF-8 names it as the user knows the folder, in
// the message and in the debug list alike, not in "?" or other bytes.
TEST_F(Wiring, AHandlerFailureOverALatin1PathShowsItsDisplayForm) {
    // The lone byte E9 is é in Latin-1 but is not valid UTF-8. The paths stay byte arrays and go
    // to POSIX calls, so that no conversion to text alters them.
    const QByteArray home = QFile::encodeName(dir.path()) + "/caf\xE9";
    const QByteArray data = home + "/Skyloom";
    const QByteArray categories = data + "/categories";
    const QByteArray list = categories + "/categories.lst";
    for (const QByteArray& folder : {home, data, categories}) {
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    }
    fw::writeWholeFile(fw::Path::fromBytes(list),
                       "Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n");
    // The program's data folder is looked for below this one, so from here on the store works in
    // the Latin-1 path.
    M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromBytes(home));
    M::LoadCategories();
    // The list is swapped for a fifo only after it was loaded, so the update finds the category
    // and fails on the file.
    ASSERT_EQ(::unlink(list.constData()), 0);
    ASSERT_EQ(::mkfifo(list.constData(), 0600), 0);
    skyloom::frmDebug()->debugList()->DeleteAllRows();
    const std::size_t toldBefore = messages.messages().size();

    bool fired = false;
    fw::Timer timer(1, fw::TimerMode::Single, true);
    timer.setAction([&] {
        fired = true;
        M::updateCategorySetting(QStringLiteral("Sky"), 1, QStringLiteral("0"));
    });
    EXPECT_TRUE(runUntil([&] { return fired; }));

    ASSERT_EQ(messages.messages().size(), toldBefore + 1);
    const QString told = messages.messages().back().text;
    const QString shown = fw::displayPath(fw::Path::fromBytes(list));
    // Checks the display form itself first. Otherwise the message could match it while both showed
    // the name wrongly.
    EXPECT_TRUE(shown.contains(QStringLiteral("/caf\u00E9/Skyloom/"))) << shown.toStdString();
    EXPECT_TRUE(told.startsWith("Skyloom could not finish this: ")) << told.toStdString();
    EXPECT_TRUE(told.contains(shown)) << told.toStdString();
    EXPECT_EQ(skyloom::frmDebug()->rows(), QStringList{told});

    // The loaded category and the location are global and point at folders about to go, so both
    // are reset before these are removed.
    M::categoryList.clear();
    M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(dir.path()));
    ::unlink(list.constData());
    // Innermost first, since rmdir removes only empty folders; the list itself has just been
    // unlinked.
    for (const QByteArray& folder : {categories, data, home}) {
        ::rmdir(folder.constData());
    }
    fw::SingleInstance<skyloom::DebugWindow>::destroy();
}
