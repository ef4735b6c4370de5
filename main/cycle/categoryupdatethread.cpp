/*
 * Walks the requested categories on a thread of its own and rebuilds their picture lists from
 * watch folders or web service answers. Event_Run repeats updateCategories until catUpdate is
 * empty; each walk picks one source per category and hands its pictures one by one to addRecord. A
 * new list counts only once its rebuild is committed, so an early return or a kill leaves the old
 * one in place. Two shared texts link this thread to the rest: catUpdate carries the request, and
 * categoryUpdate, while filled, makes a forced wallpaper change refuse to run.
 */
#include "main/cycle/categoryupdatethread.h"

#include "main/categories/categorylist.h"
#include "main/categories/categorypanel.h"
#include "main/categories/categorysettings.h"
#include "main/categories/formats/categoryrecord.h"
#include "main/categories/picturelist.h"
#include "main/cycle/fxsocket/fxsocket.h"
#include "main/cycle/picturelistrebuild.h"
#include "main/cycle/rules/photoservice.h"
#include "main/cycle/rules/scanrules.h"
#include "main/selection/selectionreports.h"
#include "main/state/module1.h"
#include "main/state/settingsstore/threadprocess.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/date.h"
#include "platform/core/filenames.h"
#include "platform/core/webservice.h"

