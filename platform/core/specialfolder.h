#pragma once
// The framework's special folders. Each gives nullptr when the location is unknown.
//
// Every one is found by its bytes: $HOME, $TMPDIR, $XDG_CONFIG_HOME and the XDG user-dirs file
// are read as the bytes they hold, so a home named in bytes that are not UTF-8 ("M\xE9l") is the
// home the programs use, never a sibling whose name Qt decoded into U+FFFD.

#include "platform/core/folderitem.h"
#include "platform/core/path.h"

namespace fw {

struct SpecialFolder {
    // The user's Documents folder (XDG user folders), created when missing.
    static FolderItemPtr Documents();
    static FolderItemPtr Desktop();
    // The user's Pictures folder (XDG user folders); it may not exist.
    static FolderItemPtr Pictures();
    // The folder for temporary files ($TMPDIR or /tmp).
    static FolderItemPtr Temporary();
    // The folder of the running program itself.
    static FolderItemPtr ApplicationFolder();
    static FolderItemPtr Home();

    // The data folder that both programs share, "Skyloom" inside documents (the folder that
    // Module1.preferenceLocation holds); nullptr for a nil documents.
    static FolderItemPtr DataFolder(const FolderItemPtr& documents);
};

// The home folder's bytes: $HOME, else the user's entry in the password database.
Path homePath();
// The XDG user folder of key ("DOCUMENTS", "DESKTOP", "PICTURES") as user-dirs.dirs in
// $XDG_CONFIG_HOME (else ~/.config) names it, "$HOME" replaced by homePath(); else
// homePath()/fallback. Nothing is created.
Path userFolderPath(const char* key, QByteArrayView fallback);
// The data folder of the user's Documents folder, as SpecialFolder::DataFolder gives it, without
// creating anything.
Path dataFolderPath();

} // namespace fw
