#pragma once
// The data files the composition reads and writes, by name inside the data folder.

#include "platform/folderitem.h"

#include <QString>

namespace slproc::Module1 {

// <Documents>/Skyloom/, or nullptr when the Documents folder is not known.
fw::FolderItemPtr dataFolder();
// A file of the data folder's "process" folder, or nullptr.
fw::FolderItemPtr processFile(const QString& name);

} // namespace slproc::Module1
