#include "platform/core/specialfolder.h"

#include "platform/core/filenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace fw {

FolderItemPtr SpecialFolder::Documents() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty()) {
        return nullptr;
    }
    createFolders(path);
    return FolderItem::fromPath(path);
}

FolderItemPtr SpecialFolder::Desktop() {
    return FolderItem::fromPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

FolderItemPtr SpecialFolder::Pictures() {
    return FolderItem::fromPath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

FolderItemPtr SpecialFolder::Temporary() {
    return FolderItem::fromPath(QDir::tempPath());
}

FolderItemPtr SpecialFolder::ApplicationFolder() {
    if (QCoreApplication::instance()) {
        return FolderItem::fromPath(QCoreApplication::applicationDirPath());
    }
    // Without an application object, the folder of the executable itself.
    const FolderItemPtr program =
        FolderItem::fromPath(canonicalPath(QStringLiteral("/proc/self/exe")));
    return program ? program->Parent() : nullptr;
}

FolderItemPtr SpecialFolder::Home() {
    return FolderItem::fromPath(QDir::homePath());
}

} // namespace fw
