#pragma once
// The tag store at the root of the metadata family: tag key to an ordered list of values, with a
// name and a field type per tag, and hooks through which each tag object supplies its names,
// types, value texts and raw-block parsing.

#include "main/metadata/keyedtable.h"
#include "main/metadata/tagvalue.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace skyloom {

class ImageMetaData;

namespace metadata {
// The store's failure for a key it does not hold (positions outside a list fail with
// std::out_of_range).
class KeyNotFound : public std::runtime_error {
public:
    explicit KeyNotFound(const std::string& key) : std::runtime_error("no tag " + key) {}
};
} // namespace metadata

class TiffDataCoreClass {
public:
    template <typename T> using Dictionary = metadata::KeyedTable<T>;

    TiffDataCoreClass() = default;
    virtual ~TiffDataCoreClass() = default;
    TiffDataCoreClass(const TiffDataCoreClass&) = delete;
    TiffDataCoreClass& operator=(const TiffDataCoreClass&) = delete;

    static std::string AsHex(std::string_view text);

    // Appends the value (or each of the values) to the tag and records its field type.
    void AddData(const std::string& tag, std::int32_t type, const TagValue& value);
    void AddData(const std::string& tag, std::int32_t type, TagValue&& value);
    void AddData(const std::string& tag, std::int32_t type, const TagValues& values);
    void AddData(const std::string& tag, std::int32_t type, TagValues&& values);
    virtual void Constructor();

    // Value at index (from 1). Throws KeyNotFound for an absent tag, std::out_of_range for an
    // absent index.
    virtual TagValue Value(const std::string& tag, std::int32_t index) const;
    // The assignment form: replaces a single value, else drops the item at index and appends.
    // An absent tag gets the value; a present one throws std::out_of_range for an index outside
    // its list.
    virtual void setValue(const std::string& tag, std::int32_t index, const TagValue& value);
    // Key at position index (from 0); throws std::out_of_range outside the store.
    virtual std::string Key(std::int32_t index) const;
    virtual std::int32_t Count() const;
    virtual TagValue Lookup(const std::string& tag, const TagValue& fallback,
                            std::int32_t index) const;
    virtual bool hasKey(const std::string& tag) const;
    // The tag's display text: all stored values, one value, or the given values.
    std::string StringValue(const std::string& tag);
    std::string StringValue(const std::string& tag, const TagValue& value);
    std::string StringValue(const std::string& tag, const TagValues& values);
    virtual std::string TagName(const std::string& tag);
    virtual std::int32_t TagType(const std::string& tag);
    virtual void ReadRawData(const std::string& block);
    virtual std::string asRawData();
    virtual std::int32_t ValueCount(const std::string& tag) const;
    // Removes the item at index; the tag goes when none is left. Throws KeyNotFound for an
    // absent tag, std::out_of_range for an absent index.
    virtual void Remove(const std::string& tag, std::int32_t index);

    // An estimate of the bytes the tags would take as TIFF directory entries with their values.
    double TIFFBlockSize();
    std::string asTIFFData() { return {}; }

    // The stored values of a tag (empty for an absent tag).
    const TagValues& values(const std::string& tag) const;

    ImageMetaData* parent = nullptr;
    std::optional<std::string> myRawData;

protected:
    // Value at index when stored, else nil.
    TagValue Get(const std::string& tag, std::int32_t index) const;
    // A value that is not nil is stored at index; nil removes the first value.
    void Set(const std::string& tag, const TagValue& value, std::int32_t index);
    static Date stringToDate(const std::string& text);

    // Hooks with empty defaults.
    virtual std::string handleStringValue(const std::string& tag, const TagValue& value);
    virtual void CreateTagNameCache() {}
    virtual void CreateTagTypeCache() {}
    virtual void ProcessRawData(const std::string& block);
    virtual std::string GetDataAsRawData() { return {}; }
    virtual std::string ReturnTagName(const std::string& tag);
    virtual std::int32_t ReturnTagType(const std::string& tag);

    // Drops every tag; the types recorded for them stay.
    void clearTags();

    // Each tag's recorded type is its entry's mark.
    Dictionary<TagValues> AllData;
    // Shared by every object of a class: built once, never changed.
    std::shared_ptr<const Dictionary<std::string>> TagNameCache;
    // Whether types are set up: by CreateTagTypeCache or by the first AddData. A class's own
    // type table, shared by all its objects, then stands behind the recorded types.
    bool TagTypeCache = false;
    std::shared_ptr<const Dictionary<std::int32_t>> TagTypeTable;

private:
    // Records the type of the tag at the entry.
    void recordType(Dictionary<TagValues>::iterator at, std::int32_t type) {
        AllData.mark(at, type);
        TagTypeCache = true;
    }

    // The types recorded for tags removed since: a recorded type outlives its tag.
    Dictionary<std::int32_t> removedTypes_;

    // The display text of a present tag's values.
    std::string describeValues(const std::string& tag, const TagValues& values);
};

} // namespace skyloom
