/*
 * Turns picture files into the small backdrops of the main window's effects slots and of the
 * Current Wallpapers rows. Both paths open a file, scale it to a fixed size and hand it to a
 * canvas. They differ on failure: updatePreviews leaves a slot alone, while showThumbnail falls
 * back to a stock picture.
 */
#include "main/ui/status/thumbnails.h"

#include "main/state/datafolder.h"
#include "main/state/module1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/mainwindow/pictures.h"
#include "main/ui/status/currentwallpapers.h"
#include "platform/core/filenames.h"
#include "platform/pictures/codecs.h"
#include "platform/pictures/effects.h"

#include <algorithm>
#include <exception>

namespace skyloom::Module1 {

using namespace Qt::StringLiterals;

namespace {

constexpr int kSlotWidth = 133;
constexpr int kSlotHeight = 100;
constexpr int kThumbWidth = 60;
constexpr int kThumbHeight = 44;

} // namespace

QStringList previewCandidates(int monitor) {
    const QString n = QString::number(monitor);
    return {u"Monitor "_s + n + u".jpg"_s, u"skyloom"_s + n + u"_0.jpg"_s,
            u"skyloom"_s + n + u"_1.jpg"_s};
}

void updatePreviews() {
    try {
        MainWindow* main = frmSkyloom();
        const int count = std::clamp(MonitorCount, 0, 10);
        for (int n = 1; n <= count; ++n) {
            // Starts null for each monitor, so one monitor's picture cannot carry over to the
            // next.
            fw::PicturePtr picture;
            for (const QString& name : previewCandidates(n)) {
                const fw::FolderItemPtr file = dataFile(name);
                if (!file) {
                    return; // no data folder to look in
                }
                picture = fw::OpenAsJPEG(file->path(), false);
                if (picture) {
                    break;
                }
            }
            if (!picture) {
                continue;
            }
            fw::PicturePtr scaled =
                fw::ScaleEffect::BilinearScale(picture, kSlotWidth, kSlotHeight);
            fw::Canvas* slot = main->MonitorEffects(n);
            slot->setBackdrop(nullptr);
            slot->setBackdrop(std::move(scaled));
        }
    } catch (const std::exception&) {
        // The slots refreshed so far keep their previews, the others what they showed.
    }
}

void showThumbnail(const QString& path, const QString& caption, int monitor) {
    (void)caption;
    // Also keeps the lastCategories index below within the panel's rows.
    if (monitor < 1 || monitor > CurrentWallpapersPanel::kRows) {
        return;
    }
    fw::PicturePtr picture;
    const fw::FolderItemPtr item = fw::FolderItem::fromPath(fw::Path::fromCarried(path));
    // Folders and paths that name no file stay unopened and end in the fallback picture.
    if (item && fw::isRegularFile(item->path())) {
        picture = fw::OpenAsPicture(item->path());
    }
    if (!picture) {
        picture = pictures::noMonitor();
    }
    CurrentWallpapersPanel* panel = AdvMenu_CurrentWallpaper();
    panel->Canvas1(monitor)->setBackdrop(
        fw::ScaleEffect::BilinearScale(picture, kThumbWidth, kThumbHeight));
    // Set even when the fallback picture is shown.
    panel->setCategory(monitor, lastCategories[size_t(monitor)]);
}

QString getFilename(const QString& path) {
    // For "/a/b.jpg" the last slash is at 2, so the text from 3 on, "b.jpg", is returned. Without
    // a slash the index is -1 and the text is taken from 0, whole.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace skyloom::Module1
