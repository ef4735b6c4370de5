/*
 * Gathers the picture entries of the chosen categories into one pool, shuffles it and writes as
 * many tiles as the monitor's grid holds. The profile supplies the category choice and the grid
 * numbers, while the context carries the shared web flag and the held category list, both of which
 * are updated on the way. Everything is drawn and checked before the tile file is opened, so a
 * pool that is too small leaves the earlier file untouched.
 */
#include "main/selection/mosaictiles.h"

#include "main/categories/formats/categoryrecord.h"
#include "main/categories/formats/pictureentry.h"
#include "main/selection/datafiles.h"
#include "main/selection/rules/randomsource.h"
#include "main/selection/rules/selectionrules.h"
#include "main/selection/selectionreports.h"
#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "shared/formats/mosaicrule.h"

namespace skyloom::selection {

namespace {

// The categories whose pictures make the pool, in order.
QStringList poolCategories(MosaicContext& c) {
    // The alternative category replaces the category list altogether. When it is switched on
    // without a name the pool stays empty; the ordinary categories are not used instead.
    if (fw::textEquals(c.profileLine(kAlternateCategoryOnLine), QStringLiteral("True"))) {
        const QString name = c.profileLine(kAlternateCategoryLine);
        return name.isEmpty() ? QStringList() : QStringList{name};
    }
    QStringList names;
    const fw::FolderItemPtr list = categoryListFile(c.dataFolder);
    if (!list || !list->Exists()) {
        return names;
    }
    // A list that cannot be read now leaves the one held from its last good reading.
    if (!fw::existsUnreadable(list->path())) {
        c.categoryList = readTextLines(list);
    }
    for (const QString& record : c.categoryList) {
        if (categoryEnabled(record) && categoryServesMonitor(record, c.monitor)) {
            const QString name = categories::recordField(record, categories::kName);
            if (!name.isEmpty()) {
                names.append(name);
            }
        }
        fw::yieldThread();
    }
    return names;
}

} // namespace

void getRandomTile(MosaicContext& c) {
    const fw::FolderItemPtr file = processFile(c.dataFolder, formats::mosaicFileName(c.monitor));
    // Waiting for a turn is only possible with a tile list to keep. With the turn at 1, monitor 2
    // returns here if its file exists, but draws its first list if it does not.
    if (c.cycleSeparately && c.monitor != c.cycleTurn && file && file->Exists()) {
        return;
    }

    QStringList pool;
    for (const QString& name : poolCategories(c)) {
        const fw::FolderItemPtr list = pictureListFile(c.dataFolder, name);
        if (list && list->Exists()) {
            for (const QString& entry : readTextLines(list)) {
                // One web tile anywhere in the pool raises the flag, even if that tile is not
                // drawn later. The pool must therefore be complete before the grid is computed,
                // because the grid rule takes the flag as input.
                if (formats::isWebTile(entry)) {
                    c.remoteWallpaper = 1;
                }
                pool.append(entry);
            }
        }
        fw::yieldThread();
    }

    const formats::Grid grid =
        formats::mosaicGrid(fw::truncToInt(fw::Val(c.profileLine(kTilesAcrossLine))),
                            fw::truncToInt(fw::Val(c.profileLine(kTilesDownLine))),
                            c.remoteWallpaper == 1, c.monitorWidth, c.monitorHeight);
    const long long count = grid.count();

    // Shuffling and then taking the front of the pool draws without putting back: for a grid of 12
    // and a pool of 30, the first 12 entries are used. A picture repeats only if the pool holds it
    // more than once.
    shuffle(pool);
    // This bound also keeps pool.at() in range in the loop below. A count equal to the pool size
    // passes and uses every entry.
    if (count > pool.size() || count > formats::kMaxTiles) {
        report(c.notice, QStringLiteral("Insufficient wallpapers available for mozaic"));
        return;
    }
    QStringList tiles;
    for (long long i = 0; i < count; ++i) {
        tiles.append(categories::entryPicture(pool.at(static_cast<qsizetype>(i))));
        fw::yieldThread();
    }

    report(c.debugLine,
           QStringLiteral("Located moziac images, saving settings ready for processing"));
    if (!file) {
        report(c.debugLine,
               QStringLiteral(
                   "Couldn't open filestream for mozaic settings, write permissions error?"));
        return;
    }
    report(c.debugLine, QStringLiteral("Mozaic settings saved: ") + file->path().carried());
    // Only a failure to write is caught and reported here. An unreadable picture list raises its
    // exception earlier, outside this block, and reaches the caller.
    try {
        const fw::TextOutputStreamPtr output = fw::TextOutputStream::Create(file);
        for (const QString& tile : tiles) {
            output->WriteLine(tile);
            report(c.debugLine, QStringLiteral("Writing: ") + tile);
            fw::yieldThread();
        }
        output->Close();
    } catch (const fw::IOException&) {
        report(c.debugLine,
               QStringLiteral(
                   "Couldn't open filestream for mozaic settings, write permissions error?"));
    }
}

} // namespace skyloom::selection
