#pragma once
// Puts the application together: the shell's link to the change cycle (its trigger and worker
// threads), the two parts that call upward (the change cycle's shell and the category store's
// windows), the application object's quitting flag and the settings writer for the windows, the
// other hooks that lower parts leave to this program (the picture choice's message list, the
// settings reader's screen survey, the status menu's about box and quit), and the main window's
// events, menu bar, button, tab, and timer handlers.

namespace skyloom {
class MainWindow;
}

namespace skyloom::wiring {

// Before the main window is first built.
void installApplication();
// Attaches the menu bar and every handler of this shell to a main window (the window's Open
// event does this first, for every instance).
void attachMainWindow(MainWindow& window);

} // namespace skyloom::wiring
