#pragma once
// The mosaic tile choice of one monitor, on explicit state: the tiles are drawn at random from
// the pictures of the categories that serve the monitor (or of one alternative category) and
// written to process/Mozaic <n>.cfg, one tile per line (the first "{}" field of its picture
// entry), for the processing program. The grid rule is shared/formats/mosaicrule.h.

#include <QString>
#include <QStringList>
#include <functional>

namespace skyloom::selection {

struct MosaicContext {
    QString dataFolder;
    int monitor = 1;
    // Line (from 1) of this monitor's effects profile; "" when missing.
    std::function<QString(int)> profileLine;
    int monitorWidth = 0;
    int monitorHeight = 0;
    // Monitors change one at a time, and cycleTurn is the monitor whose turn it is.
    bool cycleSeparately = false;
    int cycleTurn = 1;
    int& remoteWallpaper;
    QStringList& categoryList;
    std::function<void(const QString&)> debugLine;
    std::function<void(const QString&)> notice;
};

// Profile lines the choice reads.
inline constexpr int kTilesAcrossLine = 99;
inline constexpr int kTilesDownLine = 100;
inline constexpr int kAlternateCategoryOnLine = 108;
inline constexpr int kAlternateCategoryLine = 109;

// Draws and writes the tiles. A monitor whose turn it is not keeps an existing tile list. Too
// few pictures for the grid, or a grid of more than formats::kMaxTiles tiles, gives the notice
// "Insufficient wallpapers available for mozaic" and keeps the previous file. Raises
// fw::IOException for a list that cannot be read.
void getRandomTile(MosaicContext& context);

} // namespace skyloom::selection
