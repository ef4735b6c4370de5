#pragma once
// How small a monitor's picture may be decoded: the pass knows the monitor, the profile and
// the picture's header before it opens the picture, so a JPEG need not be decoded at more
// than the size the pass draws it at.

#include "platform/pictures/picture.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace slproc {

// What of an effects profile decides the size the picture is drawn at.
struct ProfileFit {
    bool resizeNone = false;
    bool resizeStretch = false;
    bool resizeAspect = false;
    bool resizeLarger = false;
    bool resizeAspectFill = false;
    bool tileImage = false;
    bool ignoreResize = false;
    int ignoreResizeWidth = 0;
    bool resizeMax = false;
    int resizeMaxWidth = 0;
    int resizeMaxHeight = 0;
    bool resizeTaskbar = false;
    int taskBarSize = -1; // -1: the profile leaves it to the pass
    bool backgroundImage = false;
    bool altBackground = false;
    bool mosaic = false;
    bool resizeSmall = false;
    int resizeSmallX = 0;
    int resizeSmallY = 0;
    bool backgroundAuto = false;
    bool backgroundGradient = false;
    bool imageProcess = false;
    bool imageBorder = false;
    bool drawBorder = false;
    QString position;
};

// The fitting lines of a profile's 126 lines (lines[0] is line 1).
ProfileFit profileFit(const QStringList& lines);

// How the picture is laid out: in a monitor's own chain, spread side by side over the
// desktop, or spread over the grid.
enum class FitLayout { Monitor, SpanSideBySide, SpanGrid };

// The box a decoded picture of pictureSize must still cover so that nothing the pass draws
// from it is enlarged: the fitted or stretched size for the profile's resizing, grown to the
// desktop for a background made from the picture. An empty size where the pass draws the
// picture at its natural size, crops or tiles it, enlarges it, or lays it out in ways this
// rule does not follow: the picture is then decoded in full. box is the monitor (or, when
// spread, the whole desktop).
QSize decodeTarget(const ProfileFit& fit, FitLayout layout, QSize box, QSize pictureSize);

// The box the chain's first fit (ImageScale) puts a monitor's own picture of pictureSize
// into, when nothing the chain does before reads the picture or changes that box; nullopt
// otherwise. monitorBox is the monitor's size.
std::optional<QSize> firstFitBox(const ProfileFit& fit, QSize monitorBox, QSize pictureSize);

// The codec's scale for that target, in eighths: 8 (full) down to 1.
int decodeScale(const ProfileFit& fit, FitLayout layout, QSize box, QSize pictureSize);

// Rows [first, last) of a decoded picture, and of them columns [firstColumn, lastColumn);
// every column when lastColumn is 0. With fewer than all rows or columns, the rows in
// wholeRows (ascending) as well, across every column.
struct DecodeRows {
    DecodeRows() = default;
    DecodeRows(int firstRow, int lastRow, int fromColumn = 0, int toColumn = 0,
               std::vector<int> alsoRows = {})
        : first(firstRow), last(lastRow), firstColumn(fromColumn), lastColumn(toColumn),
          wholeRows(std::move(alsoRows)) {}
    int first = 0;
    int last = 0;
    int firstColumn = 0;
    int lastColumn = 0;
    std::vector<int> wholeRows;
    bool operator==(const DecodeRows&) const = default;
};

// For a picture shown at its own size, cropped to the box ("Don't resize image"), tiled over
// it ("Tile image", a monitor's own picture) or, spread, placed on it unresized by its
// position: the part of it that reaches the box.
// nullopt when all of it does, or when the profile also scales it, reads all of it at its
// own size (a mosaic, a background drawn from it that no smaller decode covers) or changes
// the box (task bar, largest size, small pictures enlarged). An average colour or gradient
// background reads only some rows: decodeRows adds them. box is the box the crop or tiling
// is made to.
std::optional<QRect> shownPart(const ProfileFit& fit, FitLayout layout, QSize box,
                               QSize pictureSize);

