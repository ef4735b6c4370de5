#pragma once
// The arithmetic of fitting a picture to a box, apart from any picture: sizes, the covering
// size and drawing positions. Every function takes values and returns values.

#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

namespace Filters {

// Whether box and picture have the same proportions at one decimal: round(10 W / H) equals
// round(10 pw / ph), each ratio divided out in doubles first. So 1.76 and 1.84 match.
bool aspectMatchesAtOneDecimal(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight);

// The size a picture is fitted inside a box at, keeping its proportions: the box itself when
// the proportions match at one decimal; else the height factor when the width then fits, else
// the width factor, each product truncated on its own (so a side can come out one pixel
// short: 200 x 281 into 1000 x 600 gives 427 x 599), but never below one pixel. An empty size
// for a box or picture without area.
QSize fittedSize(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight);

// The smallest size with the picture's proportions that covers the box, found by stepping
// one pixel of width at a time: the width becomes the box width, then grows further while
// the height is still short of the box height. The height carries the rounding of the
// repeated additions. Zero for a box or picture without area.
struct CoverSize {
    double width = 0;
    double height = 0;
};
// With mayReduce false a picture wider than the box keeps its width (only the height steps
// further), so a picture that already covers the box keeps its own size.
CoverSize coveringSize(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight,
                       bool mayReduce = true);

// The rows of a picture of size source that a smooth shrink to size needs, when the shrunk
// picture is drawn at atY on a canvas canvasHeight high: the band of whole units of the exact
// ratio (p source rows give q rows) that covers every canvas row it lands on, so the scaler
// works at the same ratio as over the whole picture. None when the band would be the whole
// height, when nothing lands, or when size is not a shrink in both directions.
struct CoverBand {
    int sourceFirst = 0; // the band's first source row
    int sourceRows = 0;
    int first = 0; // where the band's first row lies in the shrunk picture
    int rows = 0;  // the band's height once shrunk
};
std::optional<CoverBand> coverBand(QSize source, QSize size, int atY, int canvasHeight);

// The source rows [first, last) that a smooth shrink of the whole of source to size reads for
// the shrunk rows that land on the canvas, with the rows its filter reaches past them: rows
// outside may hold anything without changing what lands. For a ratio with no small whole
// units, where coverBand finds no band. None under coverBand's other conditions.
struct SourceRows {
    int first = 0;
    int last = 0;
};
std::optional<SourceRows> coverRows(QSize source, QSize size, int atY, int canvasHeight);
// The same for the columns [first, last) that land on a canvas canvasWidth wide drawn at atX.
std::optional<SourceRows> coverColumns(QSize source, QSize size, int atX, int canvasWidth);

// The top-left corner that centres an extent of size within length: trunc(length / 2 - size / 2).
int centredOffset(double length, double size);

// Where a covering picture of size cover goes on a box by one of the nine position names
// (compared ignoring case), measured from the box; none for any other name, "Absolute"
// included.
std::optional<QPoint> anchoredPosition(const QString& position, int boxWidth, int boxHeight,
                                       CoverSize cover);

// Where a position name (compared ignoring case) puts a picture along each axis.
enum class Along { Start, Centre, End };
struct Anchor {
    Along horizontal;
    Along vertical;
};
// The nine names of the editor's position list ("Top-Left" .. "Bottom-Right"); none for any
// other name, "Absolute" included.
std::optional<Anchor> parsePosition(const QString& position);
// The coordinate an anchor picks of start, centre and end.
inline int along(Along where, int start, int centre, int end) {
    return where == Along::Start ? start : where == Along::Centre ? centre : end;
}
// anchoredPosition, and for any other name the cover centred on the box. "Bottom-left" matches the
// editor's "Bottom-Left" as any case does.
QPoint proportionalFillPosition(const QString& position, int boxWidth, int boxHeight,
                                CoverSize cover);

// Where a picture of pictureWidth x pictureHeight goes on a full-size picture by a position
// name (compared ignoring case); any other name, "Absolute" included, is (0, 0).
QPoint placementOnFullSize(const QString& position, int fullWidth, int fullHeight, int pictureWidth,
                           int pictureHeight);

// Columns and rows of copies that tile a box: 1 where the picture is at least the box's
// extent, else trunc(box / picture + 1), which can leave one clipped extra column or row.
// Zero for a picture or box without area.
QSize tileCounts(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight);

} // namespace Filters
