#pragma once
// The small pictures of the user interface made from monitor pictures: the effects slots'
// previews of the pictures the processing program last composed, and the Current Wallpapers
// panel's thumbnails of the pictures on the monitors.

#include <QString>
#include <QStringList>

namespace skyloom::Module1 {

// For every monitor 1 to MonitorCount, slot n of frmSkyloom.MonitorEffects shows the first of
// "Monitor <n>.jpg", "skyloom<n>_0.jpg", "skyloom<n>_1.jpg" in the data folder (names matched
// ignoring case) that opens as a JPEG, stretched to 133 x 100; a monitor without one keeps its
// slot as it was. Slot 11 is not touched. A failure ends the refresh silently.
void updatePreviews();

// Row `monitor` of the Current Wallpapers panel: its thumbnail becomes the picture at path (a
// local file that opens as a picture) stretched to 60 x 44, or the noMonitor picture so
// stretched for anything else; the row's category becomes lastCategories[monitor]. The caption
// is not used. Builds the panel hidden when there is none. Monitors outside 1 to 10 are ignored.
void showThumbnail(const QString& path, const QString& caption, int monitor);

// The file-name part of a picture path: the text after its last "/" (the whole text without
// one, "" for a path ending in "/" and for "").
QString getFilename(const QString& path);

// The preview file names of monitor n, in the order tried.
QStringList previewCandidates(int monitor);

} // namespace skyloom::Module1
