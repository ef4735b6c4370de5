#include "processor/chain.h"
#include "shared/filters/fitgeometry.h"

#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"
#include "platform/pictures/effects.h"
#include "platform/pictures/graphics.h"
#include "processor/backgrounds.h"
#include "processor/composition.h"
#include "processor/decodescale.h"
#include "processor/fitting.h"
#include "processor/module1.h"
#include "processor/overlays.h"
#include "processor/picturelimits.h"
#include "processor/profilereader.h"
#include "shared/filters/filters.h"

#include <QSize>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace slproc::Module1 {

namespace {

// The number a profile text begins with, as a whole number (0 when there is none).
int numberOf(const QString& text) {
    const double value = fw::Val(text);
    return std::isfinite(value) ? fw::truncToInt(value) : 0;
}

fw::PicturePtr blackPicture(int width, int height) {
    requirePictureSize(width, height);
    return fw::Picture::filled(width, height, Qt::black);
}

bool is(const QString& text, const char* name) {
    return fw::textEquals(text, QLatin1String(name));
}

// The offset that centres a length in a space: space/2 - length/2, the fraction dropped.
int centred(int space, int length) {
    return fw::truncToInt(space / 2.0 - length / 2.0);
}

int difference(int a, int b) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) - b, INT_MIN, INT_MAX));
}

void position(int monitor, PictureOffsets& offsets) {
    const int W = ADDesktopWidth[static_cast<size_t>(monitor)];
    const int H = ADDesktopHeight[static_cast<size_t>(monitor)];
    const fw::Picture& picture = fw::deref(imageStore[static_cast<size_t>(monitor)]);
    const int w = picture.Width();
    const int h = picture.Height();
    if (const std::optional<Filters::Anchor> anchor = Filters::parsePosition(cboPosition)) {
        offsets = {Filters::along(anchor->horizontal, 0, centred(W, w), difference(W, w)),
                   Filters::along(anchor->vertical, 0, centred(H, h), difference(H, h))};
    } else if (is(cboPosition, "Absolute")) {
        offsets = {txtAbsX, txtAbsY};
    }
}

// A monitor's one-colour background (plain or the picture's average) not yet made: nothing
// draws on it before the merge, which makes it only where the picture leaves some of it to
// show, after the resizing has let the picture's larger decode go.
struct PendingBackground {
    QSize size;
    QColor colour;
};
PerMonitor<PendingBackground> g_pendingBackground;

void makeBackground(int monitor) {
    const size_t n = static_cast<size_t>(monitor);
    g_pendingBackground[n] = {};
    if (!rdoBackgroundGradient && !rdoBackgroundImage) {
        requirePictureSize(ADDesktopWidth[n], ADDesktopHeight[n]);
        Module1::background[n] = nullptr;
        // The sampler reports its own failure and gives black.
        const QColor colour = rdoBackgroundAuto    ? getAverageColor(monitor)
                              : rdoBackgroundPlain ? colBackground
                                                   : QColor(Qt::black);
        g_pendingBackground[n] = {QSize(ADDesktopWidth[n], ADDesktopHeight[n]), colour};
        return;
    }
    Module1::background[n] = blackPicture(ADDesktopWidth[n], ADDesktopHeight[n]);
    fw::Picture& target = *Module1::background[n];
    if (rdoBackgroundPlain) {
        target.image().fill(colBackground);
    }
    if (rdoBackgroundAuto) {
        target.image().fill(getAverageColor(monitor));
    }
    if (rdoBackgroundGradient) {
        drawGradient(monitor);
    }
    if (rdoBackgroundImage) {
        if (chkAltBackground) {
            loadBackgroundInfo(monitor);
        } else {
            drawBackgroundImage(monitor, false);
        }
    }
}

// The monitor's profile loaded; gives the box the picture is fitted to. A task bar the profile
// makes room for lowers the monitor's height.
QSize loadMonitorProfile(int monitor) {
    const size_t n = static_cast<size_t>(monitor);
    loadEffects(QStringLiteral("Monitor ") + QString::number(monitor));
    TaskBarHeight = chkResizeTaskbar ? numberOf(spnTaskBarSize) : 0;
    QSize target(ADDesktopWidth[n], ADDesktopHeight[n]);
    if (!chkMultiOverscale && chkResizeTaskbar) {
        const long long lowered = static_cast<long long>(ADDesktopHeight[n]) - TaskBarHeight;
        requirePictureSize(ADDesktopWidth[n], lowered);
        target.setHeight(static_cast<int>(lowered));
        ADDesktopHeight[n] = target.height();
    }
    if (chkResizeMax) {
        target = QSize(numberOf(spnResizeMaxWidth), numberOf(spnResizeMaxHeight));
    }
    return target;
}

