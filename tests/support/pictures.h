#pragma once
// Small pictures the tests draw for themselves.

#include "platform/pictures/picture.h"

#include <QColor>

namespace testsupport {

// A picture of one colour.
inline fw::PicturePtr filledPicture(int width, int height, const QColor& colour) {
    auto picture = fw::Picture::create(width, height);
    picture->image().fill(colour);
    return picture;
}

} // namespace testsupport
