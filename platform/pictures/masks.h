#pragma once
// Between a picture's alpha and the framework's masks: black opaque, white transparent,
// greys in between.

#include "platform/pictures/picture.h"

#include <QImage>
#include <QRect>

namespace fw {

// The mask of a picture's alpha; nullptr when it cannot be made.
PicturePtr maskFromAlpha(const Picture& picture);
// An opaque copy of the picture carrying its alpha as a mask, the form in which the system
// draws pictures with transparency; nullptr when it cannot be made.
PicturePtr combinePictureWithMask(const Picture& picture);
// The picture's pixels in area (inside the picture) with its mask, if any, folded into their
// alpha. A mask of another size is first scaled to the picture's.
QImage maskedImage(const Picture& picture, const QRect& area);

} // namespace fw
