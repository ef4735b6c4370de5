#pragma once
// Photoshop image resource blocks, keyed by resource id as four hexadecimal digits.

#include "main/metadata/tagstore.h"

#include <cstdint>

namespace skyloom {

class PhotoshopDataObject : public TiffDataCoreClass {
public:
    PhotoshopDataObject() { Constructor(); }

    // The JPEG quality level 1 to 12 of a quality resource's first two bytes; 0 for any other.
    static std::int32_t convertQualityToInteger(const std::string& data);

    // Flags: true unless the resource holds exactly the byte 00; the setter stores 01 or 00.
    bool Copyright() const;
    void setCopyright(bool value);
    bool Watermark() const;
    void setWatermark(bool value);
    std::int32_t JPEGQuality() const;
    // Levels 1 to 3 as FF FD to FF FF, others as 00 and level - 4; the old last three bytes stay.
    void setJPEGQuality(std::int32_t value);
    std::string URL() const;
    void setURL(const std::string& value);

protected:
    std::string handleStringValue(const std::string& tag, const TagValue& value) override;
    std::string GetDataAsRawData() override;
    void CreateTagNameCache() override;
};

} // namespace skyloom
