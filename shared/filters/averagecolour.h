#pragma once
// Colours sampled from a picture and the vertical gradient between two of them: the
// automatic backgrounds, shared by both programs.

#include "platform/pictures/picture.h"

#include <QColor>
#include <vector>

namespace Filters {

// The mean colour of the points (1 + 20i, 20j) inside the picture (alpha ignored); black
// for an empty picture.
QColor averageColour(const fw::Picture& picture);
// The mean colour of a band near the top: rows 1 to 5, columns 1, 11, 21, ... up to
// width - 2. Points outside the picture are skipped; black when none is left.
QColor topAverageColour(const fw::Picture& picture);
// The same near the bottom: rows height - 8 to height - 4, columns 2, 12, 22, ... up to
// width - 2.
QColor bottomAverageColour(const fw::Picture& picture);

// The rows, ascending, that averageColour (average) and the two band samplers (bands) read
// of a picture height rows high; a picture made only in them gives the same colours.
std::vector<int> sampledRows(int height, bool average, bool bands);

// Fills the whole picture with rows going from top to bottom in equal steps per row (the
// steps carried as doubles, each row's colour truncated): row 0 is top, the last row within
// one step of bottom.
void drawVerticalGradient(fw::Picture& target, const QColor& top, const QColor& bottom);

} // namespace Filters
