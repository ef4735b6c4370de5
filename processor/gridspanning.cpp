// Spreading one picture over monitors in any arrangement.

#include "platform/core/exceptions.h"
#include "platform/pictures/codecs.h"
#include "platform/ui/messagebox.h"
#include "processor/composition.h"
#include "processor/datafiles.h"
#include "processor/decodescale.h"
#include "processor/module1.h"
#include "processor/overlays.h"
#include "processor/spangeometry.h"
#include "processor/spanningsteps.h"
#include "shared/filters/fitgeometry.h"

namespace slproc::Module1 {

using Filters::placementOnFullSize;

namespace {

// The decorated composite for the main program's preview of the multi-monitor profile.
void saveMultiPreview(const fw::Picture& picture) {
    const auto file = dataFolderFile(QStringLiteral("monitor Multi.jpg"));
    if (!file || !fw::saveJPEG(picture, file->path())) {
        debugLine(QStringLiteral("Could not save monitor Multi.jpg"));
    }
}

} // namespace

// Returns false when the composite cannot be made; on success monitor n's piece is left in
// imageStore[n].
bool multiPaperCutGrid(int width, int height) {
    loadMultiProfile();
    if (const fw::PicturePtr& picture = imageStore[1]) {
        // loadMultiProfile has just replaced the settings, so the rows needed are worked out from
        // these before anything is drawn from the picture.
        requireRows(imageStore[1],
                    decodeRows(loadedProfileFit(), FitLayout::SpanGrid, QSize(width, height),
                               ruleSize(picture), QSize(picture->Width(), picture->Height())));
    }
    debugLine(QStringLiteral("Begin cut process"));
    debugLine(QStringLiteral("Full size detected as %1x%2").arg(width).arg(height));

    compositeImage = fw::Picture::create(width, height);
    // A null or empty canvas ends the method here, before imageStore[1] is fitted or merged.
    if (!compositeImage || width <= 0 || height <= 0) {
        compositeImage = nullptr;
        fw::MsgBox(QStringLiteral("Could not create wallpaper image, insufficient memory?"));
        return false;
    }

    paintSpanBackground(width, height, QRect(0, 0, width, height),
                        QRect(0, 0, desktopFullWidth, desktopFullheight));
    resizeSpanPicture(width, height, false, true);
    if (chkImageProcess) {
        debugLine(QStringLiteral("Applying effects filters"));
        processImage(1);
    }
    // Without chkFullBorder the borders go on the picture alone, before it is merged; with it they
    // wait until after the merge and surround the whole composition.
    if (!chkFullBorder) {
        if (chkImageBorder) {
            processImageBorder(1);
        }
        if (chkDrawBorder) {
            drawBorder(1, colBorder);
        }
    }
    debugLine(QStringLiteral("Piece position - ") + cboPosition);
    // Taken only now, because the steps above can put another picture in imageStore[1] and the
    // placement needs the final size.
    const fw::Picture& picture = fw::deref(imageStore[1]);
    mergeOnBackground(
        placementOnFullSize(cboPosition, width, height, picture.Width(), picture.Height()));
    if (chkFullBorder) {
        if (chkImageBorder) {
            debugLine(QStringLiteral("Apply full image bordering"));
            processImageBorder(1);
        }
        if (chkDrawBorder) {
            drawBorder(1, colBorder);
        }
    }
    saveMultiPreview(fw::deref(imageStore[1]));

    debugLine(QStringLiteral("Create image"));
    // The loop's first turn overwrites imageStore[1], so the composite must be held here;
    // otherwise monitor 2 would be cut out of monitor 1's piece.
    compositeImage = imageStore[1];

    // Each monitor's piece is its own rectangle of the desktop's bounding box.
    const std::vector<QRect> monitors = monitorRects();
    offsetX = 0;
    // Tops are measured from the highest monitor: with offsetY -200, a monitor at y 0 is cut from
    // row 200 of the composite.
    offsetY = smallestTop(monitors);
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const QRect& monitor = monitors[i];
        const QRect area(monitor.x(), monitor.y() - offsetY, monitor.width(), monitor.height());
        if (i > 0) {
            debugLine(QStringLiteral("Slice - %1,%2 %3,%4(r) %5-%6")
                          .arg(monitor.width())
                          .arg(monitor.height())
                          .arg(area.x())
                          .arg(area.y())
                          .arg(offsetX)
                          .arg(offsetY));
        }
        auto piece = cutPiece(*compositeImage, area);
        overscalePiece(monitor.width(), monitor.height(), piece);
        // The list counts from 0 and monitors from 1, so entry 0 goes to slot 1.
        imageStore[i + 1] = piece;
    }
    compositeImage = nullptr;
    return true;
}

} // namespace slproc::Module1
