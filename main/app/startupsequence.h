#pragma once
// The main window's start-up sequence (its Open event) and its other window events. The
// sequence takes the program from its data on disk to a running state in 24 steps, in a fixed
// order; an instance built while the program quits runs steps 1 to 3 only (the Mac set-up, the
// date controls' text size, the settings' migration).

#include "main/state/formats/statefiles.h"

#include <QString>

namespace skyloom {
class MainWindow;
}

namespace skyloom::startup {

// The sequence.
void Event_Open(MainWindow& window);
// Close: the main window and the preview window become invisible.
void Event_Close(MainWindow& window);
// A mouse move over the window restarts the single-shot updater's 30 seconds.
void Event_MouseMove(MainWindow& window, int x, int y);

// Module1.loadPreviewWindow: previewWindow.cfg (line 1 width, line 2 height) into
// Module1.previewWidth and previewHeight; a failure gives the least size, and both are then raised
// to at least that: 180 wide (so the title bar can show "Preview") and 160 high.
void loadPreviewWindow();

// The check for new versions, started by step 15 when "Automatic check for new versions" is
// ticked. It runs on a thread of its own, so the start-up goes on while the request waits. Only
// a 200 answer whose first line is a version above the running one asks "A new version is
// available, would you like to quit Skyloom and download the update?"; OK opens the download
// page and quits.
void startVersionCheck();
// Whether a check started earlier is still waiting or asking (tests).
bool versionCheckRunning();
// The check's own steps, run by its thread: the request with its 80 seconds, then the rule.
void runVersionCheck();

} // namespace skyloom::startup
