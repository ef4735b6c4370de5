#pragma once
// Small pictures for the filter tests.

#include "platform/pictures/picture.h"
#include "tests/support/pictures.h"

#include <QColor>

namespace filtertest {

// Every pixel a different colour, so mirrors, shifts and blurs show.
inline fw::PicturePtr gradient(int width, int height) {
    auto pic = fw::Picture::create(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pic->setPixel(x, y,
                          QColor((x * 37 + y * 11) % 256, (x * 5 + y * 23) % 256,
                                 (255 - x * 13 + y * 7) % 256));
        }
    }
    return pic;
}

using testsupport::filledPicture;

inline bool samePixels(const fw::PicturePtr& a, const fw::PicturePtr& b) {
    return a && b && a->image() == b->image();
}

} // namespace filtertest
