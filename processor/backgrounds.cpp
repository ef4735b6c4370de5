/*
 * Samples colours from a monitor's stored picture and paints that monitor's background, either as
 * a gradient between two of those colours or as a stretched copy with effects. Reading and writing
 * treat a bad monitor number differently: a sample falls back to black, while access to the
 * background slot throws. The gradient and the plain stretch draw into the picture already in the
 * slot, so one must have been put there before; the high-quality stretch replaces it.
 */
#include "processor/backgrounds.h"

#include "platform/core/exceptions.h"
#include "platform/pictures/effects.h"
#include "platform/pictures/graphics.h"
#include "platform/ui/messagebox.h"
#include "processor/decodescale.h"
#include "processor/module1.h"
#include "processor/overlays.h"
#include "shared/filters/averagecolour.h"
#include "shared/filters/chains.h"
#include "shared/filters/filters.h"

namespace slproc::Module1 {

namespace {

// Valid monitors run from 1 to kSlots - 1, so index 0 is refused as well. A bad number looks the
// same to callers as an empty slot.
fw::PicturePtr storedPicture(int monitor) {
    return monitor >= 1 && monitor < kSlots ? imageStore[static_cast<size_t>(monitor)] : nullptr;
}

// Returns a reference so that the caller can replace the picture in the slot, which leaves no
// harmless fallback for a bad number.
fw::PicturePtr& backgroundSlot(int monitor) {
    if (monitor < 1 || monitor >= kSlots) {
        throw fw::OutOfBoundsException(QStringLiteral("monitor out of range"));
    }
    return background[static_cast<size_t>(monitor)];
}

// A missing picture gives black silently; only an exception from the sampler shows the message.
// The routine text is what the user sees, and for the bottom colour it differs from the function's
// name.
QColor guardedSample(int monitor, const char* routine, QColor (*sampler)(const fw::Picture&)) {
    const fw::PicturePtr picture = storedPicture(monitor);
    if (!picture) {
        return QColor(0, 0, 0);
    }
    try {
        return sampler(*picture);
    } catch (const std::exception&) {
        fw::MsgBox(QStringLiteral("Exception: Monitor: ") + QString::number(monitor) +
                   QStringLiteral(" (") + QLatin1String(routine) + QStringLiteral(")"));
        return QColor(0, 0, 0);
    }
}

} // namespace

QColor getAverageColor(int monitor) {
    return guardedSample(monitor, "getAverageColor", &Filters::averageColour);
}

// Unlike the other two samplers this one lets an exception through, and drawGradient relies on
// that to carry on without a message.
QColor getTopAverageColor(int monitor) {
    const fw::PicturePtr picture = storedPicture(monitor);
    return picture ? Filters::topAverageColour(*picture) : QColor(0, 0, 0);
}

QColor getBottomAverageColor(int monitor) {
    return guardedSample(monitor, "getBottomColor", &Filters::bottomAverageColour);
}

void drawGradient(int monitor) {
    QColor top(0, 0, 0);
    try {
        top = getTopAverageColor(monitor);
    } catch (const std::exception&) {
        // An unreadable top band leaves the gradient black at the top, without a message.
    }
    const QColor bottom = getBottomAverageColor(monitor);
    Filters::drawVerticalGradient(fw::deref(backgroundSlot(monitor), "no background"), top, bottom);
}

// Leaves shiftAndTint at the default of EffectChain, whereas processImageBorder sets it.
Filters::EffectChain backgroundEffects() {
    Filters::EffectChain chain;
    chain.list = cboBackgroundImage;
    chain.red = spnBackgroundRed;
    chain.green = spnBackgroundGreen;
    chain.blue = spnBackgroundBlue;
    chain.tint = colBackTint;
    return chain;
}

void drawBackgroundImage(int monitor, bool spanning) {
    // Comes first because it throws on a bad monitor number, before that number indexes the
    // desktop size arrays.
    fw::PicturePtr& target = backgroundSlot(monitor);
    const int width = spanning ? desktopFullWidth : ADDesktopWidth[static_cast<size_t>(monitor)];
    const int height = spanning ? desktopFullheight : ADDesktopHeight[static_cast<size_t>(monitor)];
    // A picture made only where it shows is decoded again, as small as covers the background.
    const fw::PicturePtr main = stretchSource(storedPicture(monitor), QSize(width, height));
    const fw::Picture& source = fw::deref(main, "no main picture");
    if (chkHighQuality) {
        fw::PicturePtr scaled = fw::ScaleEffect::BilinearScale(main, width, height);
        // Called for its check alone, so that a failed scaling is noticed before the slot is
        // overwritten.
        fw::deref(scaled, "background cannot be scaled");
        target = scaled;
    } else {
        fw::deref(target, "no background")
            .graphics()
            .DrawPicture(source, 0, 0, width, height, 0, 0, source.Width(), source.Height());
    }
    // The chain works through a separate pointer, so a null result is caught before it can replace
    // the picture in the slot.
    fw::PicturePtr working = target;
    Filters::processBackgroundChain(working, backgroundEffects(), spnImageProcessBlue);
    fw::deref(working, "a background effect gave no picture");
    target = working;
}

} // namespace slproc::Module1
