#pragma once
// The tag objects of the GPS and interoperability directories.

#include "main/metadata/tagstore.h"

namespace skyloom {

class GPSDataObject : public TiffDataCoreClass {
public:
    GPSDataObject() { Constructor(); }
    void Constructor() override;

protected:
    std::string handleStringValue(const std::string& tag, const TagValue& value) override;
    void CreateTagNameCache() override;
    void CreateTagTypeCache() override;
};

class InteroperabilityDataObject : public TiffDataCoreClass {
public:
    InteroperabilityDataObject() { Constructor(); }
    void Constructor() override;

protected:
    std::string handleStringValue(const std::string& tag, const TagValue& value) override;
    void CreateTagNameCache() override;
    void CreateTagTypeCache() override;
};

} // namespace skyloom
