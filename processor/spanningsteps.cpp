/*
 * Provides the steps that build one spread picture in imageStore slot 1 and cut it into monitor
 * pieces. paintSpanBackground prepares the background, resizeSpanPicture fits the picture, and
 * mergeOnBackground joins the two, in that order. Between the first and the last step the
 * background is either a real picture in background slot 1 or a list of fills in
 * g_pendingBackground. The merge uses up both, and cutPiece and overscalePiece then work on single
 * pieces.
 */
#include "processor/spanningsteps.h"

#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/pictures/graphics.h"
#include "processor/backgrounds.h"
#include "processor/composition.h"
#include "processor/decodescale.h"
#include "processor/fitting.h"
#include "processor/module1.h"
#include "processor/profilereader.h"
#include "processor/spangeometry.h"
#include "shared/filters/filters.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace slproc::Module1 {

namespace {

fw::PicturePtr blackPicture(int width, int height) {
    return fw::Picture::filled(width, height, Qt::black);
}

// A span background of one-colour areas not yet made: nothing is drawn on it before the
// merge, which makes it only when the picture leaves some of it to show, after the picture's
// resizing has let its larger decode go.
struct PendingBackground {
    QSize size;
    std::vector<std::pair<QColor, QRect>> fills; // in order, over black
};
// Written by paintSpanBackground and emptied by mergeOnBackground. A default QSize is invalid,
// which is how the merge tells that nothing is waiting.
PendingBackground g_pendingBackground;

// Later fills cover earlier ones where they overlap, and whatever no fill reaches stays black.
fw::PicturePtr pendingBackground(const PendingBackground& pending) {
    fw::PicturePtr made = blackPicture(pending.size.width(), pending.size.height());
    fw::Graphics& g = made->graphics();
    for (const auto& [colour, area] : pending.fills) {
        g.ForeColor = colour;
        g.FillRect(area.x(), area.y(), area.width(), area.height());
    }
    return made;
}

} // namespace

// Overwrites the TaskBarHeight that GetMonitorInfo stores, so a survey run after this would undo
// it.
void loadMultiProfile() {
    loadEffects(QStringLiteral("Monitor Multi"));
    TaskBarHeight = fw::truncToInt(fw::Val(spnTaskBarSize));
}

void paintSpanBackground(int width, int height, QRect plainArea, QRect averageArea) {
    // Zero is accepted, as QSize counts 0 x 0 as valid; only negative sides are refused.
    if (width < 0 || height < 0) {
        throw fw::OutOfBoundsException(QStringLiteral("picture size out of range"));
    }
    background[1] = nullptr;
    g_pendingBackground = {QSize(width, height), {}};
    std::vector<std::pair<QColor, QRect>>& fills = g_pendingBackground.fills;
    if (rdoBackgroundPlain) {
        fills.emplace_back(colBackground, plainArea);
    }
    if (rdoBackgroundAuto) {
        QColor average(0, 0, 0);
        try {
            // A failure to work out the average is not passed on; the area is then filled with
            // black.
            average = getAverageColor(1);
        } catch (const fw::RuntimeException&) {
            average = QColor(0, 0, 0);
        }
        fills.emplace_back(average, averageArea);
    }
    // Plain fills can wait for the merge. A gradient or an image is drawn on a real picture, so
    // for those the background is made now.
    if (!rdoBackgroundGradient && !rdoBackgroundImage) {
        return;
    }
    // The exchange empties the pending state, so the background exists in one form only.
    background[1] = pendingBackground(std::exchange(g_pendingBackground, {}));
    if (rdoBackgroundGradient) {
        drawGradient(1);
    }
    if (rdoBackgroundImage) {
        drawBackgroundImage(1, true);
    }
}

