#pragma once
// IPTC-IIM record 2 datasets, keyed by dataset number in decimal.

#include "main/metadata/tagstore.h"

namespace skyloom {

class IPTCDataObject : public TiffDataCoreClass {
public:
    IPTCDataObject() { Constructor(); }

    // 0 writes texts as ASCII, 1 as UTF-8.
    std::int32_t useEncoding = 0;

    void ObjectName(const std::string& value) { setDataset("5", value); }
    void Priority(const std::string& value) { setDataset("10", value); }
    void Category(const std::string& value) { setDataset("15", value); }
    void SpecialInstructions(const std::string& value) { setDataset("40", value); }
    void CreatedDate(const std::string& value) { setDataset("55", value); }
    void Byline(const std::string& value) { setDataset("80", value); }
    void BylineTitle(const std::string& value) { setDataset("85", value); }
    void City(const std::string& value) { setDataset("90", value); }
    void ProvinceState(const std::string& value) { setDataset("95", value); }
    void CountryName(const std::string& value) { setDataset("101", value); }
    void OriginalTransmissionReference(const std::string& value) { setDataset("103", value); }
    void Headline(const std::string& value) { setDataset("105", value); }
    void Credit(const std::string& value) { setDataset("110", value); }
    void Source(const std::string& value) { setDataset("115", value); }
    void Caption(const std::string& value) { setDataset("120", value); }
    void CaptionWriter(const std::string& value) { setDataset("122", value); }
    void UniqueDocumentID(const std::string& value) { setDataset("187", value); }
    // The whole value list of the dataset, replacing what was there.
    void Keywords(const TagValues& values) { setList("25", values); }
    void SupplimentalCategories(const TagValues& values) { setList("20", values); }

protected:
    void ProcessRawData(const std::string& block) override;
    std::string GetDataAsRawData() override;
    std::string handleStringValue(const std::string& tag, const TagValue& value) override;
    void CreateTagNameCache() override;

private:
    void setDataset(const char* key, const std::string& value);
    void setList(const char* key, const TagValues& values);
};

} // namespace skyloom
