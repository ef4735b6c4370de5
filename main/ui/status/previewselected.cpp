/*
 * Turns the selected list row into a fitted picture in the preview window with a caption below it.
 * previewSelected leads: it takes the path and summary from the list, swaps a remote path for a
 * downloaded one, opens the picture, fits it, and only then resizes the window and places the
 * canvas. The window size comes from the shared previewWidth and previewHeight, and the fit, the
 * canvas size and the centring must all use the same two values. A picture that cannot be opened
 * or fitted ends in showNoPicture.
 */
#include "main/ui/status/previewselected.h"

#include "main/preprocess/picturefitting.h"
#include "main/selection/module1selection.h"
#include "main/state/module1.h"
#include "main/ui/dialogs/previewwindow.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/conversions.h"
#include "platform/core/filenames.h"
#include "platform/core/folderitem.h"
#include "platform/pictures/codecs.h"

#include <cmath>
#include <exception>

namespace skyloom::preview {

using namespace Qt::StringLiterals;

QString sizeLine(int width, int height, qint64 bytes) {
    // Halves round up: 1536 bytes are 1.5 and give "2Kb", while 500 bytes give "0Kb".
    const qint64 kilobytes = std::llround(double(bytes) / 1024.0);
    return QString::number(width) + u" x "_s + QString::number(height) + u'\n' +
           QString::number(kilobytes) + u"Kb"_s;
}

QString titleLine(const QString& summary) {
    if (summary.isEmpty()) {
        return {};
    }
    const QStringList parts = summary.split(u'|');
    const QString part = parts.size() >= 4 ? parts[3] : QString();
    // Without "=" lastIndexOf gives -1, so mid starts at 0 and keeps the whole part. For example
    // "a|b|c|title=Sunset" gives a line feed and "Sunset"; "a|b" gives the line feed alone.
    return u'\n' + part.mid(part.lastIndexOf(u'=') + 1);
}

// Example: a 401 x 367 window with a text band of 67 and a 300 x 200 picture give left 50.5, cut
// to 50, and top 150 - 100 = 50.
QPoint centredPicture(QSize window, QSize picture) {
    const double left = window.width() / 2.0 - picture.width() / 2.0;
    const double top = (window.height() - PreviewWindow::kTextBand) / 2.0 - picture.height() / 2.0;
    return {int(std::trunc(left)), int(std::trunc(top))};
}

} // namespace skyloom::preview

namespace skyloom::Module1 {

using namespace Qt::StringLiterals;

namespace {

// The first selected row's path and summary; an empty path when none is selected.
struct Selection {
    QString path;
    // Text of column 2, in the "|" form that titleLine takes apart.
    QString summary;
};

// Stops at the first selected row, so further selected rows play no part.
Selection selectedPicture(const fw::ListBox& list) {
    for (int row = 0; row < list.ListCount(); ++row) {
        if (list.Selected(row)) {
            return {list.Cell(row, 0), list.Cell(row, 2)};
        }
    }
    return {};
}

// Returns null for a path that names no regular file, so callers need a single test for every way
// of failing.
fw::PicturePtr openLocal(const QString& path) {
    const fw::FolderItemPtr item = fw::FolderItem::fromPath(fw::Path::fromCarried(path));
    if (!item || !fw::isRegularFile(item->path())) {
        return nullptr;
    }
    return fw::OpenAsPicture(item->path());
}

// The window at its stored size, its picture area and the canvas filling it.
void sizePreview(PreviewWindow& window) {
    window.setWidth(previewWidth);
    window.setHeight(previewHeight);
    fw::Canvas* canvas = window.imgCatPic();
    canvas->setWidth(previewWidth - PreviewWindow::kFrameWidth);
    canvas->setHeight(previewHeight - PreviewWindow::kTextBand);
}

// No picture to show: the window says so over an empty picture area, so that the previous
// picture is not taken for this one. It keeps its size and is neither shown nor hidden: a hidden
// window stays so.
void showNoPicture(PreviewWindow& window) {
    fw::Canvas* canvas = window.imgCatPic();
    canvas->setBackdrop(nullptr);
    // Half the frame width on each side centres a canvas that is kFrameWidth narrower than the
    // window.
    canvas->setLeft(PreviewWindow::kFrameWidth / 2);
    canvas->setTop(PreviewWindow::kFrameWidth / 2);
    window.lblImageDim()->setText(u"Error opening image - cannot locate."_s);
    canvas->widget()->repaint();
}

} // namespace

void previewSelected() {
    MainWindow* main = frmSkyloom();
    Selection chosen = selectedPicture(*main->lstWallFiles());
    if (chosen.path.isEmpty()) {
        frmPreview()->Hide();
        return;
    }
    const bool remote = chosen.path.startsWith(u"http://"_s, Qt::CaseInsensitive);
    if (remote) {
        main->lblAction()->setText(u"Downloading Photo..."_s);
        main->lblAction()->Refresh();
        // The text has to be painted now: the download runs inside this call, and an ordinary
        // update would wait until it is over.
        main->lblAction()->widget()->repaint();
        // From here on the path is a local one, and both kinds of picture take the same way.
        chosen.path = downloadFlickrPreview(chosen.path);
        main->lblAction()->setText(QString());
    }

    PreviewWindow* window = frmPreview();
    fw::PicturePtr picture = openLocal(chosen.path);
    if (!picture) {
        // The remote test protects the user's own files: a local picture that fails to open must
        // stay on disk.
        if (remote && !chosen.path.isEmpty()) {
            fw::removeFile(
                fw::Path::fromCarried(chosen.path)); // what came down is no picture: none is kept
        }
        showNoPicture(*window);
        return;
    }
    // Taken before the fit, because the caption gives the picture's own size and not the fitted
    // one.
    const int width = picture->Width();
    const int height = picture->Height();
    try {
        ImageScalePassed(previewWidth - PreviewWindow::kFrameWidth,
                         previewHeight - PreviewWindow::kTextBand, picture);
    } catch (const std::exception&) {
        showNoPicture(*window);
        return;
    }
    // Done only after the fit has succeeded, so a failing picture leaves the window's size alone.
    sizePreview(*window);
    fw::Canvas* canvas = window->imgCatPic();
    canvas->setBackdrop(picture);
    // Uses the picture's size as it is after the fit.
    const QPoint place = preview::centredPicture(QSize(previewWidth, previewHeight),
                                                 QSize(picture->Width(), picture->Height()));
    canvas->setLeft(place.x());
    canvas->setTop(place.y());
    window->showPreview(*main);
    canvas->widget()->repaint();
    // Gives the keyboard back to the list after the preview window has been shown.
    main->lstWallFiles()->SetFocus();

    const fw::FolderItemPtr file = fw::FolderItem::fromPath(fw::Path::fromCarried(chosen.path));
    QString details = file && file->Exists() ? preview::sizeLine(width, height, file->Length())
                                             : u"Error getting image details"_s;
    // The title is added even when the file's details could not be read.
    details += preview::titleLine(chosen.summary);
    window->lblImageDim()->setText(details);
}

} // namespace skyloom::Module1
