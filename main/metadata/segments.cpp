/*
 * Names the density unit of a JFIF segment, and cuts an Adobe APP14 body at fixed byte offsets
 * into the profile's fields.
 */
#include "main/metadata/segments.h"

#include "main/metadata/bytes.h"

namespace skyloom {

std::string JFIFDataObject::unitsText() const {
    switch (units) {
    case 0:
        return "no units";
    case 1:
        return "dpi (Dots Per Inch)";
    case 2:
        return "dpc (Dots per Centimeter)";
    default:
        return {};
    }
}

void DCTProfileObject::fromRawData(const std::string& data) {
    if (data.empty()) {
        return;
    }
    // Passing through int16_t keeps the sign: a field read as 0xFFFF becomes -1, not 65535.
    auto signed16 = [&](std::uint64_t at) {
        return static_cast<std::int32_t>(
            static_cast<std::int16_t>(metadata::readNumber(data, at, 2, false)));
    };
    Kind = data.substr(0, 5);
    Version = signed16(5);
    EncoderUsed = signed16(7);
    Flags = signed16(9);
    ColorTransformationCode = static_cast<std::int32_t>(metadata::readNumber(data, 11, 1, false));
    rawData = data;
}

} // namespace skyloom
