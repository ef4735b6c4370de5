#pragma once
// What the windows that hold the live settings need from parts of the program that are set up
// after them: whether the program is quitting, and the writer of the settings file. The
// application object and the settings store install these when the program starts.

#include <functional>

namespace fw {
class Window;
}

namespace skyloom::ui {

// The program's quitting flag. Until a source is installed the program is not quitting.
void setQuittingSource(std::function<bool()> source);
bool programQuitting();

// Writes the settings file from the live settings; true when it was written. Until a writer is
// installed, nothing is written and the result is false.
void setSettingsSaver(std::function<bool()> saver);
bool saveSettings();

// The close box of a window that holds live settings: unless the program is quitting (the
// framework says so, or the quitting flag is set), hides the window and returns true, which
// keeps it; otherwise returns false and the window closes.
bool hideUnlessQuitting(fw::Window& window, bool appQuitting);

} // namespace skyloom::ui
