/*
 * Connects layers that must not name each other: the change cycle, the category store, the
 * metadata reader and the windows each leave an interface, a hook or an event slot open, and the
 * code here fills them. Two adapter classes hold no data and look up the application object and
 * the windows at every call. installApplication stores the program-wide hooks; the main window's
 * open event then runs attachMainWindow, which gives that window's own controls and timers their
 * handlers. Most handlers are thin lambdas that pass the call on, so behaviour is changed in the
 * functions they name, not here.
 */
#include "main/app/wiring.h"

#include <QLocale>
#include <utility>

#include "main/app/aboutbox.h"
#include "main/app/app.h"
#include "main/app/bottombuttons.h"
#include "main/app/changecountdown.h"
#include "main/app/cyclelink.h"
#include "main/app/menubar.h"
#include "main/app/periodictimers.h"
#include "main/app/preferenceshandlers.h"
#include "main/app/startupsequence.h"
#include "main/app/statuspictures.h"
#include "main/app/workerqueue.h"
#include "main/categories/picturesummary.h"
#include "main/categories/storewindows.h"
#include "main/cycle/categoryupdatethread.h"
#include "main/cycle/changecycle.h"
#include "main/cycle/cycleshell.h"
#include "main/metadata/hooks.h"
#include "main/preprocess/preprocesswindow.h"
#include "main/selection/module1selection.h"
#include "main/selection/selectionreports.h"
#include "main/state/debuglist.h"
#include "main/state/module1.h"
#include "main/state/settingsstore/seams.h"
#include "main/state/settingsstore/settings.h"
#include "main/trigger/changetrigger.h"
#include "main/trigger/pictureinpicturelist.h"
#include "main/ui/categorypanel/attach.h"
#include "main/ui/categorypanel/importcategories.h"
#include "main/ui/dialogs/appexclusionswindow.h"
#include "main/ui/dialogs/apphooks.h"
#include "main/ui/dialogs/messagewindow.h"
#include "main/ui/dialogs/previewwindow.h"
#include "main/ui/dialogs/storedialogs/dialogopeners.h"
#include "main/ui/dialogs/storedialogs/importxmpwindow.h"
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/effectslibrary/effectspagebuttons.h"
#include "main/ui/mainpages/pagewiring.h"
#include "main/ui/mainpages/pipprofiles.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/aboutwindow.h"
#include "main/ui/preferences/debugwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "main/ui/status/categoriespanel.h"
#include "main/ui/status/changelogview.h"
#include "main/ui/status/currentwallpapers.h"
#include "main/ui/status/previewselected.h"
#include "main/ui/status/smallstatefiles.h"
#include "main/ui/status/statusicons.h"
#include "main/ui/status/statusmenu.h"
#include "main/ui/status/thumbnails.h"
#include "platform/core/thread.h"
#include "platform/ui/application.h"

