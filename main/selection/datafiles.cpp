/*
 * Finds files below the data folder by walking down one name at a time, and reads text files whole
 * into lists of lines. The named lookups only build an item; they do not check that the file
 * exists. A lookup that fails gives nullptr, which callers have to test before using the item.
 */
#include "main/selection/datafiles.h"

#include "platform/core/filenames.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"

namespace skyloom::selection {

fw::FolderItemPtr dataItem(const QString& dataFolder, const QString& relativePath) {
    fw::FolderItemPtr item = fw::FolderItem::fromPath(fw::Path::fromCarried(dataFolder));
    // "categories/cat_Sea.lst" is looked up as "categories" and then "cat_Sea.lst" inside it. The
    // walk stops at the first part that gives no item, so the result is nullptr and no child is
    // sought in it.
    for (const QString& part : relativePath.split(QLatin1Char('/'))) {
        if (!item) {
            break;
        }
        item = fw::childIgnoringCase(item, part);
    }
    return item;
}

QStringList readTextLines(const fw::FolderItemPtr& file) {
    const fw::TextInputStreamPtr input = fw::TextInputStream::Open(file);
    QStringList lines;
    while (!input->EndOfFile()) {
        lines.append(input->ReadLine());
        fw::yieldThread();
    }
    input->Close();
    return lines;
}

fw::FolderItemPtr categoryListFile(const QString& dataFolder) {
    return dataItem(dataFolder, QStringLiteral("categories/categories.lst"));
}

// The category goes to the child lookup as one name instead of through dataItem, which would split
// a "/" in it and reach into another folder.
fw::FolderItemPtr pictureListFile(const QString& dataFolder, const QString& category) {
    const fw::FolderItemPtr folder = dataItem(dataFolder, QStringLiteral("categories"));
    return folder ? fw::childIgnoringCase(folder, QStringLiteral("cat_") + category +
                                                      QStringLiteral(".lst"))
                  : nullptr;
}

// The number adds no "/", so this path can go through dataItem whole.
fw::FolderItemPtr historyFile(const QString& dataFolder, int monitor) {
    return dataItem(dataFolder,
                    QStringLiteral("usedList") + QString::number(monitor) + QStringLiteral(".lst"));
}

// The name is kept in one piece here for the same reason as a category's.
fw::FolderItemPtr processFile(const QString& dataFolder, const QString& name) {
    const fw::FolderItemPtr folder = dataItem(dataFolder, QStringLiteral("process"));
    return folder ? fw::childIgnoringCase(folder, name) : nullptr;
}

} // namespace skyloom::selection
