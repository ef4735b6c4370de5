/*
 * Looks for the first picture large enough to span and has it cut up for the monitors. It relies
 * on the screen globals, cboMultiCheck and the pictures in imageStore being filled beforehand.
 */
#include "processor/spanning.h"

#include "platform/core/exceptions.h"
#include "platform/core/strings.h"
#include "processor/composition.h"
#include "processor/decodescale.h"
#include "processor/module1.h"

namespace slproc::Module1 {

bool spanningDecision() {
    debugLine(QStringLiteral("Begin check for multi-monitor paper layout - ") + layoutMode);
    const SpanRule rule = spanRule(cboMultiCheck, desktopFullWidth, desktopFullheight);
    const bool horizontal = fw::textEquals(layoutMode, QStringLiteral("Horizontal"));
    debugLine(horizontal ? QStringLiteral("Horizontal layout begins")
                         : QStringLiteral("Grid layout begins"));
    for (int n = 1; n <= MonitorCount; ++n) {
        const fw::PicturePtr& picture = imageStore[static_cast<size_t>(n)];
        fw::deref(picture);
        if (!pictureSpans(rule, ruleWidth(picture), ruleHeight(picture))) {
            continue;
        }
        MultiPaper = true;
        // The spanning steps work on slot 1, so the chosen picture has to be there before the cut
        // starts.
        imageStore[1] = imageStore[static_cast<size_t>(n)];
        const bool made = usesSideBySideCut(layoutMode, rule.kind)
                              ? multiPaperCut(desktopFullWidth)
                              : multiPaperCutGrid(desktopFullWidth, desktopFullheight);
        // The paths and comments are still untouched here, but MultiPaper is already set and slot
        // 1 already replaced.
        if (!made) {
            return false;
        }
        // Slot n is also written, but with its own value, so the source stays intact throughout
        // the loop.
        for (int k = 1; k <= MonitorCount; ++k) {
            Papers[static_cast<size_t>(k)] = Papers[static_cast<size_t>(n)];
            imageComment[static_cast<size_t>(k)] = imageComment[static_cast<size_t>(n)];
        }
        break;
    }
    debugLine(QStringLiteral("Multi-monitor pieces created"));
    return true;
}

} // namespace slproc::Module1
