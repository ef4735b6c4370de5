#pragma once
// The framework's special folders. Each gives nullptr when the location is unknown.

#include "platform/core/folderitem.h"

namespace fw {

struct SpecialFolder {
    // The user's Documents folder (XDG user folders, QStandardPaths), created when
    // missing.
    static FolderItemPtr Documents();
    static FolderItemPtr Desktop();
    // The user's Pictures folder (XDG user folders); it may not exist.
    static FolderItemPtr Pictures();
    // The folder for temporary files ($TMPDIR or /tmp).
    static FolderItemPtr Temporary();
    // The folder of the running program itself.
    static FolderItemPtr ApplicationFolder();
    static FolderItemPtr Home();
};

} // namespace fw