namespace skyloom {

namespace {

const QString kOn = QStringLiteral("1");

// One entry of the worker-action queue that the main window runs on the main thread.
void queueAction(const QString& action, const QString& value) {
    Module1::addToThreadProcess(action, value);
}

QString progress(int position, int count) {
    return QString::number(position) + QLatin1Char(':') + QString::number(count);
}

// One picture that cannot be added is logged and skipped, so the scan goes on. The rethrow comes
// first because catch (...) would otherwise swallow a kill and the thread would keep running.
void addPicture(const QString& location, const QString& category) {
    try {
        Module1::addRecord(location, category, QString());
    } catch (...) {
        fw::rethrowIfKilled();
        selection::debugLine(QStringLiteral("Error processing: ") + location);
    }
}

} // namespace

void categoryBackgroundUpdate::Event_Run() {
    setPriority(1);
    cycle::restoreInterruptedRebuilds();
    // A request that arrived during a walk is still in catUpdate: it gets a walk of its own.
    do {
        queueAction(QStringLiteral("StartCatUpdate"), QString());
        updateCategories();
    } while (!Module1::catUpdate.isEmpty());
}

void categoryBackgroundUpdate::updateCategories() {
    using namespace Module1;
    using namespace categories;
    setPriority(1);
    // Copied, because catUpdate can change while the walk yields: if "Sky" arrives during a walk
    // for "Sea", the comparison at the end finds a difference, leaves "Sky" in place, and
    // Event_Run walks again.
    const QString request = catUpdate;

    QStringList names;
    if (cycle::requestsAll(request)) {
        // The names are copied out before any work starts, so rows that change during the walk's
        // yields do not shift it.
        fw::ListBox* list = frmSkyloom()->lstCategories();
        for (int row = 0; row < list->ListCount(); ++row) {
            names.append(list->Cell(row, 0));
        }
    } else {
        names.append(request);
    }

    for (const QString& name : names) {
        const QString stored = getCategorySetting(name, kName);
        try {
            // The first source that is on wins: Flickr, then 500px, then the watch folder.
            if (getCategorySetting(stored, kFlickrOn) == kOn) {
                frmSkyloom()->lstWallFiles()->DeleteAllRows();
                updateFlickrCategory(stored);
            } else if (getCategorySetting(stored, k500pxOn) == kOn) {
                frmSkyloom()->lstWallFiles()->DeleteAllRows();
                update500pxCategory(stored);
            } else {
                // Set only for watch folders and not cleared between categories, so forced changes
                // stay refused until the walk ends, even after a failed scan.
                categoryUpdate = stored;
                const QString folder = getCategorySetting(stored, kWatchFolder);
                const QString lastScan = getCategorySetting(stored, kLastScan);
                const QString tree = getCategorySetting(stored, kSubFolders);
                const fw::Date reference = cycle::referenceDate(lastScan, catUpdate, fw::Date());
                if (!folder.isEmpty()) {
                    updateCategory(stored, cycle::scanDateText(reference), folder, tree);
                }
            }
        } catch (...) {
            fw::rethrowIfKilled();
            selection::debugLine(QStringLiteral("Error updating category: ") + stored);
        }
        fw::yieldThread();
    }

    queueAction(QStringLiteral("CategoryComplete"), QString());
    if (catUpdate == request) {
        catUpdate.clear();
    }
    QString shown = getCategory();
    if (shown.isEmpty() && !cycle::requestsAll(request)) {
        shown = getCategorySetting(request, kName);
    }
    queueAction(QStringLiteral("refreshCategory"), shown);
    categoryUpdate.clear();
}

// The folder is checked and compared before the rebuild begins, so a missing or unchanged folder
// leaves the list untouched. The times are compared as texts for equality, not order: a folder set
// back to an earlier time is rescanned too.
void categoryBackgroundUpdate::updateCategory(const QString& name, const QString& referenceText,
                                              const QString& folderPath, const QString& treeFlag) {
    using namespace Module1;
    const fw::FolderItemPtr folder = fw::FolderItem::fromPath(fw::Path::fromCarried(folderPath));
    if (!folder || !folder->Exists() || !folder->Directory()) {
        queueAction(QStringLiteral("Error"), name);
        disableCategory(name);
        return;
    }
    const QString modified = cycle::scanDateText(fw::Date(folder->ModificationDate()));
    if (modified == referenceText) {
        return;
    }

    cycle::PictureListRebuild rebuild(name, true);
    // Rows on show from the list just moved aside are not held beside the new one.
    showRebuildOf(name);
    const Module1::ListedPicturesMemo listed;
    const Module1::MetaDelimiterHeld delimiter;
    if (treeFlag == kOn) {
        LoadFolderMBS(folder, name);
    } else {
        // Listed once: an item gone since is refused by addRecord, one added waits for the next
        // scan.
        const QStringList entries = folder->Entries();
        const int count = int(entries.size());
        queueAction(QStringLiteral("updateTitle"), name);
        for (int position = 1; position <= count; ++position) {
            if (const fw::FolderItemPtr item = folder->Child(entries.at(position - 1))) {
                addPicture(item->AbsolutePath(), name);
            }
            queueAction(QStringLiteral("progressbar"), progress(position, count));
            fw::yieldThread();
        }
        // The time was taken before the listing, so an item added during the scan gives the folder
        // a later time and brings a rescan. Only this branch stores it: a folder's own time says
        // nothing of changes deeper in a tree.
        setCategorySetting(name, categories::kLastScan, modified);
    }
    rebuild.commit();
}

void categoryBackgroundUpdate::LoadFolderMBS(const fw::FolderItemPtr& folder, const QString& name) {
    const bool ignorePeriod = frmPreferences()->chkIgnorePeriod()->Value();
    // Passes false for the link test, so a watch folder that is itself a link is not judged as
    // one; sub-folders had theirs tested before the call.
    if (!cycle::entersFolder(folder->Name(), false, ignorePeriod)) {
        return;
    }
    queueAction(QStringLiteral("updateTitle"), name);
    fw::yieldThread();
    const QStringList entries = folder->Entries();
    const int count = int(entries.size());
    for (int position = 1; position <= count; ++position) {
        const fw::FolderItemPtr item = folder->Child(entries.at(position - 1));
        if (!item) {
            continue;
        }
        if (item->Directory()) {
            // The link flag matters to the recursion: following a link to a parent folder would
            // never end.
            if (cycle::entersFolder(item->Name(), fw::isSymbolicLink(item->path()), ignorePeriod)) {
                LoadFolderMBS(item, name);
            }
            continue;
        }
        // Position and count are those of this folder alone, and a sub-folder takes a position
        // without a report here: one sub-folder followed by two pictures gives "2:3" and "3:3".
        queueAction(QStringLiteral("progressbar"), progress(position, count));
        fw::yieldThread();
        addPicture(item->AbsolutePath(), name);
    }
}

void categoryBackgroundUpdate::updateFlickrCategory(const QString& name) {
    const QString tags = Module1::getCategorySetting(name, categories::kFlickrTags);
    updateServiceCategory(name, cycle::flickrRequest(fw::webServiceBase(), tags),
                          cycle::kFlickrFailure);
}

void categoryBackgroundUpdate::update500pxCategory(const QString& name) {
    using namespace categories;
    const QString request = cycle::fiveHundredRequest(
        fw::webServiceBase(), Module1::getCategorySetting(name, k500pxFeature),
        Module1::getCategorySetting(name, k500pxMode),
        Module1::getCategorySetting(name, k500pxOption));
    updateServiceCategory(name, request, cycle::kFiveHundredFailure);
}

// Both services end here and differ only in request and message. The rebuild is opened before the
// request is sent, so the early returns below rely on it to put the old list back.
void categoryBackgroundUpdate::updateServiceCategory(const QString& name, const QString& request,
                                                     const QString& failureMessage) {
    cycle::PictureListRebuild rebuild(name, true);
    const Module1::ListedPicturesMemo listed;
    const Module1::MetaDelimiterHeld delimiter;
    FXSocket socket;
    queueAction(QStringLiteral("updateTitle"), name);
    QString text;
    try {
        text = socket.Get(request, cycle::kServiceTimeoutSeconds, cycle::kServiceListMaxBytes);
    } catch (...) {
        fw::rethrowIfKilled(); // counts as no answer
    }
    const cycle::ServiceAnswer answer = cycle::parseServiceAnswer(text);
    if (answer.kind == cycle::AnswerKind::NotList) {
        queueAction(QStringLiteral("flickr"), failureMessage);
        fw::yieldThread();
        return;
    }
    // No answer, or a list without one usable address: the old list stays.
    if (answer.addresses.isEmpty()) {
        return;
    }
    const int count = int(answer.addresses.size());
    for (int k = 1; k <= count; ++k) {
        addPicture(answer.addresses[k - 1], name);
        queueAction(QStringLiteral("progressbar"), progress(k, count));
        fw::yieldThread();
    }
    // Reached after each address was tried, even if some were refused; a kill in the loop leaves
    // before this line.
    rebuild.commit();
}

} // namespace skyloom
