#pragma once
// What the main window's start-up asks of the settings store first: the platform's control
// set-up, the data folder, and the version in the title.

#include "platform/core/folderitem.h"

namespace skyloom::Module1 {

// Unless the program is quitting: shows, hides, enables, disables or unticks the controls of
// the main and preferences windows that this platform uses differently (the CPU controls, the
// user-account box, the tray's right-click action...), and greys the category buttons' backing.
void setupUIMac();

// Prepares <Documents>/Skyloom/ from the program's folder (datafolder.h); when settings.cfg had
// to be copied, frmSkyloom.firstRun becomes 1.
void migrateSettings();

// Reads version.cfg beside the program into frmSkyloom's majorNumber, minorNumber and
// BuildNumber and titles the window "Skyloom v<major>.<minor>".
void updateBuildNumber();
// The same from a given file. A file that is missing or cannot be read leaves the numbers and
// the title as they are.
void applyVersionFile(const fw::FolderItemPtr& file);

} // namespace skyloom::Module1
