// Fitting a picture to a box, and tiling a monitor's picture over one.

#include "platform/conversions.h"
#include "platform/effects.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"
#include "processor/composition.h"
#include "processor/decodescale.h"
#include "processor/filters/fitgeometry.h"
#include "processor/module1.h"
#include "processor/monitorslot.h"
#include "processor/picturelimits.h"

namespace slproc::Module1 {

using Filters::centredOffset;
using Filters::coveringSize;
using Filters::CoverSize;
using Filters::fittedSize;
using Filters::proportionalFillPosition;
using Filters::tileCounts;

namespace {

bool hasArea(int width, int height) {
    return width > 0 && height > 0;
}

// A new picture of the size, or the pass's error for a size beyond its limits.
fw::PicturePtr newPicture(int width, int height) {
    requirePictureSize(width, height);
    return std::make_shared<fw::Picture>(width, height);
}

// The picture scaled to exactly width x height: the better scaling with high quality on,
// plain scaled drawing otherwise or when that gives nothing.
fw::PicturePtr scaledTo(const fw::PicturePtr& picture, int width, int height) {
    if (chkHighQuality) {
        if (auto scaled = fw::ScaleEffect::BilinearScale(picture, width, height)) {
            return scaled;
        }
    }
    auto result = newPicture(width, height);
    result->graphics().DrawPicture(*picture, 0, 0, width, height, 0, 0, picture->Width(),
                                   picture->Height());
    return result;
}

// The picture drawn at (x, y) with the covering size, rounded, onto a new canvas.
fw::PicturePtr drawnCovering(const fw::Picture& picture, int canvasWidth, int canvasHeight,
                             QPoint at, CoverSize cover) {
    auto result = newPicture(canvasWidth, canvasHeight);
    result->graphics().DrawPicture(picture, at.x(), at.y(), fw::roundToInt(cover.width),
                                   fw::roundToInt(cover.height), 0, 0, picture.Width(),
                                   picture.Height());
    return result;
}

} // namespace

// Every routine leaves the picture as it was for a box without area: there is nothing
// sensible to fit it to, and the ratios would divide by zero.

void ImageScalePassed(int width, int height, fw::PicturePtr& picture) {
    fw::deref(picture);
    const QSize own = ruleSize(picture);
    const QSize size = fittedSize(width, height, own.width(), own.height());
    if (size.isEmpty()) {
        return;
    }
    picture = scaledTo(picture, size.width(), size.height());
}

void ImageStretch1Passed(int width, int height, fw::PicturePtr& picture) {
    const fw::Picture& source = fw::deref(picture);
    if (!hasArea(width, height) || !hasArea(source.Width(), source.Height())) {
        return;
    }
    picture = scaledTo(picture, width, height);
}

void ImageOverscalePassed(int width, int height, fw::PicturePtr& picture) {
    const fw::Picture& source = fw::deref(picture);
    const QSize own = ruleSize(picture);
    const CoverSize cover = coveringSize(width, height, own.width(), own.height());
    if (cover.width <= 0) {
        return;
    }
    const QPoint at(centredOffset(width, cover.width), centredOffset(height, cover.height));
    picture = drawnCovering(source, width, height, at, cover);
}

void ImageOverscaleMulti(int width, int height, fw::PicturePtr& picture) {
    const fw::Picture& source = fw::deref(picture);
    const int pw = source.Width();
    const int ph = source.Height();
    const CoverSize cover = coveringSize(width, height, pw, ph);
    if (cover.width <= 0) {
        return;
    }
    const QPoint at(centredOffset(pw, cover.width), centredOffset(ph, cover.height));
    picture = drawnCovering(source, pw, ph, at, cover);
}

void imageProportionalFill(int width, int height, fw::PicturePtr& picture) {
    const fw::Picture& source = fw::deref(picture);
    const QSize own = ruleSize(picture);
    const CoverSize cover = coveringSize(width, height, own.width(), own.height());
    if (cover.width <= 0) {
        return;
    }
    const QPoint at = proportionalFillPosition(cboPosition, width, height, cover);
    picture = drawnCovering(source, width, height, at, cover);
}

void tileImage(int monitor, int width, int height) {
    fw::PicturePtr& entry = monitorSlot(imageStore, monitor);
    const fw::Picture& source = fw::deref(entry);
    const int pw = source.Width();
    const int ph = source.Height();
    const QSize counts = tileCounts(pw, ph, width, height);
    if (counts.isEmpty()) {
        return;
    }
    auto result = newPicture(width, height);
    fw::Graphics& g = result->graphics();
    for (int row = 0; row < counts.height(); ++row) {
        for (int column = 0; column < counts.width(); ++column) {
            g.DrawPicture(source, column * pw, row * ph);
        }
    }
    entry = result;
}

} // namespace slproc::Module1
