#include "main/selection/picturetests.h"

#include "main/categories/formats/pictureentry.h"
#include "main/selection/rules/selectionrules.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/folderitem.h"
#include "platform/pictures/codecs.h"

namespace skyloom::selection {

namespace {

// The file item of a path, or nullptr when the path cannot name a file: the framework gave nil
// for a relative path and for a path whose folder does not exist.
fw::FolderItemPtr resolve(const QString& path) {
    fw::FolderItemPtr item = fw::FolderItem::fromPath(fw::Path::fromCarried(path));
    if (!item) {
        return nullptr;
    }
    const fw::FolderItemPtr parent = item->Parent();
    if (parent && !parent->Directory()) {
        return nullptr;
    }
    return item;
}

} // namespace

Orientation orientationOf(const QString& path, const QString& aspect) {
    if (categories::isRemotePicture(path)) {
        return Orientation::Suits;
    }
    const fw::FolderItemPtr item = resolve(path);
    if (!item) {
        return Orientation::Unresolvable;
    }
    if (!item->Exists()) {
        return Orientation::Suits;
    }
    // The header gives the size; no need to decode the whole picture.
    const QSize size = fw::pictureSize(item->path()); // invalid for a folder, FIFO or device
    if (!size.isValid() || size.isEmpty()) {
        return Orientation::Unreadable;
    }
    return orientationSuits(size, aspect) ? Orientation::Suits : Orientation::WrongAspect;
}

QString checkOrientation(const QString& path, const QString& aspect) {
    switch (orientationOf(path, aspect)) {
    case Orientation::Suits:
        return path;
    case Orientation::WrongAspect:
        return kWrongAspect;
    case Orientation::Unresolvable:
        return {};
    case Orientation::Unreadable:
        break;
    }
    throw fw::NilObjectException(QStringLiteral("not a picture: ") + path);
}

bool checkFileExists(const QString& path) {
    if (categories::isRemotePicture(path)) {
        return false;
    }
    const fw::FolderItemPtr item = resolve(path);
    // A FIFO or a device is no picture file: opening one would wait or never end.
    return item && fw::isRegularFile(item->path());
}

} // namespace skyloom::selection
