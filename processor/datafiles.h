#pragma once
// The data files the composition reads and writes, by name inside the data folder.

#include "platform/core/folderitem.h"

#include <QString>

namespace slproc::Module1 {

// A file directly in the data folder <Documents>/Skyloom/, found whatever its letter case (a
// new one takes the given spelling); nullptr when the data folder is not known.
fw::FolderItemPtr dataFolderFile(const QString& name);
// A file of the data folder's "process" folder, or nullptr.
fw::FolderItemPtr processFile(const QString& name);

} // namespace slproc::Module1
