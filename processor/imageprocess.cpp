// The main picture's effect list.
#include "processor/effectlist.h"
#include "processor/overlays.h"
#include "processor/overlaystate.h"

namespace slproc::Module1 {

void processImage(int monitor) {
    fw::PicturePtr picture = monitorPicture(monitor);
    PictureEffects effects(picture);
    EffectChain chain;
    chain.list = cboImageProcess;
    chain.red = spnImageProcessRed;
    chain.green = spnImageProcessGreen;
    chain.blue = spnImageProcessBlue;
    chain.tint = colimagetint;
    runEffectChain(chain, effects);
    imageStore[static_cast<std::size_t>(monitor)] = picture;
}

} // namespace slproc::Module1
