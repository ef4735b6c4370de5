/*
 * Carries out the drawing steps for one monitor on two shared slots, the working picture in
 * imageStore and the canvas in background. Each routine fetches its pictures through the checked
 * helpers, copies the relevant profile values into a filter call, and leaves the result in the
 * slot for the next step. The slots must therefore be filled before these routines run, and the
 * order of calls decides what each one sees.
 */
#include "main/preprocess/composition.h"

#include "main/state/module1.h"
#include "platform/core/exceptions.h"
#include "platform/pictures/effects.h"
#include "platform/pictures/graphics.h"
#include "platform/ui/messagebox.h"
#include "shared/filters/averagecolour.h"
#include "shared/filters/chains.h"
#include "shared/filters/filters.h"
#include "shared/filters/frameshapes.h"

namespace skyloom::Module1 {

namespace {

// Returns a reference into the array, so callers can replace the picture as well as read it. The
// index is checked before the cast, since a negative monitor would turn into a huge unsigned
// value.
fw::PicturePtr& slotOf(PerMonitor<fw::PicturePtr>& slots, int monitor) {
    if (monitor < 0 || monitor >= kSlots) {
        throw fw::OutOfBoundsException(QStringLiteral("monitor %1 out of range").arg(monitor));
    }
    return slots[static_cast<std::size_t>(monitor)];
}

// For routines that cannot work on an empty slot: the check throws here, before anything is drawn.
fw::PicturePtr& pictureIn(PerMonitor<fw::PicturePtr>& slots, int monitor) {
    fw::PicturePtr& slot = slotOf(slots, monitor);
    fw::deref(slot, "no picture for this monitor");
    return slot;
}

Filters::BandSizes bandOf(const preprocess::RunProfile& p) {
    return Filters::borderBandSizes(p.spnImageBorderSizeLeft, p.spnImageBorderSizeRight,
                                    p.spnImageBorderSizeTop, p.spnImageBorderSizeBottom);
}

} // namespace

fw::PicturePtr& imageSlot(int monitor) {
    return slotOf(imageStore, monitor);
}

fw::PicturePtr& backgroundSlot(int monitor) {
    return slotOf(background, monitor);
}

// The slot lookup stands outside the try block, so a monitor out of range still throws; a failure
// while averaging is what turns into a message and black.
QColor getAverageColor(int monitor) {
    const fw::PicturePtr picture = imageSlot(monitor);
    if (!picture) {
        return QColor(0, 0, 0);
    }
    try {
        return Filters::averageColour(*picture);
    } catch (const std::exception&) {
        fw::MsgBox(QStringLiteral("Exception: Monitor: %1 (getAverageColor)").arg(monitor));
        return QColor(0, 0, 0);
    }
}

// Both slots must hold a picture. The colours come from the working picture, which is not changed.
void drawGradient(int monitor) {
    const fw::Picture& picture = *pictureIn(imageStore, monitor);
    Filters::drawVerticalGradient(*pictureIn(background, monitor),
                                  Filters::topAverageColour(picture),
                                  Filters::bottomAverageColour(picture));
}

void drawBackgroundImage(int monitor, const preprocess::RunProfile& profile, bool highQuality) {
    const fw::PicturePtr source = pictureIn(imageStore, monitor);
    // A reference to the slot, so that the assignment at the end replaces the canvas for later
    // callers.
    fw::PicturePtr& canvas = pictureIn(background, monitor);
    const int width = canvas->Width();
    const int height = canvas->Height();
    // With plain drawing, working is the canvas itself and the source is painted straight into it.
    // With high quality it becomes a separate picture, and the slot keeps the old canvas until the
    // chain has finished.
    fw::PicturePtr working = canvas;
    if (highQuality) {
        working = fw::ScaleEffect::BilinearScale(source, width, height);
        // The scaler can return nil for a size it cannot make; stopping here keeps the chain from
        // receiving it and the slot from being emptied.
        fw::deref(working, "the background cannot be scaled");
    } else {
        working->graphics().DrawPicture(*source, 0, 0, width, height, 0, 0, source->Width(),
                                        source->Height());
    }
    Filters::EffectChain chain;
    chain.list = profile.cboBackgroundImage;
    chain.red = profile.spnBackgroundRed;
    chain.green = profile.spnBackgroundGreen;
    chain.blue = profile.spnBackgroundBlue;
    chain.tint = profile.colBackTint;
    Filters::processBackgroundChain(working, chain, profile.spnImageProcessBlue);
    canvas = working;
}

void processImage(int monitor, const preprocess::RunProfile& profile) {
    fw::PicturePtr& slot = pictureIn(imageStore, monitor);
    // The chain works through a local pointer, and the slot is assigned after it returns, so an
    // exception leaves the slot pointing at the picture it had.
    fw::PicturePtr working = slot;
    Filters::EffectChain chain;
    chain.list = profile.cboImageProcess;
    chain.red = profile.spnImageProcessRed;
    chain.green = profile.spnImageProcessGreen;
    chain.blue = profile.spnImageProcessBlue;
    chain.tint = profile.colImageTint;
    Filters::processPictureChain(working, chain, profile.spnImageProcessBlue);
    slot = working;
}

void processImageBorder(int monitor, const preprocess::RunProfile& profile) {
    fw::PicturePtr& slot = pictureIn(imageStore, monitor);
    fw::PicturePtr working = slot;
    Filters::EffectChain chain;
    chain.list = profile.cboImageBorder;
    chain.red = profile.spnImageBorderRed;
    chain.green = profile.spnImageBorderGreen;
    chain.blue = profile.spnImageBorderBlue;
    chain.tint = profile.colBorderTint;
    // The effect list is passed whatever this switch says; the switch governs the level shift and
    // tint of the band.
    chain.shiftAndTint = profile.chkImageBorder;
    Filters::processBandChain(working, bandOf(profile), chain);
    slot = working;
}

void drawBorder(int monitor, const QColor& colour, const preprocess::RunProfile& profile) {
    fw::Picture& picture = *pictureIn(imageStore, monitor);
    const Filters::FrameSides sides{profile.chkBorderLeftRight, profile.chkBorderTopBottom,
                                    profile.chkBorderRight, profile.chkBorderBottom};
    // The band sizes go to drawFrame when bordering and repositioning are both ticked; otherwise
    // it gets null and has no band to take into account.
    const bool inset = profile.chkImageBorder && profile.chkImageBorderRepos;
    const Filters::BandSizes band = bandOf(profile);
    Filters::drawFrame(picture, colour, Filters::frameThickness(profile.spnBorderSize), sides,
                       inset ? &band : nullptr);
}

// The slot itself is handed over, so the new picture takes the old one's place there.
void cropImage(int monitor, int width, int height) {
    Filters::cropImage(pictureIn(imageStore, monitor), width, height);
}

} // namespace skyloom::Module1
