#pragma once
// The application object App: where the data folder lies and which picture extensions count,
// the menu-bar status item and its two pictures, the quitting flag that each of the program's
// own quit commands sets first, the change on quit, and the handlers of the menu bar's ten
// commands. One instance, reached through app().

#include "platform/core/date.h"
#include "platform/pictures/picture.h"

#include <QImage>
#include <QString>
#include <memory>

namespace fw {
class StatusItem;
}

namespace skyloom {

class App {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    bool quitting = false;      // set before each of the program's own quit commands
    fw::Date appStartDate;      // when Event_Open ran
    fw::PicturePtr ClassicOn;   // the normal status picture
    fw::PicturePtr ClassicMask; // the mask of both status pictures
    fw::PicturePtr changeOn;    // the change-in-progress picture
    QString OSVersion = QStringLiteral("NA");

    // At program start, before the main window is built: the data folder's parent (the user's
    // Documents folder), the seven accepted extensions, the start time.
    void Event_Open();
    // The framework's quit: see quit().
    void Event_Close();

    // The menu commands; true when the command was handled.
    bool _OptionsAboutSkyloom_Action();
    bool _OptionsChangeNow_Action();
    bool _OptionsQuit_Action();
    bool _OptionsShowMainWindow_Action();
    bool _ToolsPreProcessWallpapers_Action();
    bool _OptionsPreferences_Action();
    bool _mnuImportFoldersasCategories_Action();
    bool _mnuCreateNewCategory_Action();
    bool _mnuUpdateAll_Action();
    bool _mnuImportXMPTags_Action();

    // The status item's picture: normal, or a change in progress. Nothing without an item.
    void SetClassicActive();
    void SetChangeIcon();
    // Creates the status item with the normal picture and its click actions.
    void setupMacMenu();
    fw::StatusItem* statusItem() const { return e.get(); }

    // Quits the program (the framework's quit), once: with "Change on manual quit" ticked a
    // forced change is started and waited for, at most changeOnQuitWaitMs, until the change
    // cycle has handed it to the processing program; then the category update and the change
    // cycle are stopped, every window closes (as at quit), which ends the requests and runs
    // under way in the windows' handlers,
    // the close event runs, and the event loop ends with exitCode (called before the event loop
    // runs, main() sees quitStarted() and returns instead). The change runs while the
    // windows still hold the live settings, so it is made with the user's settings rather than
    // those of windows built anew during the quit.
    void quit(int exitCode = 0);
    bool quitStarted() const { return quitStarted_; }
    // A signal's quit (SIGTERM, SIGINT, SIGHUP): as the menu's Quit, but nobody may be there to
    // answer a box, so from here on every message goes to the debug list and standard error and
    // none waits. A quit already under way goes on as it was.
    void quitOnSignal();
    int changeOnQuitWaitMs = 60000;

protected:
    QImage PictureOn;
    QImage PictureChange;
    std::unique_ptr<fw::StatusItem> e;

private:
    void changeOnQuit();
    // Stops the category update and the change cycle before the windows close.
    void endRunningWork();
    bool quitStarted_ = false;
};

// The single instance.
App& app();

// What a status-item click does for the action text of frmPreferences.trayLeftClick or
// .trayMiddleClick: "Show main window", "Force wallpaper change", "Enable/Disable Skyloom",
// "Display tray menu"; any other text does nothing.
void statusItemAction(const QString& action);

} // namespace skyloom
