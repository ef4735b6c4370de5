// The main picture's effect list.
#include "processor/overlays.h"
#include "processor/overlaystate.h"
#include "shared/filters/chains.h"

namespace slproc::Module1 {

// Uses the profile's settings as they stand at the call.
void processImage(int monitor) {
    fw::PicturePtr picture = monitorPicture(monitor);
    Filters::EffectChain chain;
    chain.list = cboImageProcess;
    chain.red = spnImageProcessRed;
    chain.green = spnImageProcessGreen;
    chain.blue = spnImageProcessBlue;
    chain.tint = colimagetint;
    Filters::processPictureChain(picture, chain, QString());
    // The chain works through a local pointer that it may set to another picture, so the result is
    // stored back.
    imageStore[static_cast<std::size_t>(monitor)] = picture;
}

} // namespace slproc::Module1