// The rows of the picture, decoded at decodedSize, that the pass reads. A picture shown at
// its own size is read in the part that shows (shownPart), and in the rows its average
// colours sample when its background is made of them. A picture spread side
// by side and only covering the desktop is read in the band of rows that lands on it (the
// band the covering shrink takes), and in the columns the shrink reads for what lands;
// everything else, a background made from the picture above all, reads every row.
DecodeRows decodeRows(const ProfileFit& fit, FitLayout layout, QSize box, QSize pictureSize,
                      QSize decodedSize);

} // namespace slproc

namespace slproc::Module1 {

// The size the pass's rules compare with the desktop: a picture as opened keeps its file's
// own width and height even when it was decoded smaller; any other picture its own size.
QSize ruleSize(const fw::PicturePtr& picture);
int ruleWidth(const fw::PicturePtr& picture);
int ruleHeight(const fw::PicturePtr& picture);

// The fitting lines of the profile the pass has loaded, as profileFit reads them from its file.
ProfileFit loadedProfileFit();

// Opens monitor's picture file (header size already read) at the least size its profile
// lets the pass draw it at, and for a covering spread only the rows decodeRows names; records
// the header size for ruleSize and the rows made. nullptr when unreadable. A picture that an
// earlier monitor's spread replaces is not decoded: once fw::pictureLooksWhole finds it would
// open, a 1 x 1 stand-in with its header size takes its place.
// Takes the result of a decode that PictureDecodes started for the same monitor and file.
fw::PicturePtr openMonitorPicture(int monitor, const QString& path, QSize headerSize);

// Opens an inset's picture file at the least scale that still covers its fit into box with
// its proportions kept, and records the header size for ruleSize, so the inset is fitted to
// the size a full decode gives. nullptr when unreadable.
fw::PicturePtr openInsetPicture(const QString& path, QSize box);

// An inset's picture file and the box it is fitted into.
struct InsetPicture {
    QString path;
    QSize box;
};

// While alive, the inset pictures given decode at once on worker threads, as
// openInsetPicture opens them; openInsetPicture collects each once, for the same path and box.
// Nothing else changes: a pass that ends early only waits for them.
class InsetDecodes {
public:
    explicit InsetDecodes(const std::vector<InsetPicture>& insets);
    ~InsetDecodes();
    InsetDecodes(const InsetDecodes&) = delete;
    InsetDecodes& operator=(const InsetDecodes&) = delete;
};

// Makes picture whole again (opened anew at the same scale) when it was opened with fewer
// rows than `needed`: the profile loaded for drawing it may differ from the one read when it
// was opened. A picture opened in full is left as it is.
void requireRows(fw::PicturePtr& picture, DecodeRows needed);
// The same for every row.
void requireAllRows(fw::PicturePtr& picture);

// All of picture, for drawing it stretched to box: the picture itself when it was made
// whole, else its file decoded again whole at the least scale that covers box (the picture
// as it is when the file no longer opens).
fw::PicturePtr stretchSource(const fw::PicturePtr& picture, QSize box);

// While alive, the local picture files of monitors 1 to monitorCount (Papers) decode at
// once on worker threads, with the options openMonitorPicture would use; openMonitorPicture
// collects them in turn. Nothing else changes: a pass that ends early only waits for them.
// With one monitor nothing is started.
// A monitor's own picture whose profile gives firstFitBox is also fitted there, as the
// chain's ImageScale would fit it, and openMonitorPicture gives the fitted picture, with the
// file's size for the rules: what is held until the monitor's turn is then the fitted
// picture, not its larger decode.
class PictureDecodes {
public:
    explicit PictureDecodes(int monitorCount);
    ~PictureDecodes();
    PictureDecodes(const PictureDecodes&) = delete;
    PictureDecodes& operator=(const PictureDecodes&) = delete;
};

// For ImageScale: true when picture is a worker's fit into box (at that quality), which is
// then the fit's result; a worker's fit into another box is first decoded again as opened
// (throws when the file no longer decodes). False for any other picture.
bool takeFitted(fw::PicturePtr& picture, QSize box, bool highQuality);
// At the monitor's turn, with its profile loaded: a worker's fit that this profile would not
// have made is decoded again as opened (throws as takeFitted).
void requireUnfitted(fw::PicturePtr& picture, const ProfileFit& loaded, QSize monitorBox);

} // namespace slproc::Module1
