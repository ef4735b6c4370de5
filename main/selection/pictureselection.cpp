/*
 * Chooses a picture for each monitor in turn and records it, with its category, in the shared
 * context. selectPapers refreshes the category list, filters it once and runs a MonitorChoice per
 * monitor; that object loads the monitor's history, builds a pool of unused pictures and searches
 * it until one passes the tests. A search can also ask for a new pool after emptying the history.
 * Results are stored only on acceptance, so a failed monitor keeps its earlier picture, and later
 * monitors are compared with whatever the context holds by then.
 */
#include "main/selection/pictureselection.h"

#include "main/categories/formats/categoryrecord.h"
#include "main/categories/formats/pictureentry.h"
#include "main/selection/datafiles.h"
#include "main/selection/picturetests.h"
#include "main/selection/rules/randomsource.h"
#include "main/selection/rules/selectionrules.h"
#include "main/selection/selectionreports.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"

#include <vector>

namespace skyloom::selection {

namespace {

// The category travels with the picture because both are stored on acceptance, and the pool mixes
// pictures of several categories.
struct Candidate {
    QString picture; // field 0 of the entry, as stored
    QString category;
};

// The choice for one monitor within one selectPapers call. It keeps references to the context, the
// enabled records and the reset flag, so it must not outlive that call.
class MonitorChoice {
public:
    MonitorChoice(Order order, SelectionContext& context, const QStringList& enabled,
                  bool& historyReset, int monitor)
        : order_(order), c_(context), enabled_(enabled), historyReset_(historyReset), n_(monitor),
          slot_(static_cast<size_t>(monitor)) {}

    // False when the whole call ends here.
    bool run() {
        // The history file replaces whatever the memory held for this monitor, so a history
        // emptied only in memory comes back at the next call.
        loadHistory();
        for (;;) {
            std::vector<Candidate> pool = buildPool();
            if (pool.empty()) {
                // With an empty history nothing was filtered out, so there are no pictures at all.
                // Otherwise every picture has been used: the history is cleared and the next pass
                // either finds a pool or ends here, so the loop cannot repeat endlessly.
                if (c_.history[slot_].isEmpty()) {
                    noPictures();
                    return false;
                }
                c_.history[slot_].clear();
                // The file has to go as well, or loadHistory would bring the used pictures back at
                // the next call.
                if (const fw::FolderItemPtr file = historyFile(c_.dataFolder, n_)) {
                    file->Delete();
                }
                continue;
            }
            switch (search(pool)) {
            case Outcome::Accepted:
                return true;
            case Outcome::Failed:
                return false;
            case Outcome::NewPool:
                continue;
            }
        }
    }

private:
    enum class Outcome { Accepted, Failed, NewPool };

    bool sequential() const { return order_ == Order::Sequential; }

    // Needs a pool that is not empty, since index 0 is returned even for size 0. run() searches
    // only such pools.
    static size_t randomPick(size_t size) {
        return static_cast<size_t>(randomIndex(static_cast<int>(size)));
    }

    void loadHistory() {
        c_.history[slot_].clear();
        const fw::FolderItemPtr file = historyFile(c_.dataFolder, n_);
        if (file && file->Exists()) {
            c_.history[slot_] = historyFromLines(readTextLines(file));
        }
    }

    // Reads the picture lists anew each time it is called. Entries are checked against the history
    // but not against each other, so a picture listed in two categories enters twice and is twice
    // as likely to be drawn at random.
    std::vector<Candidate> buildPool() {
        const HistoryIndex used(c_.history[slot_]);
        std::vector<Candidate> pool;
        for (const QString& record : enabled_) {
            if (categoryServesMonitor(record, n_)) {
                const QString name = categories::recordField(record, categories::kName);
                const fw::FolderItemPtr list = pictureListFile(c_.dataFolder, name);
                if (list && list->Exists()) {
                    for (const QString& entry : readTextLines(list)) {
                        const QString picture = categories::entryPicture(entry);
                        if (!used.contains(picture)) {
                            pool.push_back({picture, name});
                        }
                    }
                }
            }
            fw::yieldThread();
        }
        return pool;
    }

    void noPictures() {
        const QString text =
            QStringLiteral("No wallpapers available for monitor ") + QString::number(n_);
        // In list order the user gets a modal notice; at random only a debug row is written.
        report(sequential() ? c_.notice : c_.debugLine, text);
    }

    // One of the texts "Couldn't locate suitable wallpaper for monitor <n> because of <why>".
    void giveUp(const QString& why, bool toMessageList) {
        const QString text = QStringLiteral("Couldn't locate suitable wallpaper for monitor ") +
                             QString::number(n_) + QStringLiteral(" because of ") + why;
        // At random the debug list always gets the text. In list order it does so only when the
        // message list does not, so orientation failures go to the message list alone and missing
        // files to the debug list.
        if (!sequential() || !toMessageList) {
            report(c_.debugLine, text);
        }
        if (toMessageList) {
            report(c_.messageLine, text);
        }
    }

    // The local file of a web picture: its download copied to process/flrPaper<n>.jpg; "" when
    // the download failed.
    QString localCopy(const QString& picture) {
        const QString downloaded =
            c_.download ? c_.download(categories::pictureLocation(picture)) : QString();
        if (downloaded.isEmpty()) {
            return {};
        }
        const fw::FolderItemPtr target =
            processFile(c_.dataFolder,
                        QStringLiteral("flrPaper") + QString::number(n_) + QStringLiteral(".jpg"));
        if (!target) {
            return {};
        }
        // The name is the same for every web picture of this monitor, so the previous copy is
        // removed before the new one is written.
        if (target->Exists()) {
            target->Delete();
        }
        if (const fw::FolderItemPtr source =
                fw::FolderItem::fromPath(fw::Path::fromCarried(downloaded))) {
            source->CopyFileTo(target);
        }
        // A failed download has returned before this point and leaves the flag alone. Whether the
        // copy arrived is not tested here; search() rejects a path with no file behind it.
        c_.remoteWallpaper = 1;
        return target->path().carried();
    }

