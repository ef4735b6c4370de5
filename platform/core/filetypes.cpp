/*
 * Registered types live in one process-wide list that is searched linearly by name. Accepted-type
 * lists are turned into extensions through that list, and hasExtension then compares a path with
 * the result without consulting the registry.
 */
#include "platform/core/filetypes.h"

#include <vector>

namespace fw {

namespace {

std::vector<FileTypePtr>& registry() {
    static std::vector<FileTypePtr> types;
    return types;
}

} // namespace

void registerFileType(const FileTypePtr& type) {
    if (!type) {
        return;
    }
    for (FileTypePtr& known : registry()) {
        if (known->Name.compare(type->Name, Qt::CaseInsensitive) == 0) {
            // Replaced in place, so the list never holds two types whose names differ only in
            // case; holders of the old pointer keep the old type.
            known = type;
            return;
        }
    }
    registry().push_back(type);
}

FileTypePtr fileType(const QString& name) {
    for (const FileTypePtr& known : registry()) {
        if (known->Name.compare(name, Qt::CaseInsensitive) == 0) {
            return known;
        }
    }
    return nullptr;
}

QStringList extensionsOfTypes(const QString& typeList) {
    QStringList extensions;
    for (const QString& name : typeList.split(u';', Qt::SkipEmptyParts)) {
        if (const FileTypePtr type = fileType(name.trimmed());
            type && !type->Extensions.isEmpty()) {
            extensions << type->Extensions.toLower();
        }
    }
    return extensions;
}

bool hasExtension(const QString& path, const QStringList& extensions) {
    // Without a slash, lastIndexOf gives -1 and the whole text is the name. Cutting the folders
    // off first keeps "/a.b/c" from having an extension.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) {
        return false;
    }
    // "x.tar.gz" gives "gz", and ".png" gives "png".
    const QString extension = name.mid(dot + 1);
    for (const QString& wanted : extensions) {
        if (extension.compare(wanted, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace fw
