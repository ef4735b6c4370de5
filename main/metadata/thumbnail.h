#pragma once
// The small preview picture that a picture file carries: its JPEG bytes, found through the
// thumbnail directory's offset and length or given by a Photoshop thumbnail resource. The
// decoded picture lives in the picture adapter (main/metadata/picture), which keeps it in
// CachedPicture.

#include "main/metadata/segments.h"
#include "main/metadata/tiffdata.h"

#include <cstdint>
#include <memory>
#include <string>

namespace skyloom {

class ImageMetaData;

class ThumbnailHolder {
public:
    virtual ~ThumbnailHolder() = default;

    // The thumbnail's JPEG bytes: those given, else those its directory locates in the file
    // that was read; "" when there are none.
    std::string PictureData();
    void setPictureData(const std::string& bytes) { RawPictureData = bytes; }
    // Drops the bytes and the directory (the picture adapter's set with no picture).
    void clearPicture();
    virtual std::int32_t Format() const { return 0; }

    std::shared_ptr<JFIFDataObject> JFIFData;
    std::shared_ptr<TIFFDataObject> TIFFData;
    ImageMetaData* Parent = nullptr;
    // The decoded picture, kept by the picture adapter.
    std::shared_ptr<void> CachedPicture;
    bool PhotoShop4Thumbnail = false;
    // Where the TIFF header of the thumbnail's directory begins in the file.
    std::uint64_t headerOffset = 0;

private:
    bool inFile() const;
    std::string RawPictureData;
};

} // namespace skyloom
