#pragma once
// Stretching and fitting a monitor's working picture imageStore(monitor) in place.

#include "platform/pictures/picture.h"

#include <QSize>

namespace slproc {

// The size a source of sourceWidth x sourceHeight is fitted to in a box of width x height:
// the box itself when both proportions agree at one decimal (rounded, halves up), else the
// source scaled by the height factor when that fits the width, else by the width factor;
// fractions dropped, but never below one pixel a side (1 x 32767 into 1920 x 1080 is 1 x 1080).
// An empty size for a non-positive box or source.
QSize fitSize(int width, int height, int sourceWidth, int sourceHeight);

// source scaled to size as ImageScale scales it: smoothly with highQuality, else plainly.
// Touches no shared state, so a worker may make it.
fw::PicturePtr scaledToFit(const fw::PicturePtr& source, QSize size, bool highQuality);

} // namespace slproc

namespace slproc::Module1 {

// imageStore(monitor) stretched to exactly width x height. Throws (the pass's error) for a
// missing picture or a size that cannot be made.
void ImageStretch(int monitor, int width, int height);
// imageStore(monitor) fitted into width x height by fitSize. Throws as ImageStretch. A
// picture a worker already fitted into that box (see takeFitted) is taken as it is.
void ImageScale(int width, int height, int monitor);

} // namespace slproc::Module1
