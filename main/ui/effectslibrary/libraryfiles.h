#pragma once
// The files the effects library windows read: the library folders, a sample picture, a
// description, and a monitor's last composed picture.

#include "platform/core/folderitem.h"
#include "platform/pictures/picture.h"

#include <QString>
#include <QStringList>

namespace skyloom::fxlibrary {

// The data folder's "FXLibrary" and "FXLibraryTemp" (found ignoring letter case; they need not
// exist). Raise fw::NilObjectException without a data folder.
fw::FolderItemPtr libraryFolder();
fw::FolderItemPtr libraryTempFolder();
// The file "<name><ending>" of folder, found ignoring letter case; nullptr when folder is nil or
// the name is no file name.
fw::FolderItemPtr entryFile(const fw::FolderItemPtr& folder, const QString& name,
                            const QString& ending);
// The names of a folder's items in listing order; none when it is no folder.
QStringList itemNames(const fw::FolderItemPtr& folder);
// A JPEG sample picture, damaged files taken as far as they decode; nullptr when there is none.
fw::PicturePtr openSample(const fw::FolderItemPtr& file);
// The whole text of a description file; "" when it is missing or cannot be read.
QString readDescription(const fw::FolderItemPtr& file);
// Replaces target by a copy of the file source, the old target given up only once the copy is
// complete. False when either is nil, source is no file, target is a folder or the copy fails.
bool copyOnto(const fw::FolderItemPtr& source, const fw::FolderItemPtr& target);
// The picture the processing program last composed with the profile (the profile name and
// ".jpg", in the data folder); nullptr when the name can form no file name.
fw::FolderItemPtr composedPicture(const QString& profileName);

} // namespace skyloom::fxlibrary
