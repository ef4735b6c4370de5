#pragma once
// Opening a file the user asked to see with its default program, saying so when none takes it.

#include "platform/core/folderitem.h"

namespace skyloom::ui {

// Opens file with its default program. When none takes it, the message box
// "No program is set to open <path>" says so; false then.
bool openWithDefaultProgram(const fw::FolderItem& file);

} // namespace skyloom::ui
