/*
 * Turns a frame's thickness, sides and optional border band into rectangles, then paints them on a
 * picture. The geometry is worked out apart from the drawing: drawFrame asks frameShapes for the
 * pieces and paints them in the order given. Coordinates are computed in 64 bits and narrowed to
 * int only once they are limited to the picture or area.
 */
#include "shared/filters/frameshapes.h"

#include "platform/core/conversions.h"
#include "platform/pictures/graphics.h"

#include <algorithm>

namespace Filters {

// Each step moves in one pixel and loses two from both extents. A 5 x 5 area with size 10 gives
// outlines of 5, 3 and 1 pixels, then stops because the next would be -1.
std::vector<QRect> nestedOutlines(const QRect& area, int size) {
    std::vector<QRect> outlines;
    const qint64 x = area.x(), y = area.y(), w = area.width(), h = area.height();
    for (qint64 k = 1; k <= size && w - 2 * k + 2 > 0 && h - 2 * k + 2 > 0; ++k) {
        outlines.emplace_back(int(x + k - 1), int(y + k - 1), int(w - 2 * k + 2),
                              int(h - 2 * k + 2));
    }
    return outlines;
}

// Zero or a negative number yields no shapes at all, since neither the outline loop nor a bar
// accepts it.
int frameThickness(const QString& sizeText) {
    return sizeText.isEmpty() ? 1 : fw::truncToInt(fw::Val(sizeText));
}

std::vector<FrameShape> frameShapes(int width, int height, int thickness, FrameSides sides,
                                    const BandSizes* band) {
    std::vector<FrameShape> shapes;
    // Bars are cut to the picture (drawing is clipped anyway), so huge sizes stay in range;
    // outlines always lie inside it.
    const auto bar = [&](qint64 x, qint64 y, qint64 w, qint64 h) {
        if (w <= 0 || h <= 0) {
            return;
        }
        // Clipping moves the start without shifting the end: a right bar 150 thick on a picture
        // 100 wide starts at -50 and becomes 0 to 100.
        const qint64 x0 = std::max<qint64>(x, 0), y0 = std::max<qint64>(y, 0);
        const qint64 x1 = std::min<qint64>(x + w, width), y1 = std::min<qint64>(y + h, height);
        if (x1 <= x0 || y1 <= y0) {
            return;
        }
        shapes.push_back({QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0)), false});
    };
    const qint64 W = width, H = height, s = thickness;
    if (!band) {
        if (sides.left && sides.top && sides.right && sides.bottom) {
            for (const QRect& r : nestedOutlines(QRect(0, 0, width, height), thickness)) {
                shapes.push_back({r, true});
            }
            return shapes;
        }
        if (sides.left) {
            bar(0, 0, s, H);
        }
        if (sides.right) {
            bar(W - s, 0, s, H);
        }
        if (sides.top) {
            bar(0, 0, W, s);
        }
        if (sides.bottom) {
            bar(0, H - s, W, s);
        }
        return shapes;
    }
    const qint64 L = band->left, R = band->right, T = band->top, B = band->bottom;
    if (sides.left) {
        bar(L, T, s, H - B - T);
    }
    if (sides.right) {
        // The bar ends where the right band begins: with W 200, R 10 and s 5 it covers columns 185
        // to 189.
        bar(W - s - R, T, s, H - B - T);
    }
    if (sides.top) {
        bar(L, T, W - R - L, s);
    }
    if (sides.bottom) {
        bar(L, H - s - B, W - R - L, s);
    }
    return shapes;
}

void drawFrame(fw::Picture& picture, const QColor& colour, int thickness, FrameSides sides,
               const BandSizes* band) {
    fw::Graphics& g = picture.graphics();
    g.ForeColor = colour;
    for (const FrameShape& shape :
         frameShapes(picture.Width(), picture.Height(), thickness, sides, band)) {
        const QRect& r = shape.rect;
        if (shape.outline) {
            g.DrawRect(r.x(), r.y(), r.width(), r.height());
        } else {
            g.FillRect(r.x(), r.y(), r.width(), r.height());
        }
    }
}

} // namespace Filters
