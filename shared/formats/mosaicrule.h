#pragma once
// The grid of a mosaic tile list, process/Mozaic <n>.cfg, as both programs see it. The main
// program writes the list; the processing program reads it and composes the mosaic.
//
// The rule: web pictures cap a mosaic at kWebTileLimit tiles. When the profile's grid (tiles
// across times tiles down) is larger than that and the cap applies, the grid becomes 6 across
// by 5 down on a monitor less high than wide, else 5 across by 6 down; a grid of exactly
// kWebTileLimit tiles is kept. So a list that holds a web picture (a line beginning "http://",
// letter case ignored) never has more than kWebTileLimit lines.
//
// - The writer applies the cap when a web picture took part in the change: one in this
//   mosaic's pool or one chosen earlier in the change for any monitor (mosaicGrid with the
//   change's flag).
// - The reader sees only the file. A capped list names a web picture or holds no more than
//   kWebTileLimit lines while the profile asks for more, and a list that was not capped holds
//   neither (it has the profile's count of lines, all local); listWasCapped tells them apart, and
//   mosaicGrid with its answer gives the writer's grid again.
//
// Header only, Qt Core only, so that both programs include it.

#include <QString>
#include <QStringList>

#include <algorithm>

namespace formats {

inline constexpr int kWebTileLimit = 30;
// Places in the writer's tile table: a larger grid is refused.
inline constexpr int kMaxTiles = 400;

struct Grid {
    long long across = 0;
    long long down = 0;
    long long count() const { return across * down; }
    friend bool operator==(const Grid&, const Grid&) = default;
};

// The grid of a mosaic: the profile's tiles across and down, capped for a list that holds a web
// picture. monitorWidth and monitorHeight are the monitor's size.
inline Grid mosaicGrid(long long across, long long down, bool holdsWebPicture, int monitorWidth,
                       int monitorHeight) {
    if (holdsWebPicture && across * down > kWebTileLimit) {
        return monitorHeight < monitorWidth ? Grid{6, 5} : Grid{5, 6};
    }
    return Grid{across, down};
}

// Whether a line of the list names a web picture.
inline bool isWebTile(const QString& line) {
    return line.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

// Whether any line of the list names a web picture (the reader's test).
inline bool holdsWebTile(const QStringList& lines) {
    return std::any_of(lines.begin(), lines.end(), isWebTile);
}

// The reader's test: whether the writer capped a list of lineCount lines (see above).
inline bool listWasCapped(bool holdsWebTile, qsizetype lineCount) {
    return holdsWebTile || lineCount <= kWebTileLimit;
}
inline bool listWasCapped(const QStringList& lines) {
    return listWasCapped(holdsWebTile(lines), lines.size());
}

// The file name of monitor n's list, inside the data folder's "process" folder.
inline QString mosaicFileName(int monitor) {
    return QStringLiteral("Mozaic ") + QString::number(monitor) + QStringLiteral(".cfg");
}

} // namespace formats
