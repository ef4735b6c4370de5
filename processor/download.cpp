/*
 * Fetches remote pictures into the data folder's numbered jpg files, in two stages that share a
 * per-slot table. fetchRemotePictures runs first and downloads into hidden temporary files; later
 * downloadFlickrImage renames a waiting file into place, or goes to the network itself when
 * nothing waits for that reference. dropFetchedPictures comes last and deletes what was not
 * claimed. Reasons for failed transfers are kept per slot, so downloadFailure can still be asked
 * after the temporary file and its entry are gone.
 */
#include "processor/download.h"

#include "platform/core/bytetext.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/filewriter.h"
#include "platform/core/http.h"
#include "platform/core/strings.h"
#include "platform/ui/messagebox.h"
#include "processor/module1.h"
#include "processor/picturelimits.h"
#include "processor/settingsreader.h"
#include "processor/testseams.h"
#include "shared/formats/remotepicture.h"

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace slproc {

static_assert(formats::kMaxRemotePictureBytes >= kMaxPicturePixels * 4,
              "a remote picture at the pixel limit must fit the download limit");

// "abc{|}def" gives "abc"; a reference without the marker comes back whole.
QString downloadUrl(const QString& reference) {
    const qsizetype at = reference.indexOf(QStringLiteral("{|}"));
    return at < 0 ? reference : reference.left(at);
}

} // namespace slproc

namespace slproc::Module1 {

namespace {

// The name's start must stay in step with the "flickr_" test in fetchRemotePictures, or leftover
// temporaries would no longer be recognised.
QString downloadName(int n) {
    return QStringLiteral("flickr_") + QString::number(n) + QStringLiteral(".jpg");
}

struct Fetched {
    QString reference;
    fw::Path path; // the temporary file; absent after a failed transfer
    QString error; // why the transfer failed; empty when it did not
};

PerMonitor<Fetched>& fetched() {
    static PerMonitor<Fetched> pictures;
    return pictures;
}

PerMonitor<QString>& failures() {
    static PerMonitor<QString> reasons;
    return reasons;
}

// A slot outside 1 .. kSlots - 1 is ignored, so a stray number cannot write past the table.
void noteFailure(int n, const QString& reason) {
    if (n >= 1 && n < kSlots) {
        failures()[n] = reason;
    }
}

// Moves the picture fetched ahead for reference into target; false when none was fetched.
bool takeFetched(const QString& reference, int n, const fw::Path& target) {
    // The whole reference is compared, including what follows "{|}", so a slot whose reference has
    // changed since the early fetch is not served the old picture.
    if (n < 1 || n >= kSlots || fetched()[n].reference != reference ||
        fetched()[n].path.isEmpty()) {
        return false;
    }
    // Emptying the entry hands the file over: dropFetchedPictures will not delete it, and a second
    // request for the slot goes to the network.
    const Fetched taken = std::exchange(fetched()[n], {});
    noteFailure(n, taken.error);
    if (fw::isRegularFile(taken.path) && !fw::renameFile(taken.path, target)) {
        fw::removeFile(taken.path);
    }
    // True even when the early transfer failed: the caller then returns a file that does not
    // exist, and the network is not tried a second time.
    return true;
}

} // namespace

fw::FolderItemPtr downloadFlickrImage(const QString& reference, int n) {
    const QString url = downloadUrl(reference);
    noteFailure(n, {});
    try {
        const fw::FolderItemPtr file = dataFile(downloadName(n));
        // The old file goes before either route is tried, so a file found afterwards comes from
        // this call.
        if (fw::deref(file).Exists() && !file->Delete()) {
            throw fw::IOException(QStringLiteral("an earlier download cannot be removed"));
        }
        if (takeFetched(reference, n, file->path())) {
            return file;
        }
        const fw::HttpResult result =
            fw::httpGetFile(url, file->path(), testseams::downloadTimeoutSeconds(),
                            formats::kMaxRemotePictureBytes);
        noteFailure(n, result.ok ? QString() : result.error);
        return file;
    } catch (const fw::RuntimeException&) {
        fw::MsgBox(QStringLiteral("Flickr: Couldn't download photo, please try again later."));
        return nullptr;
    }
}

QString downloadFailure(int n) {
    return n >= 1 && n < kSlots ? failures()[n] : QString();
}

bool fetchRemotePictures() {
    try {
        loadHandOver();
    } catch (const fw::RuntimeException&) {
        // Met again, and told, when the pass reads the change under the lock.
        return false;
    }
    try {
        const QString folder = fw::deref(dataFolderItem()).path().carried();
        // What killed passes fetched and left.
        fw::removeStaleTemporaries(fw::Path::fromCarried(folder), [](const QString& target) {
            return target.startsWith(QLatin1String("flickr_"));
        });
        for (int n = 1; n < kSlots; ++n) {
            const QString& reference = Papers[n];
            if (!fw::textEquals(fw::Left(reference, 7), QStringLiteral("http://"))) {
                continue;
            }
            // The temporary-file form of fw::AtomicFile, so that the stale ones are found.
            const fw::Path path = fw::Path::fromCarried(
                folder + QStringLiteral("/.") + downloadName(n) + QStringLiteral(".~") +
                QString::number(::getpid()) + QStringLiteral("-0"));
            // Recorded before the transfer starts, so dropFetchedPictures knows the path even if
            // the transfer throws halfway.
            fetched()[n] = {reference, path, {}};
            const fw::HttpResult result =
                fw::httpGetFile(downloadUrl(reference), path, testseams::downloadTimeoutSeconds(),
                                formats::kMaxRemotePictureBytes);
            fetched()[n].error = result.ok ? QString() : result.error;
        }
    } catch (const fw::RuntimeException&) {
        // Met again, and told, when the pass downloads under the lock.
    }
    // The result speaks only for the hand-over. Slots not reached because of an exception have no
    // entry, and downloadFlickrImage fetches them itself.
    return true;
}

void dropFetchedPictures() {
    for (Fetched& picture : fetched()) {
        if (!picture.path.isEmpty()) {
            fw::removeFile(picture.path);
        }
        picture = {};
    }
}

} // namespace slproc::Module1
