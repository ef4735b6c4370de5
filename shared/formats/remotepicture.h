#pragma once
// The largest remote picture file either program fetches: four bytes a pixel at the pass's
// pixel limit (2^27 pixels, processor/picturelimits.h), as an uncompressed file holds them,
// with room for its metadata. A larger answer is no picture the pass could open.

namespace formats {

constexpr long long kMaxRemotePictureBytes = (1LL << 27) * 4 + (64LL << 20);

} // namespace formats
