#pragma once
// The backgrounds made from a monitor's own picture: average colour, gradient and the
// stretched, filtered copy.

#include "shared/filters/effectlist.h"

#include <QColor>
#include <QString>

namespace slproc::Module1 {

// Colours of imageStore(monitor); black without a picture. A failure shows
// "Exception: Monitor: <n> (getAverageColor)" (or "(getBottomColor)") and gives black.
QColor getAverageColor(int monitor);
QColor getTopAverageColor(int monitor);
QColor getBottomAverageColor(int monitor);
// Paints background(monitor) with the gradient from the top band's colour to the bottom's.
void drawGradient(int monitor);
// background(monitor) becomes imageStore(monitor) stretched over it (the monitor's size, or
// the full desktop when spanning), run through the background effect list, levels and tint.
void drawBackgroundImage(int monitor, bool spanning);
// The loaded profile's background effect list, levels and tint.
Filters::EffectChain backgroundEffects();

} // namespace slproc::Module1
