#include "processor/download.h"

#include "platform/exceptions.h"
#include "platform/http.h"
#include "platform/messagebox.h"
#include "processor/formats/remotepicture.h"
#include "processor/module1.h"
#include "processor/picturelimits.h"

namespace slproc {

static_assert(formats::kMaxRemotePictureBytes >= kMaxPicturePixels * 4,
              "a remote picture at the pixel limit must fit the download limit");

QString downloadUrl(const QString& reference) {
    const qsizetype at = reference.indexOf(QStringLiteral("{|}"));
    return at < 0 ? reference : reference.left(at);
}

} // namespace slproc

namespace slproc::Module1 {

fw::FolderItemPtr downloadFlickrImage(const QString& reference, int n) {
    const QString url = downloadUrl(reference);
    try {
        const fw::FolderItemPtr file =
            dataFile(QStringLiteral("flickr_") + QString::number(n) + QStringLiteral(".jpg"));
        if (fw::deref(file).Exists() && !file->Delete()) {
            throw fw::IOException(QStringLiteral("an earlier download cannot be removed"));
        }
        fw::httpGetFile(url, file->path(), kDownloadTimeoutSeconds,
                        formats::kMaxRemotePictureBytes);
        return file;
    } catch (const fw::RuntimeException&) {
        fw::MsgBox(QStringLiteral("Flickr: Couldn't download photo, please try again later."));
        return nullptr;
    }
}

} // namespace slproc::Module1
