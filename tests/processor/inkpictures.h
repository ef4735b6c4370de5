#pragma once
// Helpers for the overlay tests: module state reset and looking for ink in a picture.

#include "platform/pictures/picture.h"
#include "tests/support/pictures.h"

#include <QColor>
#include <QRect>

namespace inktest {

using testsupport::filledPicture;

// The smallest rectangle holding every pixel of area that differs from the background.
inline QRect inkBounds(const fw::Picture& picture, const QRect& area, const QColor& background) {
    QRect bounds;
    const QRect inside = area & QRect(0, 0, picture.Width(), picture.Height());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (picture.Pixel(x, y) != background) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// How many pixels of area have exactly the colour.
inline int countColour(const fw::Picture& picture, const QRect& area, const QColor& colour) {
    int n = 0;
    const QRect inside = area & QRect(0, 0, picture.Width(), picture.Height());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            n += picture.Pixel(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

} // namespace inktest
