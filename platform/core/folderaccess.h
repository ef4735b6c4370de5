#pragma once
// Whether a folder can serve as a place the program keeps its files in.

#include "platform/core/folderitem.h"

#include <QString>

namespace fw {

// Why folder cannot be listed, read and (when written) written by this process, in the system's
// words ("Not a directory", "Permission denied", "Read-only file system", "No such file or
// directory"); empty when it can. Links are followed: a link to a usable folder is one.
QString folderUseProblem(const FolderItemPtr& folder, bool written = true);
// Whether anything is named so in its folder, a link that leads nowhere included.
bool entryPresent(const FolderItemPtr& item);

} // namespace fw
