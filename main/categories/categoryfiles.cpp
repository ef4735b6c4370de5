/*
 * Builds the paths of the category store's files, taking a category's spelling from categoryList
 * before looking on disk.
 */
#include "main/categories/categoryfiles.h"

#include "main/categories/formats/categoryrecord.h"
#include "main/state/datafolder.h"
#include "main/state/module1.h"
#include "platform/core/filenames.h"

namespace skyloom::Module1 {

fw::FolderItemPtr categoriesFolder() {
    return dataFile(QStringLiteral("categories"));
}

fw::FolderItemPtr categoryListFile() {
    return fw::childIgnoringCase(categoriesFolder(), QStringLiteral("categories.lst"));
}

fw::FolderItemPtr categoryFile(const QString& name, const QString& extension) {
    const QString stored = categories::storedName(categoryList, name);
    // Checked on the stored spelling, since that enters the file name: "/" would lead into another
    // folder, and NUL ends a path in system calls.
    if (stored.contains(u'/') || stored.contains(QChar(0))) {
        return nullptr;
    }
    return fw::childIgnoringCase(categoriesFolder(), QStringLiteral("cat_") + stored + extension);
}

fw::FolderItemPtr pictureListFile(const QString& name) {
    return categoryFile(name, QStringLiteral(".lst"));
}

} // namespace skyloom::Module1
