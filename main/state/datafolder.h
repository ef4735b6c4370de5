#pragma once
// The data folder <Documents>/Skyloom/ and its preparation at start-up.

#include "platform/core/folderitem.h"

#include <QString>
#include <QStringList>

#include <exception>

namespace skyloom::Module1 {

// The child "Skyloom" of preferenceLocation; nullptr while preferenceLocation is nil.
fw::FolderItemPtr dataFolder();
// The data folder's entry called name (found ignoring letter case, a new file takes this
// spelling); nullptr when there is no data folder.
fw::FolderItemPtr dataFile(const QString& name);

// A failed save's message with the failure's own reason after it ("... No space left on device",
// which names the file); without a reason, the folder that could not be written (the data
// folder; the message alone while there is none).
QString saveFailureText(const QString& message, const QString& reason = {});
// The same with the reason the failure gives.
QString saveFailureText(const QString& message, const std::exception& failure);

} // namespace skyloom::Module1

namespace skyloom::datafolder {

// The seven sub-folders, in the order they are created ("effects" last, as it is filled).
const QStringList& subFolderNames();

// Makes sure that documents/Skyloom exists with its seven sub-folders and copies what it lacks
// from programFolder: saver/SLSaver.cfg, SL5.cfg, SL5.5.cfg and settings.cfg; when the data
// folder's effects folder was missing, every visible file of programFolder/effects; and
// effects/monitor Multi.cfg when that is missing. A copy never replaces a file; a failed copy or
// folder creation is not reported and is tried again at the next start. Returns true when
// settings.cfg was missing (a first start). Nothing happens without a documents folder; a nil
// programFolder copies nothing.
bool prepareDataFolder(const fw::FolderItemPtr& documents, const fw::FolderItemPtr& programFolder);

// Why the data folder data cannot be used: it, or one of its seven sub-folders, is no folder or
// cannot be listed, read and written ("categories: Not a directory"); groups, saver and
// FXLibraryTemp, which no start or run writes unasked, need only be listed and read. Before the
// preparation a missing sub-folder is none of that (it is made), but a link that leads nowhere is;
// after it (subFoldersMade) a missing one is one that could not be made. Empty when the folder can
// be used.
QString unusableReason(const fw::FolderItemPtr& data, bool subFoldersMade);
// What a start that cannot use its data folder tells before it ends.
QString unusableText(const QString& data, const QString& reason);

} // namespace skyloom::datafolder
