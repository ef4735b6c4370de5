// Fitting a picture to a box, and tiling a monitor's picture over one.

#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/pictures/effects.h"
#include "platform/pictures/graphics.h"
#include "processor/composition.h"
#include "processor/decodescale.h"
#include "processor/module1.h"
#include "processor/monitorslot.h"
#include "processor/picturelimits.h"
#include "shared/filters/fitgeometry.h"

#include <algorithm>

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

// Shrinks a picture that nothing else holds to width x height at once, as drawing it shrunk
// would, and lets the large one go before the caller makes its canvas: the two are then not
// held together. False (the picture as it was) for a picture held elsewhere, with a mask,
// or not shrunk in both directions; drawing it scaled then does the same.
bool shrunkFirst(fw::PicturePtr& picture, int width, int height) {
    const fw::Picture& source = *picture;
    if (picture.use_count() != 1 || source.Mask() || width <= 0 || height <= 0 ||
        width > source.Width() || height > source.Height() ||
        (width == source.Width() && height == source.Height())) {
        return false;
    }
    fw::PicturePtr shrunk = fw::Picture::fromImage(
        source.image().scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    if (!shrunk) {
        return false;
    }
    picture = std::move(shrunk);
    return true;
}

// The picture drawn at (x, y) at width x height, from the whole of it, onto canvas.
void drawWhole(fw::Picture& canvas, const fw::Picture& picture, int x, int y, int width,
               int height) {
    canvas.graphics().DrawPicture(picture, x, y, width, height, 0, 0, picture.Width(),
                                  picture.Height());
}

// The picture scaled to exactly width x height: the better scaling with high quality on,
// plain scaled drawing otherwise or when that gives nothing.
void scaleTo(fw::PicturePtr& picture, int width, int height) {
    if (chkHighQuality) {
        if (auto scaled = fw::ScaleEffect::BilinearScale(picture, width, height)) {
            picture = std::move(scaled);
            return;
        }
    }
    requirePictureSize(width, height);
    // Drawn one to one onto a new picture, an opaque shrunk picture is itself.
    if (shrunkFirst(picture, width, height) && picture->opaque()) {
        return;
    }
    auto result = newPicture(width, height);
    drawWhole(*result, *picture, 0, 0, width, height);
    picture = std::move(result);
}

// Shrinks only the band of rows of a picture shrunk to width x height that lands on a
// canvas canvasHeight high when drawn at at.y() (coverBand), and moves `at` to the band's
// first row. False (nothing changed) when the band would be the whole height.
bool shrunkBand(fw::PicturePtr& picture, int width, int height, QPoint& at, int canvasHeight) {
    const fw::Picture& source = *picture;
    if (source.Mask()) {
        return false;
    }
    const std::optional<Filters::CoverBand> band = Filters::coverBand(
        QSize(source.Width(), source.Height()), QSize(width, height), at.y(), canvasHeight);
    if (!band) {
        return false;
    }
    const QImage& image = source.image();
    const QImage rows(image.constScanLine(band->sourceFirst), image.width(), band->sourceRows,
                      image.bytesPerLine(), image.format());
    fw::PicturePtr shrunk = fw::Picture::fromImage(
        rows.scaled(width, band->rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    if (!shrunk) {
        return false;
    }
    picture = std::move(shrunk);
    at.setY(at.y() + band->first);
    return true;
}

// The picture drawn at (x, y) with the covering size, rounded, onto a new canvas.
void drawCovering(fw::PicturePtr& picture, int canvasWidth, int canvasHeight, QPoint at,
                  CoverSize cover) {
    const int width = fw::roundToInt(cover.width);
    int height = fw::roundToInt(cover.height);
    requirePictureSize(canvasWidth, canvasHeight);
    if (shrunkBand(picture, width, height, at, canvasHeight)) {
        height = picture->Height();
    } else {
        shrunkFirst(picture, width, height);
    }
    // A picture at its drawn size that covers the canvas leaves only its own pixels there:
    // whole rows of it are taken as they lie, other areas copied.
    if (picture->Width() == width && picture->Height() == height) {
        const QRect area(-at.x(), -at.y(), canvasWidth, canvasHeight);
        if (area.x() == 0 && area.width() == width && !picture->Mask() &&
            picture->image().rect().contains(area) && picture->opaque()) {
            picture = fw::Picture::rowsOf(std::move(picture), area.y(), area.height());
            return;
        }
        if (auto part = opaquePart(*picture, area)) {
            picture = std::move(part);
            return;
        }
    }
    // An opaque picture drawn over all of the canvas leaves nothing of its white to clear.
    const bool coversCanvas =
        !picture->Mask() && picture->opaque() &&
        QRect(at, QSize(width, height)).contains(QRect(0, 0, canvasWidth, canvasHeight));
    fw::PicturePtr result =
        coversCanvas ? fw::Picture::uncleared(canvasWidth, canvasHeight) : nullptr;
    if (!result) {
        result = newPicture(canvasWidth, canvasHeight);
    }
    drawWhole(*result, *picture, at.x(), at.y(), width, height);
    picture = std::move(result);
}

} // namespace

fw::PicturePtr opaquePart(const fw::Picture& picture, QRect area) {
    if (area.isEmpty() || picture.Mask() || !picture.image().rect().contains(area)) {
        return nullptr;
    }
    fw::PicturePtr part = picture.part(area);
    // Found opaque here, it is known so to the steps that ask again.
    return part && part->opaque() ? part : nullptr;
}

bool opaqueWhole(const fw::Picture& picture) {
    return !picture.Mask() && picture.opaque();
}

// Every routine leaves the picture as it was for a box without area: there is nothing
// sensible to fit it to, and the ratios would divide by zero.

void ImageScalePassed(int width, int height, fw::PicturePtr& picture) {
    fw::deref(picture);
    const QSize own = ruleSize(picture);
    const QSize size = fittedSize(width, height, own.width(), own.height());
    if (size.isEmpty()) {
        return;
    }
    scaleTo(picture, size.width(), size.height());
}

void ImageStretch1Passed(int width, int height, fw::PicturePtr& picture) {
    const fw::Picture& source = fw::deref(picture);
    if (!hasArea(width, height) || !hasArea(source.Width(), source.Height())) {
        return;
    }
    scaleTo(picture, width, height);
}

void ImageOverscalePassed(int width, int height, fw::PicturePtr& picture) {
    fw::deref(picture);
    const QSize own = ruleSize(picture);
    const CoverSize cover = coveringSize(width, height, own.width(), own.height());
    if (cover.width <= 0) {
        return;
    }
    const QPoint at(centredOffset(width, cover.width), centredOffset(height, cover.height));
    drawCovering(picture, width, height, at, cover);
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
    drawCovering(picture, pw, ph, at, cover);
}

void imageProportionalFill(int width, int height, fw::PicturePtr& picture) {
    fw::deref(picture);
    const QSize own = ruleSize(picture);
    const CoverSize cover = coveringSize(width, height, own.width(), own.height());
    if (cover.width <= 0) {
        return;
    }
    const QPoint at = proportionalFillPosition(cboPosition, width, height, cover);
    drawCovering(picture, width, height, at, cover);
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
