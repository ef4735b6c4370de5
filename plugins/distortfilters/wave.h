#pragma once
// Wave filter: every pixel comes from a source pixel shifted sideways by a sine of its row and
// up or down by a cosine of its column, with a period of 128 pixels.

#include "plugins/common/epixels.h"

#include <cstdint>

namespace slplugin {

// A displaced coordinate truncated toward zero; false when it isn't a finite number in the
// signed 32-bit range, which counts as outside the picture.
bool waveCoordinate(double value, int& out);

// The walk once the source is reached and found to be 32-bit: creates the result, checks the
// mask and writes every pixel. nil on every failure.
SkyloomPicture* WaveCode(const EBitmap& src, double waves, Rgb back, SkyloomPicture* mask,
                         SkyloomOnProgressFn proc, SkyloomObject* progress);

extern "C" SkyloomPicture* Wave(SkyloomPicture* src, double waves, std::uint32_t backColor,
                                SkyloomPicture* mask, SkyloomObject* progress);

} // namespace slplugin
