/*
 * Walks a JPEG's segments from just behind the start marker up to the scan, gathers those that
 * carry no metadata and notes where the rest of the file begins.
 */
#include "main/metadata/jpeglayout.h"

#include "main/metadata/bytes.h"

namespace skyloom::metadata {

bool isMetadataSegment(std::uint8_t code) {
    return (code >= 0xE0 && code <= 0xEF) || code == 0xFE;
}

JpegPicture jpegPicture(std::string_view file) {
    JpegPicture picture;
    std::uint64_t at = 2;
    while (fits(at, 2, file.size()) && static_cast<std::uint8_t>(file[at]) == 0xFF) {
        const auto code = static_cast<std::uint8_t>(file[at + 1]);
        if (code == 0xDA || code == 0xD9) {
            picture.complete = true;
            break;
        }
        // The length counts its own two bytes but not the marker, so less than 2 is malformed; 00
        // 43 makes a segment of 2 + 67 = 69 bytes.
        const std::uint32_t length = readNumber(file, at + 2, 2, false);
        if (length < 2 || !fits(at + 2, length, file.size())) {
            break;
        }
        if (!isMetadataSegment(code)) {
            picture.tables += file.substr(at, 2 + length);
        }
        at += 2 + length;
    }
    picture.restAt = std::min<std::uint64_t>(at, file.size());
    return picture;
}

} // namespace skyloom::metadata
