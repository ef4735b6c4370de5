#pragma once
// Puts the application together: the shell's link to the change cycle (its trigger and worker
// threads) and the cycle's hooks (the application object, the message window), the application
// object's quitting flag and the settings writer for the windows, the other parts' hooks that
// this program fills (the effects editor's neighbours, the category store's thread and preview,
// the picture choice's message list, the settings reader's screen survey), and the main window's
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
