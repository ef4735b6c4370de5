#pragma once
// What the change cycle calls of the program built above it: the application object (its start
// time, the status item's images, the quit), the message window, the current-wallpapers panel
// and the picture-in-picture list. The program installs its shell once at start-up; the null
// shell, in place before that and in tests, has no windows and quits through Qt.

#include "platform/core/date.h"
#include "platform/core/scopedinstall.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace skyloom::cycle {

class Shell {
public:
    virtual ~Shell() = default;
    // App.appStartDate; the null shell gives the time this program loaded the change cycle.
    virtual fw::Date startDate() const;
    // App.SetChangeIcon and App.SetClassicActive.
    virtual void setChangeIcon() {}
    virtual void setClassicActive() {}
    // The automatic quit: App.quitting set, the program ends with exit code 0.
    virtual void quit();
    // frmMessage: whether its text holds messages, and showing it.
    virtual bool hasMessages() const { return false; }
    virtual void showMessages() {}
    // AdvMenu_CurrentWallpaper: whether it is visible, and one monitor's row (thumbnail of the
    // picture with its category, the name shown, the full path, its buttons enabled).
    virtual bool currentWallpapersVisible() const { return false; }
    virtual void showCurrentWallpaper(int monitor, const QString& picture, const QString& category,
                                      const QString& shownName) {
        (void)monitor;
        (void)picture;
        (void)category;
        (void)shownName;
    }
    // Module1.displayZIV, writing process/zivList.cfg.
    virtual void writePictureInPictureList() {}
    // The names of frmAppExclusions.lstAppExclusions, in row order.
    virtual QStringList excludedPrograms() const { return {}; }
};

// The installed shell, or the null shell.
Shell& shell();
// Installs shell (nullptr puts the null shell back); returns the one it replaces.
std::shared_ptr<Shell> setShell(std::shared_ptr<Shell> shell);

// Installs a shell for its lifetime (tests).
using ScopedShell = fw::ScopedInstall<std::shared_ptr<Shell>, &setShell>;

// Shows the message window when it holds messages.
void showPendingMessages();

} // namespace skyloom::cycle
