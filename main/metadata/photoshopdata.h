#pragma once
// Photoshop image resource blocks, keyed by resource id as four hexadecimal digits.

#include "main/metadata/tagstore.h"

namespace skyloom {

class PhotoshopDataObject : public TiffDataCoreClass {
public:
    PhotoshopDataObject() { Constructor(); }

protected:
    std::string handleStringValue(const std::string& tag, const TagValue& value) override;
    std::string GetDataAsRawData() override;
    void CreateTagNameCache() override;
};

} // namespace skyloom
