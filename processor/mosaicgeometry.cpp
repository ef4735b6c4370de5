/*
 * Works out a mosaic's measurements in whole pixels. mosaicGrid turns the settings into a grid,
 * mosaicLayout sizes tiles, canvas and central rectangle from it, and the layout then answers
 * where a cell lies and whether it is drawn.
 */
#include "processor/mosaicgeometry.h"

#include "platform/core/conversions.h"
#include "shared/formats/mosaicrule.h"

#include <algorithm>

namespace slproc {

namespace {

// At least 1, so mosaicLayout can divide by it.
int editorRange(long long count) {
    return int(std::clamp<long long>(count, 1, kMaxMosaicTiles));
}

} // namespace

MosaicGrid mosaicGrid(const QString& tilesAcross, const QString& tilesDown, bool listIsRemote,
                      int listLines, int monitorWidth, int monitorHeight) {
    const formats::Grid grid = formats::mosaicGrid(
        fw::truncToInt(fw::Val(tilesAcross)), fw::truncToInt(fw::Val(tilesDown)),
        formats::listWasCapped(listIsRemote, listLines), monitorWidth, monitorHeight);
    return {editorRange(grid.across), editorRange(grid.down)};
}

QPoint MosaicLayout::cellOrigin(int row, int column) const {
    const int start = borders ? 1 : 0;
    const int gap = borders ? 1 : 0;
    return {start + column * (tileWidth + gap), start + row * (tileHeight + gap)};
}

bool MosaicLayout::cellDrawn(int row, int column) const {
    // With a central picture only the outer ring of cells is drawn.
    return !central || row == 0 || row == grid.rows - 1 || column == 0 ||
           column == grid.columns - 1;
}

MosaicLayout mosaicLayout(MosaicGrid grid, int monitorWidth, int monitorHeight, bool borders,
                          bool centralPicture) {
    MosaicLayout layout;
    layout.grid = grid;
    layout.borders = borders;
    const int w = grid.columns;
    const int h = grid.rows;
    const int lineWidth = borders ? w + 2 : 0;
    const int lineHeight = borders ? h + 2 : 0;
    // Four bordered columns on 1920 pixels give (1920 - 6) / 4 = 478.5, so 478; the canvas is then
    // 1917 wide. The minimum of 1 covers monitors smaller than their grid.
    layout.tileWidth = std::max(1, fw::truncToInt(double(monitorWidth - lineWidth) / w));
    layout.tileHeight = std::max(1, fw::truncToInt(double(monitorHeight - lineHeight) / h));
    const int tw = layout.tileWidth;
    const int th = layout.tileHeight;
    layout.canvas = borders ? QSize(w * tw + w + 1, h * th + h + 1) : QSize(w * tw, h * th);
    layout.central = centralPicture && w >= 3 && h >= 3;
    if (layout.central) {
        // Starts where cell 1,1 would: with four columns of 478-pixel tiles, at 480 and 957 wide,
        // leaving one line before column 3 at 1438.
        layout.centre = borders ? QRect(tw + 2, th + 2, (w - 2) * tw + w - 3, (h - 2) * th + h - 3)
                                : QRect(tw, th, (w - 2) * tw, (h - 2) * th);
    }
    return layout;
}

} // namespace slproc
