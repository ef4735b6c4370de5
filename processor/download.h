#pragma once
// Fetching a remote picture into flickr_<n>.jpg of the data folder.

#include "platform/core/folderitem.h"

#include <QString>

namespace slproc {

// How long one download may take.
inline constexpr int kDownloadTimeoutSeconds = 80;

// The URL of a picture reference: the text before its first "{|}".
QString downloadUrl(const QString& reference);

} // namespace slproc

namespace slproc::Module1 {

// Downloads the picture of reference into flickr_<n>.jpg and returns that file. A file left
// by an earlier pass is removed first, so after a failed transfer (no complete 2xx answer,
// time-out) the file is absent and cannot be opened. nullptr, after the notice "Flickr:
// Couldn't download photo, please try again later.", when the file cannot be reached or the
// old one not removed.
// A picture fetched ahead by fetchRemotePictures is taken from there instead of the network.
fw::FolderItemPtr downloadFlickrImage(const QString& reference, int n);
// Why the last download for slot n failed, in the transfer's own words (a time-out, the lowest
// rate, the size limit, the HTTP status); empty when it did not fail.
QString downloadFailure(int n);

// Reads the hand-over and fetches its remote pictures before the pass takes the data folder,
// each into a temporary file of this process beside flickr_<n>.jpg, so that no wait on the
// network keeps another pass waiting; failures are left for downloadFlickrImage to meet and
// tell. True when the hand-over was read: it is this pass's change, whatever the next pass
// writes there meanwhile. dropFetchedPictures removes what the pass did not take.
bool fetchRemotePictures();
void dropFetchedPictures();

} // namespace slproc::Module1
