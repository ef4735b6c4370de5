#pragma once
// The framework's folder item: a file or folder named by an absolute POSIX path.
//
// Items are shared by reference (FolderItemPtr), and nullptr is the framework's nil:
// fromPath, Child, Parent and Item give nullptr where the framework gave nil. An item
// names a path, not a file: it may name nothing yet, and every query looks at the file
// system afresh (except the listing, see Count).
//
// File operations report failure by their result and LastErrorCode (0 after success,
// otherwise the errno of the failing call, EIO when a copy failed), never by an
// exception.

#include "platform/core/path.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

namespace fw {

class FolderItem;
using FolderItemPtr = std::shared_ptr<FolderItem>;

class FolderItem {
public:
    // nullptr for "" or a relative path. "//", "." and ".." are resolved lexically and a
    // trailing "/" is dropped, so "/a/b/" and "/a/./b" name the same item as "/a/b".
    static FolderItemPtr fromPath(const Path& path);

    // The last part of the path; "" for the root folder.
    QString Name() const;
    // The path, ending with "/" when the item is an existing folder.
    QString AbsolutePath() const;
    // The path without a trailing "/" (except the root, "/"), by its bytes.
    const Path& path() const { return bytes_; }

    // The item called name inside this one; nullptr for "", ".", ".." or a name holding
    // "/" or NUL (a child never leaves its folder).
    FolderItemPtr Child(const QString& name) const;
    // The enclosing folder; nullptr for the root.
    FolderItemPtr Parent() const;

    bool Exists() const;
    bool Directory() const;
    // False for hidden items (a name starting with ".").
    bool Visible() const;

    // Number of entries of a folder (0 for anything else), "." and ".." excluded, hidden
    // ones included. Each call reads the folder again.
    int Count() const;
    // Entry index (1 to Count) in byte order of the UTF-8 names, files and folders
    // alike; nullptr out of range. Uses the listing of the last Count() while the
    // folder's modification time is unchanged, so a loop over Count stays cheap.
    FolderItemPtr Item(int index) const;
    // The folder's entry names in Item order, read now (empty for anything else). In a
    // cooperative thread the reading and sorting run on a system thread while this one gives
    // way, so a folder of a hundred thousand names holds up no window.
    QStringList Entries() const;

    // Size of a file in bytes; 0 for folders and missing items.
    qint64 Length() const;
    // Null when the item does not exist. CreationDate falls back to the modification
    // date where the file system keeps no birth time.
    QDateTime ModificationDate() const;
    QDateTime CreationDate() const;

    // Creates this folder (its parent must exist). True also when it already exists.
    bool CreateAsFolder();
    // Deletes a file or an empty folder. A missing item is a failure (ENOENT), not an
    // exception.
    bool Delete();
    // Copies a file into the destination folder under its own name, or to the
    // destination file, replacing it only once the copy is complete. Folders are not
    // copied (EISDIR).
    bool CopyFileTo(const FolderItemPtr& destination);
    // Moves a file or folder into the destination folder, or to the destination path
    // (replacing a file there); across file systems a file is copied and then deleted.
    bool MoveFileTo(const FolderItemPtr& destination);
    // Moves the item into the user's Trash (freedesktop Trash: $XDG_DATA_HOME/Trash, or
    // ~/.local/share/Trash, with files/ and info/<name>.trashinfo), under a unique name.
    bool MoveToTrash();
    // Opens the item with its default application (openLocalFile: Qt's desktop services, never
    // a shell). True when it was handed over; false for a missing item or without a GUI
    // application object.
    bool Launch() const;

    int LastErrorCode() const { return lastError_; }

private:
    explicit FolderItem(QString cleanPath)
        : path_(std::move(cleanPath)), bytes_(Path::fromCarried(path_)) {}
    bool succeed();
    bool failWith(int error);
    const QStringList& listing(bool reread) const;

    QString path_; // carried (bytetext.h), for names and children
    Path bytes_;
    int lastError_ = 0;
    mutable QStringList entries_;
    mutable qint64 listedStamp_ = -1;
};

} // namespace fw
