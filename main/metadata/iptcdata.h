#pragma once
// IPTC-IIM record 2 datasets, keyed by dataset number in decimal.

#include "main/metadata/tagstore.h"

namespace skyloom {

class IPTCDataObject : public TiffDataCoreClass {
public:
    IPTCDataObject() { Constructor(); }

    // 0 writes texts as ASCII, 1 as UTF-8.
    std::int32_t useEncoding = 0;

    // Text datasets: the first value; an empty text removes a present dataset's first value.
#define IPTC_TEXT(name, key)                                                                       \
    std::string name() const {                                                                     \
        return datasetText(key);                                                                   \
    }                                                                                              \
    void set##name(const std::string& value) {                                                     \
        setDataset(key, value);                                                                    \
    }
#include "main/metadata/iptcaccessors.inc"
#undef IPTC_TEXT

    // The dataset's value list itself (nullptr when absent); the setter replaces it.
    TagValues* Keywords() {
        return listOf("25");
    }
    void setKeywords(const TagValues& values) {
        setList("25", values);
    }
    TagValues* SupplimentalCategories() {
        return listOf("20");
    }
    void setSupplimentalCategories(const TagValues& values) {
        setList("20", values);
    }

protected:
    void ProcessRawData(const std::string& block) override;
    std::string GetDataAsRawData() override;
    std::string handleStringValue(const std::string& tag, const TagValue& value) override;
    void CreateTagNameCache() override;

private:
    // The envelope record (record 1) as read and the record version read, written back when
    // the envelope declares UTF-8 (coded character set ESC % G).
    std::string envelope_;
    std::string recordVersion_;
    bool declaresUtf8_ = false;

    void setDataset(const char* key, const std::string& value);
    void setList(const char* key, const TagValues& values);
    std::string datasetText(const char* key) const;
    TagValues* listOf(const char* key);
};

} // namespace skyloom
