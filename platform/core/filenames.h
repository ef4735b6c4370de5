#pragma once
// File names: finding a data file whatever its letter case, turning names that come from
// outside into names that stay inside their folder, and telling regular files apart.

#include "platform/core/folderitem.h"

#include <QString>
#include <optional>

class QFile;

namespace fw {

// The entry of folder called name, ignoring letter case: the exact spelling when it
// exists, else the first entry (in listing order) that matches ignoring case, else
// folder->Child(name), so a new file takes the caller's spelling. nullptr when folder
// is nil or name is not a valid child name.
FolderItemPtr childIgnoringCase(const FolderItemPtr& folder, const QString& name);

// A file name made from an outside name (a keyword, a folder name, a web answer, a URL):
//   1. "/", "\", NUL and the other control characters (U+0001 to U+001F, U+007F) are
//      removed; control characters would also break the line-based files that list
//      paths;
//   2. every ".." is removed, repeatedly, until none is left ("a...b" gives "a.b");
//   3. a result of "." becomes "";
//   4. the result is cut to 255 bytes (the longest file name), at a character boundary;
//      bytes that are not UTF-8 (bytetext.h) stay as they are.
// Everything else stays, a leading "." included. "" means no usable name is left; the
// caller decides what to do then.
QString safeFileName(const QString& outsideName);

// Opens path for reading into file, only when it is a regular file: the name is opened without
// blocking and the open descriptor is checked, so nothing swapped in between a check and the
// open (a FIFO, a device) can hold the reader. False, with file closed, otherwise.
bool openRegularFile(const Path& path, QFile& file);

// What stat and lstat tell of path, by its bytes (QFileInfo re-encodes a name that is not
// UTF-8 into another one): a regular file (links followed), a symbolic link (not followed).
bool isRegularFile(const Path& path);
bool isSymbolicLink(const Path& path);
// A folder at path (links followed), by its bytes.
bool isFolder(const Path& path);
// A regular file (links followed) that this process may run.
bool isExecutableFile(const Path& path);
// Whether anything is at path, a link itself included (lstat: links not followed).
bool entryExists(const Path& path);
// What stat tells of what path names (links followed): size, modification time in nanoseconds,
// inode and device, owner and kind; nothing when nothing is there.
struct FileFacts {
    qint64 size = -1;
    qint64 modifiedNs = -1;
    qint64 inode = -1;
    qint64 device = -1;
    uint owner = 0;
    bool folder = false;
    bool regular = false;
};
std::optional<FileFacts> factsOf(const Path& path);
// Renames the entry at from to to within one file system (rename(2)), replacing a file there;
// false when it cannot.
bool renameFile(const Path& from, const Path& to);
// Opens a lock file for flock, never through a symbolic link and never waiting on a FIFO:
// Existing only opens it (for reading), CreateOrOpen creates it (mode 0600) when missing,
// CreateNew only when missing. The descriptor, or -1 with errno set.
enum class LockFileOpen { Existing, CreateOrOpen, CreateNew };
int openLockFile(const Path& path, LockFileOpen how);

// What the symbolic link at path holds, its bytes carried; "" when path is no link.
Path linkTarget(const Path& path);
// The absolute path of what path names with every link, "." and ".." resolved (realpath); ""
// when some part of it is missing.
Path canonicalPath(const Path& path);
// Creates the folder at the absolute path with the folders above it that are missing. True
// also when it exists already.
bool createFolders(const Path& path);
// Removes the file (or link) at path; false when there is none or it cannot go.
bool removeFile(const Path& path);

} // namespace fw
