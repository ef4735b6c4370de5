/*
 * Runs the border effects of the loaded profile on a monitor's picture, with band sizes worked out
 * afresh from the profile's texts and overscale on each call.
 */
#include "processor/borderband.h"
#include "shared/filters/chains.h"

#include "processor/overlays.h"
#include "processor/overlaystate.h"

namespace slproc {

BandSizes profileBandSizes() {
    using namespace Module1;
    return borderBandSizes(spnImageBorderSizeLeft, spnImageBorderSizeRight, spnImageBorderSizeTop,
                           spnImageBorderSizeBottom, chkMultiOverscale, txtMultiOverscale);
}

} // namespace slproc

namespace slproc::Module1 {

void processImageBorder(int monitor) {
    fw::PicturePtr picture = monitorPicture(monitor);
    Filters::EffectChain chain;
    chain.list = cboImageBorder;
    chain.red = spnImageBorderRed;
    chain.green = spnImageBorderGreen;
    chain.blue = spnImageBorderBlue;
    chain.tint = colBorderTint;
    chain.shiftAndTint = chkImageBorder;
    Filters::processBandChain(picture, profileBandSizes(), chain);
    // The chain is handed a local pointer, so a new picture it puts there reaches the slot only
    // through this store.
    imageStore[static_cast<std::size_t>(monitor)] = picture;
}

} // namespace slproc::Module1
