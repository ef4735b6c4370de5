#pragma once
// The frame of the profile in force.

#include "shared/filters/frameshapes.h"

namespace slproc {

using Filters::FrameShape;
using Filters::frameShapes;
using Filters::FrameSides;
using Filters::frameThickness;
using Filters::nestedOutlines;

} // namespace slproc
