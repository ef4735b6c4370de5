#pragma once
// Oil-paint filter: each pixel takes the average colour of the most common brightness level
// in the square brush around it.

#include "plugins/common/skyloom_plugin.h"

#include <cstdint>

namespace slplugin {

// Intensity R * 0.3 + G * 0.59 + B * 0.11 truncated, then scaled to 0..smoothness, truncated.
int oilPaintLevel(int r, int g, int b, int smoothness);

extern "C" SkyloomPicture* OilPaintFilter(SkyloomPicture* p, std::int32_t brushSize,
                                          std::int32_t smoothness, SkyloomPicture* mask,
                                          SkyloomObject* progress);

} // namespace slplugin