namespace skyloom::wiring {

namespace {

// What the change cycle calls of the application object and the windows.
class CycleShell : public cycle::Shell {
public:
    fw::Date startDate() const override { return app().appStartDate; }
    void setChangeIcon() override { app().SetChangeIcon(); }
    void setClassicActive() override { app().SetClassicActive(); }
    void quit() override {
        // The flag goes up before quit(0), so hooks that ask for it during the shutdown, such as
        // the debug list's below, already see the program as quitting.
        app().quitting = true;
        app().quit(0);
    }
    bool hasMessages() const override { return !frmMessage()->txtMessages()->Text().isEmpty(); }
    void showMessages() override { frmMessage()->Show(); }
    bool currentWallpapersVisible() const override {
        // The existence test stands first: with no panel the && stops there, and the question
        // never reaches for the panel.
        return currentWallpapersExists() && AdvMenu_CurrentWallpaper()->Visible();
    }
    void showCurrentWallpaper(int k, const QString& picture, const QString& category,
                              const QString& shownName) override {
        Module1::showThumbnail(picture, category, k);
        // k picks the same slot in every row of controls: the button carries the short name,
        // txtFull the full picture, and Delete and Repeat become usable because the slot now has a
        // picture to act on.
        CurrentWallpapersPanel* panel = AdvMenu_CurrentWallpaper();
        panel->btnMon(k)->setText(shownName);
        panel->txtFull(k)->setText(picture);
        panel->btnDeleteFile(k)->setEnabled(true);
        panel->btnRepeat(k)->setEnabled(true);
    }
    void writePictureInPictureList() override { Module1::displayZIV(); }
    QStringList excludedPrograms() const override {
        QStringList names;
        // Read from the window's list at each call, in row order, so the cycle sees the rows as
        // they stand now and not a copy taken earlier.
        const fw::ListBox* list = frmAppExclusions()->lstAppExclusions();
        for (int row = 0; row < list->ListCount(); ++row) {
            names << list->List(row);
        }
        return names;
    }
};

// What the category store calls of the windows, the metadata reader and the update thread.
class StoreWindows : public categories::StoreWindows {
public:
    // The store's picker fill calls both clear functions first and then adds one row per record;
    // adding without the clear would double the rows at each reload.
    void clearFloatingPanel() override { AdvMenu_Cats1()->lstCategories()->DeleteAllRows(); }
    void addToFloatingPanel(const QString& name) override {
        AdvMenu_Cats1()->lstCategories()->AddRow(name);
    }
    void clearPreProcessPicker() override {
        frmPreProcess()->cboPreProcessCategory()->DeleteAllRows();
    }
    void addToPreProcessPicker(const QString& name) override {
        frmPreProcess()->cboPreProcessCategory()->AddRow(name);
    }
    bool newCategoryProgressVisible() const override {
        return dialogs::newCategoryProgressVisible();
    }
    void showNewCategoryProgress(const QString& text) override {
        dialogs::showNewCategoryProgress(text);
    }
    QString pictureSummary(const QString& path) const override { return Module1::getXMPData(path); }
    void debugLine(const QString& text) override { Module1::addDebug(text); }
    fw::Thread* categoryUpdateThread() const override { return cyclelink::categoryThread(); }
};

// The change cycle and the category-update thread of main/cycle.
void installChangeCycle() {
    cyclelink::Entries& link = cyclelink::entries();
    link.createWorkerThreads = [] {
        Module1::createWorkerThreads();
    };
    // The thread is looked up at each call instead of being captured, so a later change of
    // Module1::catThread is seen. The raw pointer passes no ownership and is null while catThread
    // is empty.
    link.categoryThread = []() -> fw::Thread* {
        return Module1::catThread.get();
    };
    link.changeThread = []() -> fw::Thread* {
        return Module1::changeThread.get();
    };

    cycle::setShell(std::make_shared<CycleShell>());
}

// The status menu and pause switch, the floating panels, the previews, the change history,
// the preview window and the program exclusions of main/ui/status and main/ui/dialogs.
void installStatusParts() {
    statusicons::setApplicationPictures(pictures::Skyloom2(), pictures::Skyloom2active());
    // The two functions are told apart by position only: the about box first, then quit, which
    // raises the flag before quitting just as CycleShell::quit does.
    statusmenu::setApplicationHooks({[] { about::showAbout(); },
                                     [] {
                                         app().quitting = true;
                                         app().quit(0);
                                     }});
    // Also a pair by position. The first function only notes the size in Module1's variables;
    // savePreviewWindow runs through the second alone.
    PreviewWindow::sizeKeeper() = {[](int width, int height) {
                                       Module1::previewWidth = width;
                                       Module1::previewHeight = height;
                                   },
                                   [] {
                                       Module1::savePreviewWindow();
                                   }};
    AppExclusionsWindow::saver() = [] {
        Module1::saveAppExclusions();
    };
}

// The preferences window's and the about box's behaviour, and the debug list.
void installPreferencesAboutAndDebug() {
    // The handlers belong to the window class and receive the window as a parameter, so one
    // registration serves whichever instance opens.
    PreferencesWindow::eventHandlers().open = [](PreferencesWindow& window) {
        prefs::attachPreferencesWindow(window);
        // "Setup Program Exclusions" on the System Settings tab.
        window.PushButton2()->Action = [] {
            frmAppExclusions()->Show();
        };
    };
    PreferencesWindow::eventHandlers().close = [](PreferencesWindow& window) {
        prefs::Event_Close(window);
    };
    AboutWindow::openHandler() = [](AboutWindow& window) {
        about::attachAboutWindow(window);
    };
    // Rows written while the program quits do not build the window again.
    Module1::setDebugList([]() -> fw::ListBox* {
        // The condition groups as (exists or not quitting). An existing window gives its list even
        // during the quit; with no window, frmDebug() is called while the program runs, and
        // nullptr comes back once it is quitting. Whoever asks for the list must therefore accept
        // null.
        return frmDebugExists() || !app().quitting ? frmDebug()->debugList() : nullptr;
    });
    selection::setDebugSink([](const QString& text) { Module1::addDebug(text); });
    // A failure that left a handler is told to the user and kept in the debug list.
    fw::setFailureLog([](const QString& line) { Module1::addDebug(line); });
}

} // namespace

void installApplication() {
    installChangeCycle();
    installStatusParts();
    installPreferencesAboutAndDebug();
    // Has to be set before the first LoadCategories, whose picker fill goes through
    // categories::storeWindows().
    categories::setStoreWindows(std::make_shared<StoreWindows>());
    // A function rather than a value: the flag is read at each question, so code that asks later,
    // as LoadCategories does before a reload, learns of a quit begun since.
    ui::setQuittingSource([] { return app().quitting; });
    settingsfile::installSettingsSaver();

    // The metadata reader's long loops give way to other threads.
    metadata::setYield([] { fw::yieldThread(); });
    // Rational value texts follow the user's number settings.
    metadata::setDecimalSeparator(QLocale().decimalPoint().toStdString());

    selection::setMessageSink([](const QString& line) { frmMessage()->appendIssue(line); });
    // The settings reader surveys the screens when the stored desktop width is empty or 0.
    Module1::seams::GetMonitorInfo = [](const QString& mode) {
        // This names the function in Module1, not the hook of the same name in Module1::seams, so
        // the call does not come back to this lambda.
        Module1::GetMonitorInfo(mode);
    };

    // The preferences' exclusions "Setup".
    dialogs::attachPreferencesButtons(*frmPreferences());

    // Set on the class, not on a window, which is why this must happen before the first main
    // window opens: its open handler is what attaches everything else.
    MainWindow::EventHandlers& events = MainWindow::eventHandlers();
    events.open = [](MainWindow& window) {
        // The handlers are attached before the start sequence runs, so whatever that sequence sets
        // off finds them in place.
        attachMainWindow(window);
        buttons::imgPreview_Open();
        startup::Event_Open(window);
    };
    events.close = [](MainWindow& window) {
        startup::Event_Close(window);
    };
    events.mouseMove = [](MainWindow& window, int x, int y) {
        startup::Event_MouseMove(window, x, y);
    };
}

void attachMainWindow(MainWindow& main) {
    main.setMenuBar(MenuBar1());

    // None of the lambdas below captures main, so none can keep a reference to a window that is
    // gone; a handler that needs the window looks it up itself, as threadsafetimer_Action does
    // with frmSkyloom().
    main.TabPanel1()->Change = [] {
        buttons::TabPanel1_Change();
    };
    main.btnChangeNow()->Action = [] {
        buttons::btnChangeNow_Action();
    };
    main.btnUpdates()->Action = [] {
        buttons::btnUpdates_Action();
    };
    main.btnAbout()->Action = [] {
        buttons::btnAbout_Action();
    };
    main.btnPrefs()->Action = [] {
        buttons::btnPrefs_Action();
    };
    main.btnHelp()->Action = [] {
        buttons::btnHelp_Action();
    };
    main.btnCloseWindow()->Action = [] {
        buttons::btnCloseWindow_Action();
    };
    main.btnQuit()->Action = [] {
        buttons::btnQuit_Action();
    };
    main.chkCategoryEnabled1()->Action = [] {
        buttons::chkCategoryEnabled1_Action();
    };
    dialogs::attachMainWindowButtons(main);

    // setAction only says what a tick does; no interval is chosen here.
    main.minuteTick()->setAction([] { countdown::minuteTick_Action(); });
    main.Timer1()->setAction([] { timers::Timer1_Action(); });
    main.trayTimer()->setAction([] { timers::trayTimer_Action(); });
    main.updater()->setAction([] { timers::updater_Action(); });
    main.hotkeyHandler()->setAction([] { timers::hotkeyHandler_Action(); });
    // Called after hotkeyHandler has its action, so that keys are caught only once there is
    // something to handle them.
    timers::catchHotKeys();
    // Worker threads leave widget changes to this timer. Three progress entries followed by a
    // refreshCategory entry take two ticks: the first shows the last progress value, the second
    // lists the category. A third tick finds the queue empty and switches the timer off.
    main.threadsafetimer()->setAction([] { workerqueue::threadsafetimer_Action(); });

    // The Effects page's FX Library group.
    main.PushButton2()->Action = [] {
        effectspage::PushButton2_Action();
    };
    main.PushButton1()->Action = [] {
        effectspage::PushButton1_Action();
    };
    // The Effects, ZiV and Groupings pages.
    mainpages::attachPages(main);
    // The Categories page and the picture menu.
    categorypanel::attachHandlers(main);
}

} // namespace skyloom::wiring
