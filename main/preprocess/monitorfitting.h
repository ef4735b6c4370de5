#pragma once
// The fitting of a monitor's working picture, Module1::imageStore(monitor), during
// pre-processing: fitted, stretched, or enlarged to cover the target and cut at an anchor.

#include <QString>

namespace skyloom::Module1 {

// Each raises fw::OutOfBoundsException for a monitor outside 0 to 10 and
// fw::NilObjectException when the slot holds no picture, which then stays as it was.

// ImageScalePassed on the monitor's working picture.
void ImageScale(int width, int height, int monitor);
// ImageStretch1Passed on the monitor's working picture (the monitor comes first).
void ImageStretch(int monitor, int width, int height);
// The picture grown, never reduced, until it covers width x height (coveringSize), then drawn
// with plain scaling at the covering size rounded into a new width x height picture, placed by
// the position name against that target; any other name, "Absolute" included, places it at
// (0, 0). A target or picture without area leaves the picture as it was.
void ImageOverscale(int width, int height, int monitor, const QString& position);

} // namespace skyloom::Module1
