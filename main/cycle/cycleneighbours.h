#pragma once
// What the change cycle calls of parts of the program that are set up after it: the
// application object (its start time, the status item's images, the quit), the message window,
// the current-wallpapers panel and the picture-in-picture list. Those parts install their entry
// when the program starts; until then each call does what its comment says, and none pretends
// to do that part's work. Debug rows and message-list lines go through selectionreports.h.

#include "platform/date.h"

#include <QString>
#include <functional>

namespace skyloom::cycle {

struct ApplicationHooks {
    // App.appStartDate. Until installed: the time this program loaded the change cycle.
    std::function<fw::Date()> startDate;
    // App.SetChangeIcon and App.SetClassicActive. Until installed there is no status item.
    std::function<void()> setChangeIcon;
    std::function<void()> setClassicActive;
    // The automatic quit: App.quitting set, the program ends with exit code 0. Until installed:
    // QCoreApplication::exit(0).
    std::function<void()> quit;
};
void setApplicationHooks(ApplicationHooks hooks);
fw::Date appStartDate();
void setChangeIcon();
void setClassicActive();
void quitProgram();

// frmMessage: whether its text holds messages, and showing it. Until installed there is no
// message window (the lines went to the message sink).
struct MessageWindow {
    std::function<bool()> hasMessages;
    std::function<void()> show;
};
void setMessageWindow(MessageWindow window);
// Shows the message window when it holds messages.
void showPendingMessages();

// AdvMenu_CurrentWallpaper: whether it is visible, and one monitor's row (thumbnail of the
// picture with its category, the name shown, the full path, its buttons enabled). Until
// installed the panel is never visible.
struct CurrentWallpapersPanel {
    std::function<bool()> visible;
    std::function<void(int monitor, const QString& picture, const QString& category,
                       const QString& shownName)>
        showRow;
};
void setCurrentWallpapersPanel(CurrentWallpapersPanel panel);
const CurrentWallpapersPanel& currentWallpapersPanel();

// Module1.displayZIV, writing process/zivList.cfg. Until installed no list is written.
void setPictureInPictureWriter(std::function<void()> writer);
void writePictureInPictureList();

// The folder SLProc is started from; "" (the default) means the programs' own folder.
void setProcessorFolder(const QString& folder);
const QString& processorFolder();

} // namespace skyloom::cycle
