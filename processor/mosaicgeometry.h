#pragma once
// The arithmetic of the mosaic tile picture, apart from any picture: the grid read from the
// profile and the tile list, the cell size, the canvas and the central rectangle.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace slproc {

// The effects editor's largest count of tiles across or down.
inline constexpr int kMaxMosaicTiles = 20;

struct MosaicGrid {
    int columns = 0;
    int rows = 0;
};

// The grid of a tile list by the rule its writer follows (shared/formats/mosaicrule.h):
// the profile's counts, read as numbers, capped when the list names a web picture or holds no
// more than formats::kWebTileLimit lines (the writer's sign that web pictures took part in the
// change). The counts are then held to 1 .. kMaxMosaicTiles.
MosaicGrid mosaicGrid(const QString& tilesAcross, const QString& tilesDown, bool listIsRemote,
                      int listLines, int monitorWidth, int monitorHeight);

struct MosaicLayout {
    MosaicGrid grid;
    bool borders = false;
    int tileWidth = 0;
    int tileHeight = 0;
    // With borders the lines along the right and bottom edges are included.
    QSize canvas;
    // The monitor's own picture over the inner cells; only for grids of at least 3 x 3.
    bool central = false;
    QRect centre;

    // The top-left corner of the cell in row and column (both from 0).
    QPoint cellOrigin(int row, int column) const;
    // Whether the cell gets a tile: every cell, or only the outer ring with the central picture.
    bool cellDrawn(int row, int column) const;
};

// The layout of a grid on a monitor. With borders, W + 2 by H + 2 pixels of the monitor are
// set aside for 1-pixel lines and the cells follow at a pitch of the tile size plus 1 from
// (1, 1). A cell is at least 1 x 1 pixel.
MosaicLayout mosaicLayout(MosaicGrid grid, int monitorWidth, int monitorHeight, bool borders,
                          bool centralPicture);

} // namespace slproc