    Outcome search(const std::vector<Candidate>& pool) {
        int attempts = sequential() ? 100 : 200;
        size_t next = 0;
        // Uses one attempt for a rejected candidate; false when none remain. In list order the
        // search moves on, and the attempts are used up once every candidate has been tried.
        const auto reject = [&] {
            // With a pool of 3 in list order, the third rejection makes next 3 and sets the
            // attempts from 97 to 0. This also keeps pool[next] within the pool.
            --attempts;
            if (sequential() && ++next >= pool.size()) {
                attempts = 0;
            }
            return attempts > 0;
        };
        for (;;) {
            // At random the same candidate can be drawn again after a rejection, and each repeat
            // costs another attempt.
            const Candidate& candidate = sequential() ? pool[next] : pool[randomPick(pool.size())];
            if (sequential()) {
                // Entered before the tests, so a rejected candidate counts as used too and is left
                // out of the next pool built from this history.
                c_.history[slot_] = appendToHistory(c_.history[slot_], candidate.picture);
            }
            QString path = candidate.picture;
            // A failed download turns the path into "", which checkFileExists refuses, so it is
            // handled as a missing file.
            if (categories::isRemotePicture(path)) {
                path = localCopy(path);
            }

            bool missing = !checkFileExists(path);
            if (!missing && c_.orientationRule) {
                const Orientation verdict = orientationOf(path, c_.aspects[slot_]);
                if (verdict == Orientation::Unreadable) {
                    missing = true;
                } else if (verdict == Orientation::WrongAspect) {
                    if (reject()) {
                        continue;
                    }
                    // The flag is shared by all monitors of the call: if monitor 1 used the reset,
                    // monitor 2 gives up at once when its attempts run out. The new pool is
                    // searched with a fresh set of attempts.
                    if (!historyReset_) {
                        c_.history[slot_].clear();
                        historyReset_ = true;
                        return Outcome::NewPool;
                    }
                    giveUp(QStringLiteral("orientation restrictions"), true);
                    return Outcome::Failed;
                }
            }
            if (missing) {
                report(c_.debugLine,
                       QStringLiteral("A wallpaper image is either missing or corrupted: ") + path);
                report(c_.debugLine, QStringLiteral("Try updating your categories"));
                if (reject()) {
                    continue;
                }
                giveUp(QStringLiteral("missing files"), false);
                return Outcome::Failed;
            }

            if (c_.duplicateRule) {
                const Duplicates verdict = compareWithOthers(path, attempts);
                // A duplicate at random simply leads to another draw. In list order next moves on
                // first, and passing the end of the pool falls through to the failure below. No
                // attempt check is needed, because Found is only returned while at least one
                // remains.
                if (verdict == Duplicates::Found && !(sequential() && ++next >= pool.size())) {
                    continue;
                }
                if (verdict != Duplicates::None) {
                    giveUp(QStringLiteral("duplicate restrictions"), true);
                    return Outcome::Failed;
                }
            }

            c_.papers[slot_] = path;
            c_.categories[slot_] = candidate.category;
            return Outcome::Accepted;
        }
    }

    enum class Duplicates { None, Found, AttemptsUsedUp };

    // Compares path with every other monitor's picture, using one attempt before each
    // comparison; stops at the first equal picture or when no attempt remains.
    Duplicates compareWithOthers(const QString& path, int& attempts) {
        // Monitors not yet chosen in this call still hold their earlier pictures and are compared
        // as well. With three monitors a candidate that passes costs two attempts. The count is
        // lowered before the test, so 200 attempts allow 199 comparisons.
        for (int m = 1; m <= c_.monitorCount; ++m) {
            if (m == n_) {
                continue;
            }
            if (--attempts <= 0) {
                return Duplicates::AttemptsUsedUp;
            }
            const bool equal = fw::textEquals(c_.papers[static_cast<size_t>(m)], path);
            fw::yieldThread();
            if (equal) {
                return Duplicates::Found;
            }
        }
        return Duplicates::None;
    }

    Order order_;
    SelectionContext& c_;
    const QStringList& enabled_;
    bool& historyReset_;
    int n_;
    size_t slot_;
};

} // namespace

void selectPapers(Order order, SelectionContext& context) {
    const fw::FolderItemPtr list = categoryListFile(context.dataFolder);
    if (!list || !list->Exists()) {
        return;
    }
    // A list that cannot be read now leaves the one held from its last good reading.
    if (!fw::existsUnreadable(list->path())) {
        context.categoryList = readTextLines(list);
    }
    // Only the enabled test is made here, once for the call; whether a category serves a monitor
    // is decided in buildPool.
    QStringList enabled;
    for (const QString& record : context.categoryList) {
        if (categoryEnabled(record)) {
            enabled.append(record);
        }
    }
    if (context.clearStatus) {
        context.clearStatus();
    }
    // Declared outside the loop so that the one history reset is spent per call, not per monitor.
    bool historyReset = false;
    // The context arrays have 11 entries with index 0 unused, so 10 is the last monitor they can
    // hold.
    for (int n = 1; n <= context.monitorCount && n <= 10; ++n) {
        if (!MonitorChoice(order, context, enabled, historyReset, n).run()) {
            return;
        }
        fw::yieldThread();
    }
}

} // namespace skyloom::selection
