#pragma once
// The frame of an effects profile: solid bars along the picture's edges, or along the inner
// edges of its border band.

#include "shared/filters/bandeffects.h"

#include "platform/pictures/picture.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <vector>

namespace Filters {

struct FrameSides {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};

// One piece of the frame: a filled rectangle, or a one-pixel outline of the same extent.
struct FrameShape {
    QRect rect;
    bool outline = false;
    friend bool operator==(const FrameShape&, const FrameShape&) = default;
};

// The 1-pixel outlines (x + k - 1, y + k - 1, w - 2k + 2, h - 2k + 2) for k = 1 to size, so a
// frame size pixels thick inside the area; they stop where no inside is left.
std::vector<QRect> nestedOutlines(const QRect& area, int size);

// The frame thickness: the text's number; an empty text is 1 ("0" is no frame).
int frameThickness(const QString& sizeText);

// The frame of a width x height picture, in drawing order. Edge mode with all four sides gives
// nested outlines; otherwise one bar per side set (left, right, top, bottom). With a band
// (inset mode) the bars lie just inside it. Bars are cut to the picture, and pieces that are
// left with no width or height are left out.
std::vector<FrameShape> frameShapes(int width, int height, int thickness, FrameSides sides,
                                    const BandSizes* band);

// Draws frameShapes of the picture in the colour: outlines as one-pixel rectangles, bars filled.
void drawFrame(fw::Picture& picture, const QColor& colour, int thickness, FrameSides sides,
               const BandSizes* band);

} // namespace Filters
