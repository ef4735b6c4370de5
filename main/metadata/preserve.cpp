/*
 * Carries metadata from one picture file to another of the same kind. PreserveData copies the
 * metadata bytes of a JPEG, TIFF or Photoshop file into RAWMetaData and notes the kind in
 * RAWMetaDataType; RestoreData later splices them into a JPEG or Photoshop target. PreserveData
 * has to run first, as RestoreData does nothing while RAWMetaData is empty. Both read the whole
 * file into memory, and a target is rebuilt there in full before replaceFile is called.
 */
#include "main/metadata/imagemetadata.h"

#include "main/metadata/fileio.h"
#include "main/metadata/hooks.h"
#include "main/metadata/jpeglayout.h"

#include <system_error>

namespace skyloom {

namespace {

// Accepts only version 1, stored as 00 01 at offset 4; a file too short to hold it is refused the
// same way.
bool photoshopVersionOne(const std::string& file) {
    if (file.size() >= 6 && file.compare(4, 2, std::string("\0\1", 2)) == 0) {
        return true;
    }
    metadata::debugLog("This file has a partial PS header.");
    return false;
}

// The position just behind the colour-mode data of a Photoshop document: the image
// resources' length field. Beyond the data when the sections do not fit.
std::uint64_t photoshopResourcesAt(const std::string& file) {
    // The fixed header takes 26 bytes, then comes a four-byte length: without colour data the
    // result is 30, with 768 bytes of it 798.
    const std::uint64_t colourModeAt = 26;
    const std::uint64_t colourMode = metadata::readNumber(file, colourModeAt, 4, false);
    return colourModeAt + 4 + colourMode;
}

} // namespace

void ImageMetaData::PreserveData(const std::filesystem::path& file) {
    // Cleared ahead of every check, so a file that cannot be read leaves nothing from an earlier
    // call to restore.
    RAWMetaData.clear();
    if (file.empty()) {
        return;
    }
    std::string bytes;
    if (!metadata::readWholeFile(file, bytes) || bytes.size() < 2) {
        return;
    }
    const std::string_view data(bytes);
    const auto byte = [&](std::uint64_t at) {
        return at < data.size() ? static_cast<std::uint8_t>(data[at]) : 0;
    };
    if (byte(0) == 0xFF && byte(1) == 0xD8) {
        RAWMetaDataType = 1;
        std::uint64_t at = 2;
        while (metadata::fits(at, 4, data.size()) && byte(at) == 0xFF) {
            const std::uint8_t code = byte(at + 1);
            if (code == 0xD9 || code == 0xDA) {
                break;
            }
            const std::uint32_t length = metadata::readNumber(data, at + 2, 2, false);
            if (length < 2 || !metadata::fits(at + 2, length, data.size())) {
                break;
            }
            if (metadata::isMetadataSegment(code)) {
                // Segments are kept whole, marker and length included, so RestoreData can insert
                // them unchanged.
                RAWMetaData += data.substr(at, 2 + length);
            }
            at += 2 + length;
        }
    } else if ((data.substr(0, 2) == "II" || data.substr(0, 2) == "MM")) {
        const bool little = data[0] == 'I';
        if (metadata::readNumber(data, 2, 2, little) != 42) {
            return;
        }
        RAWMetaDataType = 2;
        const std::uint64_t directory = metadata::readNumber(data, 4, 4, little);
        const std::uint32_t count = metadata::readNumber(data, directory, 2, little);
        for (std::uint32_t i = 0; i < count; ++i) {
            // Entries of 12 bytes follow the two-byte count: with the directory at 8, entry 2 lies
            // at 8 + 2 + 24 = 34.
            const std::uint64_t entry = directory + 2 + std::uint64_t(i) * 12;
            if (!metadata::fits(entry, 12, data.size())) {
                break;
            }
            // The value field of tag 0x0111, the strip offsets, sets how much is kept: everything
            // before that position, at most the whole file. Without the tag RAWMetaData stays
            // empty.
            if (metadata::readNumber(data, entry, 2, little) == 0x0111) {
                const std::uint64_t end = metadata::readNumber(data, entry + 8, 4, little);
                RAWMetaData =
                    std::string(data.substr(0, std::min<std::uint64_t>(end, data.size())));
                break;
            }
        }
    } else if (data.substr(0, 4) == "8BPS") {
        if (!photoshopVersionOne(bytes)) {
            return;
        }
        RAWMetaDataType = 3;
        const std::uint64_t at = photoshopResourcesAt(bytes);
        const std::uint64_t length = metadata::readNumber(data, at, 4, false);
        // substr throws when its start lies beyond the data, hence this check; a length running
        // past the end is merely cut.
        if (metadata::fits(at + 4, 0, data.size())) {
            RAWMetaData = std::string(data.substr(at + 4, length));
        }
    }
}

void ImageMetaData::RestoreData(const std::filesystem::path& file) {
    if (RAWMetaData.empty() || file.empty()) {
        return;
    }
    bool exists = false;
    const bool writable = metadata::userMayWrite(file, exists);
    // A missing target is passed over silently, while one that exists but may not be written is
    // reported.
    if (!exists) {
        return;
    }
    if (!writable) {
        ErrorOccured(kCannotOpen, "Unable to open file stream");
        return;
    }
    const std::filesystem::path path = metadata::resolvedPath(file);
    if (!putBackInterrupted(path)) {
        return;
    }
    std::string bytes;
    if (!metadata::readWholeFile(file, bytes) || bytes.size() < 2) {
        return;
    }
    const std::string_view data(bytes);
    // When no branch below replaces the file, writeFailed receives this initial value.
    metadata::Written written{0, true, false};
    if (RAWMetaDataType == 1 && data.substr(0, 2) == "\xFF\xD8") {
        // The target's own metadata segments before the scan give way to the kept ones.
        const metadata::JpegPicture picture = metadata::jpegPicture(data);
        // If the walk stopped short of the scan, restAt may lie amid unread segments, so the
        // target is left untouched.
        if (!picture.complete) {
            return;
        }
        written = metadata::replaceFile(path,
                                        "\xFF\xD8" + RAWMetaData + picture.tables +
                                            std::string(data.substr(picture.restAt)),
                                        bytes);
    } else if (RAWMetaDataType == 3 && data.substr(0, 4) == "8BPS") {
        if (!photoshopVersionOne(bytes)) {
            return;
        }
        const std::uint64_t at = photoshopResourcesAt(bytes);
        const std::uint64_t length = metadata::readNumber(data, at, 4, false);
        // Stricter than when preserving: the old section must lie wholly inside the file, because
        // the tail is copied from its end, and the new size must fit the 32-bit length field.
        if (!metadata::fits(at, 4, data.size()) || !metadata::fits(at + 4, length, data.size()) ||
            RAWMetaData.size() > 0xFFFFFFFFu) {
            return;
        }
        std::string out(data.substr(0, at));
        metadata::putU32(out, static_cast<std::uint32_t>(RAWMetaData.size()));
        out += RAWMetaData;
        // The tail starts behind the old section, whatever the new one's size: with the length
        // field at 30 and 100 old bytes, at 134.
        out += data.substr(at + 4 + length);
        written = metadata::replaceFile(path, out, bytes);
    }
    // A TIFF target stays as it is: the kept directories point at the source's strips.
    writeFailed(written, kCannotOpen);
}

} // namespace skyloom
