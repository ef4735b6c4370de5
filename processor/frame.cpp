/*
 * Draws the profile's frame onto a monitor's picture in place, on the sides its settings choose.
 */
#include "processor/frame.h"

#include "processor/borderband.h"
#include "processor/overlays.h"
#include "processor/overlaystate.h"

namespace slproc::Module1 {

void drawBorder(int monitor, const QColor& colour) {
    fw::Picture& picture = *monitorPicture(monitor);
    const FrameSides sides{chkBorderLeftRight, chkBorderTopBottom, chkBorderRight, chkBorderBottom};
    // Band sizes reach drawFrame only with both settings on; otherwise it gets null.
    const bool inset = chkImageBorderRepos && chkImageBorder;
    const BandSizes band = profileBandSizes();
    Filters::drawFrame(picture, colour, frameThickness(spnBorderSize), sides,
                       inset ? &band : nullptr);
}

} // namespace slproc::Module1
