#include "processor/frame.h"

#include "processor/overlays.h"
#include "processor/overlaystate.h"

#include "platform/conversions.h"
#include "platform/graphics.h"

#include <algorithm>

namespace slproc {

int frameThickness(const QString& sizeText) {
    return sizeText.isEmpty() ? 1 : fw::truncToInt(fw::Val(sizeText));
}

std::vector<FrameShape> frameShapes(int width, int height, int thickness, FrameSides sides,
                                    const BandSizes* band) {
    std::vector<FrameShape> shapes;
    // Bars are cut to the picture (drawing is clipped anyway), so huge sizes stay in range;
    // outlines always lie inside it.
    const auto add = [&](qint64 x, qint64 y, qint64 w, qint64 h, bool outline) {
        if (w <= 0 || h <= 0) {
            return;
        }
        const qint64 x0 = std::max<qint64>(x, 0), y0 = std::max<qint64>(y, 0);
        const qint64 x1 = std::min<qint64>(x + w, width), y1 = std::min<qint64>(y + h, height);
        if (x1 <= x0 || y1 <= y0) {
            return;
        }
        shapes.push_back({QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0)), outline});
    };
    const qint64 W = width, H = height, s = thickness;
    if (!band) {
        if (sides.left && sides.top && sides.right && sides.bottom) {
            // Nested outlines, ending where they would have no inside left.
            for (qint64 i = 1; i <= s && W - 2 * i + 2 > 0 && H - 2 * i + 2 > 0; ++i) {
                add(i - 1, i - 1, W - 2 * i + 2, H - 2 * i + 2, true);
            }
            return shapes;
        }
        if (sides.left) {
            add(0, 0, s, H, false);
        }
        if (sides.right) {
            add(W - s, 0, s, H, false);
        }
        if (sides.top) {
            add(0, 0, W, s, false);
        }
        if (sides.bottom) {
            add(0, H - s, W, s, false);
        }
        return shapes;
    }
    const qint64 L = band->left, R = band->right, T = band->top, B = band->bottom;
    if (sides.left) {
        add(L, T, s, H - B - T, false);
    }
    if (sides.right) {
        add(W - s - R, T, s, H - B - T, false);
    }
    if (sides.top) {
        add(L, T, W - R - L, s, false);
    }
    if (sides.bottom) {
        add(L, H - s - B, W - R - L, s, false);
    }
    return shapes;
}

} // namespace slproc

namespace slproc::Module1 {

void drawBorder(int monitor, const QColor& colour) {
    fw::Picture& picture = *monitorPicture(monitor);
    fw::Graphics& g = picture.graphics();
    g.ForeColor = colour;
    const FrameSides sides{chkBorderLeftRight, chkBorderTopBottom, chkBorderRight, chkBorderBottom};
    const bool inset = chkImageBorderRepos && chkImageBorder;
    const BandSizes band = profileBandSizes();
    for (const FrameShape& shape :
         frameShapes(picture.Width(), picture.Height(), frameThickness(spnBorderSize), sides,
                     inset ? &band : nullptr)) {
        const QRect& r = shape.rect;
        if (shape.outline) {
            g.DrawRect(r.x(), r.y(), r.width(), r.height());
        } else {
            g.FillRect(r.x(), r.y(), r.width(), r.height());
        }
    }
}

} // namespace slproc::Module1
