/*
 * Draws one entry of a category's list and returns a local path for it, fetching a web picture
 * first through the context's callback. A fetched picture is copied under a name fixed by the
 * suffix, so a new one takes the place of the last with that suffix. An empty text is the answer
 * when no picture can be given. The separate download function writes straight to the path its
 * caller names.
 */
#include "main/selection/singlepicture.h"

#include "main/categories/formats/pictureentry.h"
#include "main/selection/datafiles.h"
#include "main/selection/rules/randomsource.h"
#include "main/selection/rules/selectionrules.h"
#include "main/selection/selectionreports.h"
#include "platform/core/folderitem.h"
#include "platform/core/http.h"
#include "shared/formats/remotepicture.h"

namespace skyloom::selection {

QString selectRandomPaper(const QString& category, const QString& suffix,
                          SinglePictureContext& context) {
    if (context.clearStatus) {
        context.clearStatus();
    }
    QStringList pool;
    const fw::FolderItemPtr list = pictureListFile(context.dataFolder, category);
    if (list && list->Exists()) {
        pool = readTextLines(list);
    }
    if (pool.isEmpty()) {
        report(context.messageLine, QStringLiteral("No wallpapers available."));
        return {};
    }
    // The empty test above guarantees randomIndex a size of at least 1.
    const QString pick =
        categories::entryPicture(pool.at(randomIndex(static_cast<int>(pool.size()))));
    if (!categories::isRemotePicture(pick)) {
        return pick;
    }
    // A context without a download function is treated like a failed download.
    const QString downloaded =
        context.download ? context.download(categories::pictureLocation(pick)) : QString();
    // Leaving here keeps the earlier process file and remoteWallpaper as they were.
    if (downloaded.isEmpty()) {
        return {};
    }
    const fw::FolderItemPtr target = processFile(
        context.dataFolder, QStringLiteral("flrPaper") + suffix + QStringLiteral(".jpg"));
    const fw::FolderItemPtr source = fw::FolderItem::fromPath(fw::Path::fromCarried(downloaded));
    if (!target || !source) {
        return {};
    }
    if (target->Exists()) {
        target->Delete();
    }
    source->CopyFileTo(target);
    context.remoteWallpaper = 1;
    return target->path().carried();
}

QString downloadToFile(const QString& address, const QString& target, int timeoutSeconds) {
    const fw::FolderItemPtr file = fw::FolderItem::fromPath(fw::Path::fromCarried(target));
    if (!file) {
        return {};
    }
    if (file->Exists()) {
        file->Delete();
    }
    const fw::HttpResult result =
        fw::httpGetFile(address, file->path(), timeoutSeconds, formats::kMaxRemotePictureBytes);
    // Gives the file item's own path, not the target text as it was passed.
    return result.ok ? file->path().carried() : QString();
}

} // namespace skyloom::selection
