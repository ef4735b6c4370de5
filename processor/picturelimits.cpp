/*
 * Applies one size rule to plain numbers, to picture files and, as an exception, to callers that
 * must stop.
 */
#include "processor/picturelimits.h"

#include "platform/core/exceptions.h"
#include "platform/pictures/codecs.h"
#include "platform/pictures/effects.h"

namespace slproc {

static_assert(kMaxPictureSide == fw::ScaleEffect::kMaxSide, "the scaler must take every side");

bool pictureSizeAllowed(long long width, long long height) {
    // The sides are tested before the area, so the product stays near 2^30 at most and cannot
    // overflow. 16384 x 8192 is exactly 2^27 and passes.
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

bool pictureFileAllowed(const QString& path) {
    const QSize size = fw::pictureSize(fw::Path::fromCarried(path));
    return size.isEmpty() || pictureSizeAllowed(size.width(), size.height());
}

} // namespace slproc

namespace slproc::Module1 {

void requirePictureSize(long long width, long long height) {
    if (!pictureSizeAllowed(width, height)) {
        throw fw::OutOfBoundsException(QStringLiteral("picture size out of range"));
    }
}

} // namespace slproc::Module1
