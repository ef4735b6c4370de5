#include "main/app/app.h"

#include "main/app/aboutbox.h"
#include "main/app/cyclelink.h"
#include "main/app/statuspictures.h"
#include "main/categories/categorylist.h"
#include "main/preprocess/preprocesswindow.h"
#include "main/state/debuglist.h"
#include "main/state/module1.h"
#include "main/state/settingsstore/settings.h"
#include "main/trigger/changetrigger.h"
#include "main/ui/categorypanel/importcategories.h"
#include "main/ui/dialogs/storedialogs/dialogopeners.h"
#include "main/ui/dialogs/storedialogs/importxmpwindow.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "main/ui/status/changelogview.h"
#include "main/ui/status/statusmenu.h"
#include "platform/core/specialfolder.h"
#include "platform/core/strings.h"
#include "platform/core/thread.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/statusitem.h"
#include "platform/ui/window.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>
#include <exception>

namespace skyloom {

using namespace Qt::StringLiterals;

App::App() = default;
App::~App() = default;

App& app() {
    static App instance;
    return instance;
}

void App::Event_Open() {
    Module1::preferenceLocation = fw::SpecialFolder::Documents();
    Module1::supportedFormats = {u"tif"_s, u"tiff"_s, u"jpg"_s, u"jpeg"_s,
                                 u"gif"_s, u"png"_s,  u"bmp"_s};
    appStartDate = fw::Date();
}

void App::Event_Close() {
    if (e) {
        e->Close();
        fw::Thread::Sleep(200);
    }
}

void App::changeOnQuit() {
    if (!frmPreferencesExists() || !frmPreferences()->chkChangeQuit()->Value()) {
        return;
    }
    cyclelink::performWallpaperAndWait(u"FORCE"_s, changeOnQuitWaitMs);
}

void App::endRunningWork() {
    // Both threads keep what they have written whole when killed at a yield: a list is rebuilt
    // aside of the old one, and each hand-over file is written in one go. A thread that asked
    // for the quit itself ends when its body gives way next.
    for (fw::Thread* thread : {cyclelink::categoryThread(), cyclelink::changeThread()}) {
        if (thread != nullptr && thread != fw::Thread::Current()) {
            thread->Kill();
        }
    }
}

void App::quit(int exitCode) {
    if (quitStarted_) {
        return;
    }
    quitStarted_ = true;
    quitting = true;
    changeOnQuit();
    endRunningWork();
    // Closing ends the requests and runs that wait in the windows' handlers; the handlers end
    // quietly once this returns to their loops, and the windows go after them.
    fw::Window::closeAll(true);
    Event_Close();
    // Before the event loop runs there is none to end (and ending none would make every later
    // local loop return at once); the program's main() returns instead.
    if (QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(exitCode);
    }
}

void App::quitOnSignal() {
    fw::answerUnattended(
        [](const QString& text) { Module1::addDebug(QString(text).replace(u'\n', u' ')); });
    if (!quitStarted_) {
        _OptionsQuit_Action();
    }
}

bool App::_OptionsShowMainWindow_Action() {
    MainWindow* main = frmSkyloom();
    main->Show();
    main->repaint();
    return false;
}

bool App::_OptionsPreferences_Action() {
    frmPreferences()->Show();
    return true;
}

bool App::_OptionsChangeNow_Action() {
    Module1::performWallpaper(u"FORCE"_s);
    return false;
}

bool App::_OptionsAboutSkyloom_Action() {
    about::showAbout();
    return false;
}

bool App::_OptionsQuit_Action() {
    try {
        Module1::saveCategories();
    } catch (const std::exception& failure) {
        // A category list that cannot be written must not keep the program from quitting.
        QTextStream(stderr) << "Skyloom: the category list was not saved: " << failure.what()
                            << "\n";
    }
    Module1::saveSettings();
    Module1::saveLogFile();
    quitting = true;
    quit(0);
    return false;
}

bool App::_mnuCreateNewCategory_Action() {
    dialogs::showNewCategory();
    return true;
}

bool App::_mnuUpdateAll_Action() {
    if (!fw::askYesNo(u"Are you sure you want to perform a full category update?"_s)) {
        return false; // what the next update covers stays as it was
    }
    Module1::catUpdate = u"force"_s;
    fw::Thread* thread = cyclelink::categoryThread();
    if (thread && !cyclelink::threadIdle(thread)) {
        fw::MsgBox(u"Background updater is already running"_s);
        return false;
    }
    if (cyclelink::startCategoryThread()) {
        frmSkyloom()->updater()->setEnabled(false);
    }
    return false;
}

bool App::_mnuImportFoldersasCategories_Action() {
    frmImportCategories()->Show();
    return true;
}

bool App::_mnuImportXMPTags_Action() {
    frmImportXMP()->Show();
    return true;
}

bool App::_ToolsPreProcessWallpapers_Action() {
    frmPreProcess()->Show();
    return true;
}

// Setting a ready picture on the status item raises nothing; without a tray there is no item.
void App::SetChangeIcon() {
    if (e) {
        e->setImage(PictureChange);
    }
}

void App::SetClassicActive() {
    if (e) {
        e->setImage(PictureOn);
    }
}

void App::setupMacMenu() {
    ClassicOn = pictures::Skyloom2();
    ClassicMask = pictures::Skyloom2mk();
    changeOn = pictures::Skyloom2active();
    PictureOn = fw::maskedImage(ClassicOn->image(), ClassicMask->image());
    PictureChange = fw::maskedImage(changeOn->image(), ClassicMask->image());

    e = std::make_unique<fw::StatusItem>();
    e->setTitle(u"Skyloom"_s); // the tooltip, as every tray icon here names its program
    e->setImage(PictureOn);
    e->onAction([] { statusItemAction(frmPreferences()->trayLeftClick()->Text()); });
    e->onDoubleAction([] { statusItemAction(frmPreferences()->trayMiddleClick()->Text()); });
    // The right click is fixed to the menu, whatever the left click is set to.
    e->onContextAction([] { Module1::showTrayMenu(); });
}

void statusItemAction(const QString& action) {
    if (fw::textEquals(action, u"Show main window"_s)) {
        frmSkyloom()->Show();
    } else if (fw::textEquals(action, u"Force wallpaper change"_s)) {
        Module1::performWallpaper(u"FORCE"_s);
    } else if (fw::textEquals(action, u"Enable/Disable Skyloom"_s)) {
        Module1::ToggleSkyloom();
    } else if (fw::textEquals(action, u"Display tray menu"_s)) {
        Module1::showTrayMenu();
    }
}

} // namespace skyloom
