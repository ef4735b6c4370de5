#pragma once
// Opening what the user asked to see (a file, a folder, a web page) with its default program,
// saying so when none takes it.

#include "platform/core/folderitem.h"
#include "platform/core/path.h"

#include <QString>

namespace skyloom::ui {

// Each opens its target with the default program (the browser for a web address). When none
// takes it, the message box "No program is set to open <target>" says so; false then.
bool openWithDefaultProgram(const fw::FolderItem& file);
bool openLocalPath(const fw::Path& path);
bool openWebPage(const QString& url);

} // namespace skyloom::ui
