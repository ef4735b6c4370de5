#pragma once
// Red-eye reduction: inside the area a mask marks (mask red byte 0), lowers the red of pixels
// whose red is strong against their green and blue.

#include "plugins/common/skyloom_plugin.h"

#include <cstdint>

namespace slplugin {

// The corrected red of one pixel under a marking mask pixel, limited to 255.
std::uint8_t redEyeRed(int r, int g, int b, int threshold);

extern "C" SkyloomPicture* RedEyeReduction(SkyloomPicture* p, std::int32_t threshold,
                                           SkyloomPicture* mask, SkyloomObject* progress);

} // namespace slplugin
