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

    // The first value of each tag; an empty value removes a present tag's first value.
    std::string InteroperabilityIndex() const;
    void setInteroperabilityIndex(const std::string& value);
    // The stored digits ("0100"); the value text shows them as a version.
    std::string InteroperabilityVersion() const;
    void setInteroperabilityVersion(const std::string& value);
    std::string RelatedImageFileFormat() const;
    void setRelatedImageFileFormat(const std::string& value);
    std::int32_t RelatedImageWidth() const;
    void setRelatedImageWidth(std::int32_t value);
    std::int32_t RelatedImageLength() const;
    void setRelatedImageLength(std::int32_t value);

protected:
    std::string handleStringValue(const std::string& tag, const TagValue& value) override;
    void CreateTagNameCache() override;
    void CreateTagTypeCache() override;

private:
    std::string textOf(const char* key) const;
    void setText(const char* key, const std::string& value);
    std::int32_t intOf(const char* key) const;
    void setInt(const char* key, std::int32_t value);
};

} // namespace skyloom
