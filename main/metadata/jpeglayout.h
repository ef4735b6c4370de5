#pragma once
// The picture part of a JPEG file as the writer and the restore keep it: the segments before the
// scan that carry no metadata (tables, frame headers), in their order, and the rest of the file
// from the start of scan on. Metadata segments (application segments and comments) are left out
// wherever they lie before the scan: what is written in their place comes from elsewhere.

#include <cstdint>
#include <string>
#include <string_view>

namespace skyloom::metadata {

struct JpegPicture {
    // The segments before the scan that are not metadata, whole and in file order.
    std::string tables;
    // Where the rest of the file begins: the start of scan or end marker, or the first byte the
    // segment walk could not read as a segment.
    std::uint64_t restAt = 0;
    // Whether the walk reached a start of scan or end marker.
    bool complete = false;
};

bool isMetadataSegment(std::uint8_t code);
// The file must begin with the start marker FF D8.
JpegPicture jpegPicture(std::string_view file);

} // namespace skyloom::metadata
