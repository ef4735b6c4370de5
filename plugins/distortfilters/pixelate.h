#pragma once
// Pixelate filter: square cells that take the colour of their top-left source pixel,
// optionally outlined by a grid in their last column and row.

#include "plugins/common/skyloom_plugin.h"

#include <cstdint>

namespace slplugin {

// pixelSize below 1 gives nil.
extern "C" SkyloomPicture* Pixelate(SkyloomPicture* src, std::int32_t pixelSize,
                                    std::uint8_t renderGrid, std::uint32_t gridColor,
                                    SkyloomPicture* mask, SkyloomObject* progress);

} // namespace slplugin