// The resize flags are tested one after another, and each step works on what the previous one left
// in slot 1. The skip test holds back the aspect, stretch and fill steps, but not the shrinking of
// larger pictures or the final crop.
void resizeSpanPicture(int width, int height, bool withSkipTest, bool withDebugLines) {
    // Measures slot 1 anew at each call, since the steps in between can change the picture. One
    // side over the limit is enough: 2000 x 900 is larger than 1920 x 1080.
    const auto larger = [&] {
        fw::deref(imageStore[1]);
        const QSize own = ruleSize(imageStore[1]);
        return own.width() > width || own.height() > height;
    };
    if (rdoResizeLarger && larger()) {
        if (withDebugLines) {
            debugLine(QStringLiteral("Image resized because it was larger than supplied size"));
        }
        ImageScale(width, height, 1);
    }
    // Only the width counts: with a limit of 400, a picture 300 wide is left alone and one 400
    // wide is resized.
    const bool skip = withSkipTest && chkIgnoreResize &&
                      ruleWidth(imageStore[1]) < fw::truncToInt(fw::Val(spnIgnoreResize));
    if (!skip) {
        if (rdoResizeAspect) {
            ImageScale(width, height, 1);
        }
        if (rdoResizeStretch) {
            ImageStretch(1, width, height);
        }
        if (rdoResizeAspectFill) {
            debugLine(QStringLiteral("Resize aspect"));
            imageProportionalFill(width, height, imageStore[1]);
        }
    }
    if (rdoResizeNone && larger()) {
        if (withDebugLines) {
            debugLine(QStringLiteral("No resize so a crop is required"));
        }
        Filters::cropImage(imageStore[1], width, height);
    }
}

void mergeOnBackground(QPoint at) {
    // Taking the pending background out first means that no way out of this function leaves it for
    // a later merge.
    const PendingBackground pending = std::exchange(g_pendingBackground, {});
    const QSize size =
        background[1] ? QSize(background[1]->Width(), background[1]->Height()) : pending.size;
    if (!background[1] && !pending.size.isValid()) {
        fw::deref(background[1]);
    }
    const fw::Picture& picture = fw::deref(imageStore[1]);
    // An opaque picture over the whole background is all that shows of it.
    if (at.isNull() && picture.Width() == size.width() && picture.Height() == size.height() &&
        opaqueWhole(picture)) {
        // The picture in slot 1 is already the result, so a pending background is never painted in
        // this case.
        background[1] = nullptr;
        return;
    }
    if (!background[1]) {
        background[1] = pendingBackground(pending);
    }
    fw::Picture& target = *background[1];
    // The drawing must come before the assignment to slot 1, because picture refers to what that
    // slot holds and may not outlive the change.
    target.graphics().DrawPicture(picture, at.x(), at.y());
    imageStore[1] = background[1];
    background[1] = nullptr;
}

std::vector<QRect> monitorRects() {
    std::vector<QRect> rects;
    // Keeps m within the slots of the global arrays. Monitor 1 lands at index 0, the numbering
    // that monitorsByLeftEdge expects.
    const int count = std::clamp(MonitorCount, 0, kSlots - 1);
    for (int m = 1; m <= count; ++m) {
        rects.emplace_back(ADDesktopX[std::size_t(m)], ADDesktopY[std::size_t(m)],
                           ADDesktopWidth[std::size_t(m)], ADDesktopHeight[std::size_t(m)]);
    }
    return rects;
}

fw::PicturePtr cutPiece(const fw::Picture& composite, QRect area) {
    // Taking the part directly is tried first; otherwise the area is drawn on black, so
    // see-through places end up over black.
    if (auto part = opaquePart(composite, area)) {
        return part;
    }
    // A negative side becomes 0 before the picture is made.
    auto piece = blackPicture(std::max(area.width(), 0), std::max(area.height(), 0));
    piece->graphics().DrawPicture(composite, 0, 0, area.width(), area.height(), area.x(), area.y(),
                                  area.width(), area.height());
    return piece;
}

// The piece comes in by reference so that the scaling can change the caller's piece. A margin text
// of "10" on a 1920 x 1080 screen asks for 1940 x 1100.
void overscalePiece(int screenWidth, int screenHeight, fw::PicturePtr& piece) {
    if (!chkMultiOverscale) {
        return;
    }
    const QSize box = overscaleBox(screenWidth, screenHeight, fw::Val(txtMultiOverscale));
    ImageOverscaleMulti(box.width(), box.height(), piece);
}

} // namespace slproc::Module1