// The profile's resize rules, in their order, against the box.
void resizePicture(int monitor, QSize target) {
    const size_t n = static_cast<size_t>(monitor);
    int targetWidth = target.width();
    int targetHeight = target.height();
    // The rules see the file's own size while the picture is still the one opened.
    const auto size = [&]() -> QSize {
        fw::deref(imageStore[n]);
        return ruleSize(imageStore[n]);
    };
    if (rdoResizeLarger && (size().width() > targetWidth || size().height() > targetHeight)) {
        ImageScale(targetWidth, targetHeight, monitor);
    }
    const bool skipResizing = chkIgnoreResize && size().width() < numberOf(spnIgnoreResize);
    if (chkResizeSmall) {
        const double factor = spnResizeSmallAmount / 100.0;
        if (size().width() < spnResizeSmallX) {
            targetWidth = fw::truncToInt(size().width() * factor);
        }
        if (size().height() < spnResizeSmallY) {
            targetHeight = fw::truncToInt(size().height() * factor);
        }
    }
    if (!skipResizing) {
        if (rdoResizeAspect) {
            ImageScale(targetWidth, targetHeight, monitor);
        }
        if (rdoResizeStretch) {
            ImageStretch(monitor, targetWidth, targetHeight);
        }
        if (rdoResizeAspectFill) {
            if (size().width() > targetWidth || size().height() > targetHeight) {
                ImageScale(targetWidth, targetHeight, monitor);
            }
            requirePictureSize(targetWidth, targetHeight);
            ImageOverscalePassed(targetWidth, targetHeight, imageStore[n]);
        }
    }
    if (rdoResizeNone && (size().width() > targetWidth || size().height() > targetHeight)) {
        requirePictureSize(targetWidth, targetHeight);
        Filters::cropImage(imageStore[n], targetWidth, targetHeight);
    }
    if (rdoTileImage) {
        requirePictureSize(targetWidth, targetHeight);
        tileImage(monitor, targetWidth, targetHeight);
    }
}

// The border and the drawn frame, round the picture or, with chkFullBorder, the whole monitor.
void borderPicture(int monitor) {
    if (chkImageBorder) {
        processImageBorder(monitor);
    }
    if (chkDrawBorder) {
        drawBorder(monitor, colBorder);
    }
}

// The picture placed on the background, which becomes the monitor's picture.
void placeOnBackground(int monitor, PictureOffsets& offsets) {
    const size_t n = static_cast<size_t>(monitor);
    debugLine(QStringLiteral("Apply image positioning on master background - ") + cboPosition);
    position(monitor, offsets);
    debugLine(QStringLiteral("Merge background and foreground images"));
    const PendingBackground pending = std::exchange(g_pendingBackground[n], {});
    if (!Module1::background[n] && pending.size.isValid()) {
        const fw::Picture& picture = fw::deref(imageStore[n]);
        const QRect area(-offsets.x, -offsets.y, pending.size.width(), pending.size.height());
        // An opaque picture over the whole background is all that shows of it; one held
        // elsewhere as well is copied, as later steps draw on the monitor's picture.
        if (imageStore[n].use_count() == 1 && area.topLeft().isNull() &&
            picture.Width() == area.width() && picture.Height() == area.height() &&
            opaqueWhole(picture)) {
            return;
        }
        if (fw::PicturePtr part = opaquePart(picture, area)) {
            imageStore[n] = std::move(part);
            return;
        }
        requirePictureSize(pending.size.width(), pending.size.height());
        Module1::background[n] =
            fw::Picture::filled(pending.size.width(), pending.size.height(), pending.colour);
    }
    fw::deref(Module1::background[n])
        .graphics()
        .DrawPicture(fw::deref(imageStore[n]), offsets.x, offsets.y);
    imageStore[n] = Module1::background[n];
    Module1::background[n] = nullptr;
}

void perMonitorChain(int monitor, PictureOffsets& offsets) {
    const size_t n = static_cast<size_t>(monitor);
    debugLine(QStringLiteral("Effects processing starts for monitor/piece ") +
              QString::number(monitor));
    // The monitor's black canvas is made when its files are written, and only where the
    // finished picture leaves some of it to show.
    requirePictureSize(ADDesktopWidth[n], ADDesktopHeight[n]);
    compositeImage = nullptr;
    canvasSize = QSize(ADDesktopWidth[n], ADDesktopHeight[n]);
    const QSize target = loadMonitorProfile(monitor);
    {
        ProfileFit loaded = loadedProfileFit();
        loaded.resizeSmall = chkResizeSmall;
        // The picture was opened for the profile as read then; what this one draws must be
        // there: the part that shows when it is shown at its own size, else all of it.
        if (const fw::PicturePtr& picture = imageStore[n]) {
            requireRows(imageStore[n],
                        decodeRows(loaded, FitLayout::Monitor, target, ruleSize(picture),
                                   QSize(picture->Width(), picture->Height())));
        }
        requireUnfitted(imageStore[n], loaded, QSize(ADDesktopWidth[n], ADDesktopHeight[n]));
    }
    if (chkTileImage) {
        debugLine(QStringLiteral("Creating a tile image"));
        createTileImage(monitor);
    }
    debugLine(QStringLiteral("Background processing begins"));
    makeBackground(monitor);
    resizePicture(monitor, target);
    if (chkImageProcess) {
        debugLine(QStringLiteral("Apply filter effects to main image"));
        processImage(monitor);
    }
    if (!chkFullBorder) {
        borderPicture(monitor);
    }
    placeOnBackground(monitor, offsets);
    if (chkFullBorder) {
        if (chkImageBorder) {
            debugLine(QStringLiteral("Apply full image bordering"));
        }
        borderPicture(monitor);
    }
}

} // namespace

void composeMonitor(int monitor, PictureOffsets& offsets) {
    if (monitor < 1 || monitor >= kSlots) {
        throw fw::OutOfBoundsException(QStringLiteral("monitor out of range"));
    }
    if (MultiPaper) {
        if (chkMultiOverscale) {
            debugLine(QStringLiteral(
                "Apply multi-monitor overscaling, monitor sub positioning changed to Centred"));
        }
    } else {
        perMonitorChain(monitor, offsets);
    }
    if (chkZiv1) {
        loadPips();
        displayZIV(monitor);
    }
    if (chkDisplayFilename || chkDisplayDate) {
        displayInformation(monitor);
    }
    if (chkCalendarMonday) {
        displayCalendarMonday(monitor);
    } else {
        displayCalendar(monitor);
    }
}

} // namespace slproc::Module1
