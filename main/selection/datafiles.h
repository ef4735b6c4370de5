#pragma once
// The data folder's files as the picture choice reads them.

#include "platform/core/folderitem.h"

#include <QString>
#include <QStringList>

namespace skyloom::selection {

// The item at relativePath ("categories/cat_Sea.lst") below the data folder, each part found
// ignoring letter case (a missing part takes the given spelling); nullptr when a part is no
// valid name or the data folder path is not absolute.
fw::FolderItemPtr dataItem(const QString& dataFolder, const QString& relativePath);

// Every line of a text file, in order, each without its line end (empty lines included).
// Gives way to other threads after each line. Raises fw::IOException when the file cannot be
// read.
QStringList readTextLines(const fw::FolderItemPtr& file);

// The files of the choice. A name that cannot be a file name (it holds "/") gives nullptr.
fw::FolderItemPtr categoryListFile(const QString& dataFolder); // categories/categories.lst
fw::FolderItemPtr pictureListFile(const QString& dataFolder,
                                  const QString& category);                    // cat_<name>.lst
fw::FolderItemPtr historyFile(const QString& dataFolder, int monitor);         // usedList<n>.lst
fw::FolderItemPtr processFile(const QString& dataFolder, const QString& name); // process/<name>

} // namespace skyloom::selection
