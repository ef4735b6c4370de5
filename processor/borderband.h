#pragma once
// The border band of the profile in force.

#include "shared/filters/bandeffects.h"

namespace slproc {

using Filters::BandEffects;
using Filters::BandSizes;
using Filters::borderBandSizes;

// The sizes of the profile in force (Module1's band texts and overscale).
BandSizes profileBandSizes();

} // namespace slproc
