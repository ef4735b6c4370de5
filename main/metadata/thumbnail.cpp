/*
 * Serves the thumbnail's JPEG bytes, taking given ones first and otherwise cutting the directory's
 * range out of the parent's memory source or its reopened file, then keeping that cut for later
 * calls until clearPicture drops it.
 */
#include "main/metadata/thumbnail.h"

#include "main/metadata/imagemetadata.h"

#include <cmath>

namespace skyloom {

bool ThumbnailHolder::inFile() const {
    return TIFFData && TIFFData->JPEGInterchangeFormat() > 0 &&
           TIFFData->JPEGInterchangeFormatLength() > 0;
}

std::string ThumbnailHolder::PictureData() {
    if (!RawPictureData.empty()) {
        return RawPictureData;
    }
    if (!inFile() || !Parent) {
        return {};
    }
    std::shared_ptr<metadata::Source> source = Parent->memorySource;
    if (!source && !Parent->MyFile.empty()) {
        source = metadata::Source::fromFile(Parent->MyFile.string());
    }
    if (!source) {
        return {};
    }
    const double offset = TIFFData->JPEGInterchangeFormat();
    const double length = TIFFData->JPEGInterchangeFormatLength();
    // An infinite offset would pass the greater-than-zero test, and converting a double beyond 64
    // bits is undefined, so both are bounded before the casts.
    if (!std::isfinite(offset) || !std::isfinite(length) || offset >= 1e18 || length >= 1e18) {
        return {};
    }
    RawPictureData = std::string(source->view(headerOffset + static_cast<std::uint64_t>(offset),
                                              static_cast<std::uint64_t>(length)));
    return RawPictureData;
}

void ThumbnailHolder::clearPicture() {
    RawPictureData.clear();
    TIFFData.reset();
}

} // namespace skyloom
