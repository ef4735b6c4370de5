#pragma once
// The status item's pop-up menu and the pause switch. The menu is built anew from the current
// state at every call, popped up at the pointer, and the chosen entry is performed before the
// call returns. Pausing is nothing but switching the change countdown frmSkyloom.minuteTick
// off; a completed change switches it on again.

#include "platform/ui/menu.h"

#include <functional>
#include <memory>

namespace skyloom {
class CurrentWallpapersPanel;
}

namespace skyloom::statusmenu {

// What the menu calls of the application: the about box and the program's quit (App.quitting
// set, exit code 0). Until installed "About Skyloom" does nothing and Quit ends the event loop
// with 0.
struct ApplicationHooks {
    std::function<void()> showAbout;
    std::function<void()> quit;
};
void setApplicationHooks(ApplicationHooks hooks);

// The menu as it stands now: the root "SLPopup" with its ten entries and five separators.
std::unique_ptr<fw::MenuItem> buildTrayMenu();
// Performs a chosen entry (nullptr: nothing).
void performTrayChoice(const fw::MenuItem* chosen);

// The panels as the menu opens them: placed at the top right of the main screen's usable
// area (top 40, 10 pixels in from its right edge), shown and focused; the Current Wallpapers
// panel first sized to 49 pixels per monitor and filled.
void openCategoriesPanel();
void openCurrentWallpapersPanel();
// The Current Wallpapers panel sized to 49 pixels per monitor, each row holding its monitor's
// picture, its name and its thumbnail; returned unshown.
CurrentWallpapersPanel* fillCurrentWallpapersPanel();
// The panel at the top right of the main screen's usable area, as the menu opens it.
void placeCurrentWallpapersPanel();

} // namespace skyloom::statusmenu

namespace skyloom::Module1 {

// Builds, pops up and performs the status menu.
void showTrayMenu();

// Pauses the scheduled changes when they run; resumes them when paused, with the message box
// "Skyloom cycles have been re-enabled" and then the status line "Skyloom cycling is enabled".
void ToggleSkyloom();

// Called after a pause from the menu when "Clear wallpaper when pausing cycles" is ticked; a
// pause never changes the desktop picture, so there is nothing to do.
void clearWallpapers();

} // namespace skyloom::Module1
