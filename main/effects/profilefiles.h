#pragma once
// Where the effects profiles lie and how whole profile files are written, read and copied.
// Profiles lie in <Documents>/Skyloom/effects/, found ignoring letter case ("effects" and
// "Effects", "Monitor Multi.cfg" and "monitor Multi.cfg" are the same file).

#include "platform/core/folderitem.h"

#include <QString>
#include <QStringList>

namespace skyloom::effects {

// The data folder "Skyloom" below Module1::preferenceLocation. Raises fw::NilObjectException when
// preferenceLocation is nil.
fw::FolderItemPtr dataFolder();
// The data folder's "effects" folder below Module1::preferenceLocation; it need not exist.
// Raises fw::NilObjectException when preferenceLocation is nil.
fw::FolderItemPtr effectsFolder();
// The file "<name>.cfg" in effectsFolder(); it need not exist.
fw::FolderItemPtr profileFile(const QString& name);

// Replaces file by the profile's 126 lines, through a temporary file and a rename: the previous
// profile stays whole when anything fails. Creates no folder. Raises fw::IOException.
void writeProfile(const fw::FolderItemPtr& file, const QStringList& lines);
// The 126 lines of a profile file (missing lines empty). Raises fw::IOException when the file
// cannot be read.
QStringList readProfile(const fw::FolderItemPtr& file);

// Copies every visible file (no folder) of from into to, each under its own name, in listing
// order; a file that cannot be copied is skipped. Nothing happens when from is no folder.
void copyDefaultProfiles(const fw::FolderItemPtr& from, const fw::FolderItemPtr& to);
// The default profiles: the folder "effects" beside the program.
fw::FolderItemPtr defaultProfilesFolder();

} // namespace skyloom::effects

namespace skyloom::Module1 {

// Line lineNumber (from 1) of the stored profile "Monitor <monitor>", read from the file afresh;
// "" for an empty monitor text, a missing file, a line number below 1 or past the end. Creates
// nothing. Raises fw::IOException when the file exists but cannot be read.
QString getEffectFileLine(const QString& monitor, int lineNumber);

} // namespace skyloom::Module1
