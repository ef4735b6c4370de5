#pragma once
// 3 x 3 order-statistic filter: per channel the minimum, maximum or median of each pixel's
// neighbourhood, clipped to the picture.

#include "plugins/common/skyloom_plugin.h"

#include <cstdint>

namespace slplugin {

enum RankOrderMethod : std::int32_t { kRankMinimum = 0, kRankMaximum = 1, kRankMedian = 2 };

// Sorts count bytes ascending with neighbour-swapping passes.
void bubblesort_char(std::uint8_t* bytes, int count);

// Index of the "median" in an ascending sort of n values (4, 6 or 9): 2, 3 and 5, the upper
// middle value for an even n and one above the middle for n = 9, as the filter always did.
constexpr int medianPosition(int n) {
    return (n + 1) / 2;
}

extern "C" SkyloomPicture* RankOrderFilter(SkyloomPicture* p, std::int32_t method,
                                           SkyloomPicture* mask, SkyloomObject* progress);

} // namespace slplugin
