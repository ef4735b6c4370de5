/*
 * Scales pictures to a monitor's box, either exactly (ImageStretch) or keeping their proportions
 * (ImageScale). Both work on the picture in that monitor's imageStore slot and put the result back
 * there. ImageScale first lets takeFitted settle the matter; otherwise fitSize works out the size
 * and scaledToFit makes the picture. With high quality on, the bilinear scaler is used, and
 * plainScale does the work otherwise.
 */
#include "processor/fitting.h"

#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/pictures/effects.h"
#include "platform/pictures/graphics.h"
#include "processor/decodescale.h"
#include "processor/module1.h"
#include "processor/picturelimits.h"

#include <algorithm>

namespace slproc {

namespace {

// Enlarging in either direction, or a source with a mask, takes the drawing route at the end. The
// size is not checked here, so callers must have passed it through requirePictureSize.
fw::PicturePtr plainScale(const fw::Picture& source, int width, int height) {
    // Shrunk whole, a picture is the image scaler's result drawn over the white of a fresh
    // one; an opaque result covers that white, so it is the picture itself, without a second
    // picture held beside it.
    if (!source.Mask() && width <= source.Width() && height <= source.Height()) {
        fw::PicturePtr scaled = fw::Picture::fromImage(
            source.image().scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        if (!scaled) {
            throw fw::OutOfMemoryException(QStringLiteral("picture too large"));
        }
        if (scaled->opaque()) {
            return scaled;
        }
        fw::PicturePtr result = std::make_shared<fw::Picture>(width, height);
        result->graphics().DrawPicture(*scaled, 0, 0);
        return result;
    }
    fw::PicturePtr result = std::make_shared<fw::Picture>(width, height);
    result->graphics().DrawPicture(source, 0, 0, width, height, 0, 0, source.Width(),
                                   source.Height());
    return result;
}

} // namespace

// Tries the full height first and falls back to the full width if that is too wide. In an 800 x
// 500 box, a 1000 x 1000 source gets factor 0.5 and becomes 500 x 500; a 1600 x 400 source would
// be 2000 wide, so it gets 800 / 1600 and becomes 800 x 200.
QSize fitSize(int width, int height, int sourceWidth, int sourceHeight) {
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) {
        return {};
    }
    const double sw = sourceWidth;
    const double sh = sourceHeight;
    // Proportions that agree to a tenth fill the box exactly, with slight distortion: for a 1920 x
    // 1080 box and a 1000 x 560 source, 17.8 and 17.9 both round to 18.
    if (fw::Round(double(width) / height * 10) == fw::Round(sw / sh * 10)) {
        return {width, height};
    }
    // A thin picture's short side would drop to nothing; it keeps one pixel.
    const auto side = [](double length) {
        return std::max(1, fw::truncToInt(length));
    };
    const double v = double(height) / sh;
    if (width >= sw * v) {
        return {side(sw * v), side(sh * v)};
    }
    const double t = double(width) / sw;
    return {side(sw * t), side(sh * t)};
}

// Unlike ImageStretch, this falls back to plainScale when the bilinear scaler gives nothing. The
// caller's pointer is left unchanged.
fw::PicturePtr scaledToFit(const fw::PicturePtr& source, QSize size, bool highQuality) {
    const fw::Picture& picture = fw::deref(source, "no picture to fit");
    fw::PicturePtr result;
    if (highQuality) {
        result = fw::ScaleEffect::BilinearScale(source, size.width(), size.height());
    }
    if (!result) {
        result = plainScale(picture, size.width(), size.height());
    }
    return result;
}

} // namespace slproc

namespace slproc::Module1 {

namespace {

// Returns a reference into imageStore, so assigning to it replaces the monitor's picture. Slot 0
// is refused.
fw::PicturePtr& slot(int monitor) {
    if (monitor < 1 || monitor >= kSlots) {
        throw fw::OutOfBoundsException(QStringLiteral("monitor out of range"));
    }
    return imageStore[static_cast<size_t>(monitor)];
}

} // namespace

void ImageStretch(int monitor, int width, int height) {
    fw::PicturePtr& picture = slot(monitor);
    const fw::Picture& source = fw::deref(picture, "no picture to stretch");
    requirePictureSize(width, height);
    fw::PicturePtr result = chkHighQuality ? fw::ScaleEffect::BilinearScale(picture, width, height)
                                           : plainScale(source, width, height);
    // Checked before the assignment, so the slot keeps its old picture if this throws.
    fw::deref(result, "picture cannot be stretched");
    picture = result;
}

void ImageScale(int width, int height, int monitor) {
    fw::PicturePtr& picture = slot(monitor);
    fw::deref(picture, "no picture to fit");
    if (takeFitted(picture, QSize(width, height), chkHighQuality)) {
        return;
    }
    const QSize own = ruleSize(picture);
    const QSize size = fitSize(width, height, own.width(), own.height());
    // The fitted size is checked, not the box, and before any scaling begins.
    requirePictureSize(size.width(), size.height());
    picture = scaledToFit(picture, size, chkHighQuality);
}

} // namespace slproc::Module1
