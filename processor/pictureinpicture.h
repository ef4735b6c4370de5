#pragma once
// Picture-in-picture insets: the profiles of the data folder (<name>.ziv), the pictures the
// main program chose for them (process/zivList.cfg), and where an inset, its frame and its
// caption go on a monitor's picture.

#include "platform/pictures/picture.h"
#include "processor/decodescale.h"
#include "shared/formats/pipprofilefile.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace slproc {

// One <name>.ziv file, a value per line; a missing line reads as empty (0, false, black).
// The box's position and size are each held to +-kMaxPipBoxNumber.
inline constexpr int kMaxPipBoxNumber = 1 << 28;
struct PipProfile {
    int monitor = 0;
    QRect box;
    QString category;
    bool border = false;
    int borderSize = 0;
    QColor borderColour{0, 0, 0};
    QColor backColour{0, 0, 0};
};
PipProfile parsePipProfile(const QStringList& lines);

// Which data-folder items are profiles, and their names, as the main program lists them.
using formats::isPipProfileFile;
using formats::pipProfileName;

// A profile name and the picture chosen for it.
struct PipAssignment {
    QString profile;
    QString picture;
    friend bool operator==(const PipAssignment&, const PipAssignment&) = default;
};
// Pairs the i-th profile name of lstPips with the i-th field of the picture list. The list
// holds one field per listed profile, empty for a profile without a picture: empty fields are
// skipped, and the list's end ends the pairing.
std::vector<PipAssignment> pairPipPictures(const QString& lstPips, const QString& pictureList);

// Where an inset goes, in the monitor picture's coordinates.
struct PipPlacement {
    std::optional<QRect> back; // the box painted in the back colour (not in scale mode)
    QPoint picture;            // top-left of the fitted picture
    QRect inset;               // what the frame and the caption follow
};
// Without scale mode the fitted picture is centred in the box over the back colour; with it the
// picture alone is drawn, centred where the box is, and becomes the inset.
PipPlacement placeInset(const QRect& box, const QSize& fitted, bool scaleMode);

// The caption's baseline start: centred on the inset, half a font size above its bottom.
QPoint insetCaptionPosition(const QRect& inset, int textWidth, float fontSize);

// Fits a picture inside width x height keeping its proportions, replacing it.
using InsetFitter = std::function<void(int width, int height, fw::PicturePtr& picture)>;

struct InsetCaptionStyle {
    QString font;
    float size = 9;
    QColor colour{0, 0, 0};
    bool shadow = false;
    QColor shadowColour{0, 0, 0};
};

// Draws one inset onto the target: the picture (fitted here) placed, the frame, and the
// caption when a style is given. A box without width or height draws nothing.
void drawInset(fw::Picture& target, fw::PicturePtr picture, const QString& picturePath,
               const PipProfile& profile, bool scaleMode, const InsetFitter& fit,
               const InsetCaptionStyle* caption);

// The pictures and boxes of the insets that monitors 1 to monitorCount will draw, read from
// the data folder as drawMonitorInsets reads it, without a message and leaving the module
// state as it was; what cannot be read is left out.
std::vector<Module1::InsetPicture> plannedInsetPictures(int monitorCount);

// The insets of one monitor, from the module state, fitting with fit (displayZIV passes
// Module1::ImageScalePassed).
void drawMonitorInsets(int monitor, const InsetFitter& fit);

} // namespace slproc
