#pragma once
// An ICC colour profile: its header fields and the bytes of its tags.

#include "main/metadata/tagstore.h"

#include <optional>

namespace skyloom {

class ColorProfileObject : public TiffDataCoreClass {
public:
    ColorProfileObject() { Constructor(); }
    void Constructor() override;

    // Decodes RawData when it is longer than 128 bytes; every offset and size inside it is
    // checked against the data.
    void ProcessColorProfile();
    // Decodes the profile that the parts appended since the last such call make up, copying at
    // most bytesLeft bytes into tag values (the budget of the whole read, lowered here).
    void processCompleteSet(std::uint64_t& bytesLeft);

    std::string Stored;
    std::string RawData;
    std::int32_t MaxParts = 0;
    std::int32_t PartCount = 0;
    std::string PreferredCMMType;
    double ProfileVersion = 0;
    std::string ProfileDevice;
    std::string ColorSpace;
    std::string PCS;
    std::optional<Date> CreatedDate;
    std::string PrimaryPlatform;

protected:
    std::string handleStringValue(const std::string& tag, const TagValue& value) override;
    void CreateTagNameCache() override;
    std::string GetDataAsRawData() override { return RawData; }

private:
    void decode(std::string_view data, std::uint64_t& bytesLeft);

    // Where in RawData the parts of the set not yet decoded begin.
    std::size_t setStart_ = 0;
};

} // namespace skyloom
