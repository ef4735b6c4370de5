// Spreading one picture over monitors side by side.

#include "platform/core/exceptions.h"
#include "platform/pictures/graphics.h"
#include "platform/ui/messagebox.h"
#include "processor/composition.h"
#include "processor/decodescale.h"
#include "processor/module1.h"
#include "processor/overlays.h"
#include "processor/spangeometry.h"
#include "processor/spanningsteps.h"
#include "shared/filters/fitgeometry.h"

namespace slproc::Module1 {

using Filters::placementOnFullSize;

bool multiPaperCut(int /*width*/) {
    loadMultiProfile();
    const SpanBox box =
        horizontalSpanBox(desktopFullWidth, desktopFullheight, chkResizeTaskbar, TaskBarHeight,
                          chkResizeMax, spnResizeMaxWidth, spnResizeMaxHeight);
    desktopFullheight = box.fullHeight;
    const int fullWidth = desktopFullWidth;
    const int fullHeight = desktopFullheight;

    const auto cannotCreate = [] {
        compositeImage = nullptr;
        fw::MsgBox(QStringLiteral("Could not create wallpaper image, insufficient memory?"));
        return false;
    };
    if (fullWidth <= 0 || fullHeight <= 0) {
        return cannotCreate();
    }

    // The picture was opened for the profile as read then; what this one draws must be there.
    if (const fw::PicturePtr& picture = imageStore[1]) {
        requireRows(imageStore[1], decodeRows(loadedProfileFit(), FitLayout::SpanSideBySide,
                                              QSize(box.width, box.height), ruleSize(picture),
                                              QSize(picture->Width(), picture->Height())));
    }

    const QRect full(0, 0, fullWidth, fullHeight);
    paintSpanBackground(fullWidth, fullHeight, full, full);
    resizeSpanPicture(box.width, box.height, true, false);
    if (chkImageProcess) {
        processImage(1);
    }
    const fw::Picture& picture = fw::deref(imageStore[1]);
    mergeOnBackground(
        placementOnFullSize(cboPosition, fullWidth, fullHeight, picture.Width(), picture.Height()));

    // The composed picture already spans the desktop's bounding box, so it lies at its origin.
    // The composite is made only now, so that it is not held beside the picture's scaling;
    // over black, an opaque composed picture of its size is the composite itself.
    const fw::Picture& composed = fw::deref(imageStore[1]);
    if (composed.Width() == fullWidth && composed.Height() == fullHeight && opaqueWhole(composed)) {
        compositeImage = imageStore[1];
    } else {
        compositeImage = fw::Picture::create(fullWidth, fullHeight);
        if (!compositeImage) {
            return cannotCreate();
        }
        compositeImage->graphics().ForeColor = QColor(0, 0, 0);
        compositeImage->graphics().FillRect(0, 0, fullWidth, fullHeight);
        compositeImage->graphics().DrawPicture(composed, 0, 0);
    }

    // Each monitor gets the columns under it, at the composite's full height.
    const std::vector<QRect> monitors = monitorRects();
    const int compositeHeight = compositeImage->Height();
    for (const int m : monitorsByLeftEdge(monitors)) {
        const QRect& monitor = monitors[std::size_t(m - 1)];
        const QRect area = horizontalPiece(monitor, compositeHeight);
        // The composite is opaque and has no mask, so a lone monitor's piece that is all of
        // it is the composite itself; with more monitors each piece stays its own picture.
        auto piece = monitors.size() == 1 && area == compositeImage->image().rect()
                         ? compositeImage
                         : cutPiece(*compositeImage, area);
        overscalePiece(monitor.width(), monitor.height(), piece);
        imageStore[std::size_t(m)] = piece;
    }
    compositeImage = nullptr;
    return true;
}

} // namespace slproc::Module1
