/*
 * Keeps lists of values under tag keys, with one field type per tag, and answers questions about
 * their names, types and display texts. Values are added by AddData, which also records the type,
 * and are reached by an index from 1, while Key counts positions from 0. Names and types are
 * looked up in stored tables first and then asked of the virtual hooks, which a derived class
 * overrides. Types of removed tags are kept apart, so they still answer after the tag is gone. A
 * raw block is stored before it is parsed and serves as the fallback when the object produces no
 * raw data of its own.
 */
#include "main/metadata/tagstore.h"

#include "main/metadata/bytes.h"

#include <iterator>
#include <stdexcept>

namespace skyloom {

namespace {
const TagValues kNoValues;
// Upper bound on the list items one display text shows.
constexpr std::size_t kShownItems = 6;
} // namespace

std::string TiffDataCoreClass::AsHex(std::string_view text) {
    return metadata::hexOf(text);
}

// The type belongs to the tag, not to the single value, so the values gathered under one tag share
// it.
void TiffDataCoreClass::AddData(const std::string& tag, std::int32_t type, const TagValue& value) {
    const auto at = AllData.insert(tag);
    at->second.push_back(value);
    recordType(at, type);
}

void TiffDataCoreClass::AddData(const std::string& tag, std::int32_t type, TagValue&& value) {
    const auto at = AllData.insert(tag);
    at->second.push_back(std::move(value));
    recordType(at, type);
}

void TiffDataCoreClass::AddData(const std::string& tag, std::int32_t type,
                                const TagValues& values) {
    const auto at = AllData.insert(tag);
    at->second.insert(at->second.end(), values.begin(), values.end());
    recordType(at, type);
}

void TiffDataCoreClass::AddData(const std::string& tag, std::int32_t type, TagValues&& values) {
    const auto at = AllData.insert(tag);
    TagValues& stored = at->second;
    // A list that is still empty takes over the whole vector, which spares moving the values one
    // by one.
    if (stored.empty()) {
        stored = std::move(values);
    } else {
        stored.insert(stored.end(), std::make_move_iterator(values.begin()),
                      std::make_move_iterator(values.end()));
    }
    recordType(at, type);
}

void TiffDataCoreClass::clearTags() {
    // The types are marks on the entries and would go with them, so they must be copied out before
    // the table is cleared.
    for (auto it = AllData.begin(); it != AllData.end(); ++it) {
        if (const std::int32_t* type = AllData.markOf(it)) {
            removedTypes_[it->first] = *type;
        }
    }
    AllData.clear();
}

void TiffDataCoreClass::Constructor() {
    clearTags();
}

TagValue TiffDataCoreClass::Value(const std::string& tag, std::int32_t index) const {
    const auto it = AllData.find(tag);
    if (it == AllData.end()) {
        throw metadata::KeyNotFound(tag);
    }
    if (index < 1 || static_cast<std::size_t>(index) > it->second.size()) {
        throw std::out_of_range("no value " + std::to_string(index) + " of tag " + tag);
    }
    return it->second[static_cast<std::size_t>(index - 1)];
}

void TiffDataCoreClass::setValue(const std::string& tag, std::int32_t index,
                                 const TagValue& value) {
    auto it = AllData.find(tag);
    if (it == AllData.end()) {
        // An absent tag takes the value whatever the index, even 0 or 5. No type is recorded on
        // this path; TagType has to find one elsewhere.
        AllData[tag].push_back(value);
        return;
    }
    TagValues& values = it->second;
    // A tag read without values takes its first one.
    if (values.empty() && index == 1) {
        values.push_back(value);
        return;
    }
    if (index < 1 || static_cast<std::size_t>(index) > values.size()) {
        throw std::out_of_range("no value " + std::to_string(index) + " of tag " + tag);
    }
    // The new value goes to the end, not into the gap: setting index 1 of a, b, c to x leaves b,
    // c, x. The position is kept just when the index names the last value.
    values.erase(values.begin() + (index - 1));
    values.push_back(value);
}

std::string TiffDataCoreClass::Key(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= AllData.size()) {
        throw std::out_of_range("no key at " + std::to_string(index));
    }
    return AllData.nth(static_cast<std::size_t>(index)).first;
}

std::int32_t TiffDataCoreClass::Count() const {
    return static_cast<std::int32_t>(AllData.size());
}

// The form of Value for callers that expect gaps: an absent tag or an index outside the list gives
// the fallback instead of an exception. Both are tested before Value is called.
TagValue TiffDataCoreClass::Lookup(const std::string& tag, const TagValue& fallback,
                                   std::int32_t index) const {
    if (!hasKey(tag)) {
        return fallback;
    }
    const TagValues& stored = values(tag);
    if (index < 1 || static_cast<std::size_t>(index) > stored.size()) {
        return fallback;
    }
    return Value(tag, index);
}

bool TiffDataCoreClass::hasKey(const std::string& tag) const {
    return AllData.find(tag) != AllData.end();
}

// Returns a reference, not a copy; an absent tag gets the shared empty list. Don't hold the
// reference across changes to the store, which may drop the list behind it.
const TagValues& TiffDataCoreClass::values(const std::string& tag) const {
    const auto it = AllData.find(tag);
    return it == AllData.end() ? kNoValues : it->second;
}

std::string TiffDataCoreClass::StringValue(const std::string& tag) {
    const auto it = AllData.find(tag);
    return it == AllData.end() ? std::string() : describeValues(tag, it->second);
}

std::string TiffDataCoreClass::StringValue(const std::string& tag, const TagValue& value) {
    if (!hasKey(tag)) {
        return {};
    }
    // Nil stands for "no particular value" and shows the whole stored list. Another value is
    // described by itself and need not be stored under the tag.
    if (metadata::isNil(value)) {
        return StringValue(tag);
    }
    return handleStringValue(tag, value);
}

std::string TiffDataCoreClass::StringValue(const std::string& tag, const TagValues& values) {
    if (!hasKey(tag)) {
        return {};
    }
    return describeValues(tag, values);
}

// A single value stands without brackets, an empty list gives "[]". Seven values whose texts are 1
// to 7 give "[1, 2, 3, 4, 5, 6...]".
std::string TiffDataCoreClass::describeValues(const std::string& tag, const TagValues& values) {
    if (values.size() == 1) {
        return handleStringValue(tag, values.front());
    }
    std::string text = "[";
    for (std::size_t i = 0; i < values.size() && i < kShownItems; ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += handleStringValue(tag, values[i]);
    }
    if (values.size() > kShownItems) {
        text += "...";
    }
    return text + "]";
}

// The cache is built on first use. If CreateTagNameCache leaves it unset, as the default does, the
// next call tries again. An empty name counts as not found, so it passes on to ReturnTagName and
// then to the "unknown" text.
std::string TiffDataCoreClass::TagName(const std::string& tag) {
    if (!TagNameCache) {
        CreateTagNameCache();
    }
    std::string name;
    if (TagNameCache) {
        const auto it = TagNameCache->find(tag);
        if (it != TagNameCache->end()) {
            name = it->second;
        }
    }
    if (name.empty()) {
        name = ReturnTagName(tag);
    }
    if (name.empty()) {
        name = "unknown TagID: \"" + tag + "\"";
    }
    return name;
}

// The sources are tried from the most specific to the most general: the type recorded on the
// entry, the one left by a removed tag, the class table, then the hook. The recorded ones are not
// missed by the flag test, because recordType raises the flag.
std::int32_t TiffDataCoreClass::TagType(const std::string& tag) {
    if (!TagTypeCache) {
        CreateTagTypeCache();
    }
    if (TagTypeCache) {
        const auto it = AllData.find(tag);
        if (const std::int32_t* type = it == AllData.end() ? nullptr : AllData.markOf(it)) {
            return *type;
        }
        if (!removedTypes_.empty()) {
            // A tag added with type 3 and then removed still answers 3 here, ahead of the class
            // table.
            const auto removed = removedTypes_.find(tag);
            if (removed != removedTypes_.end()) {
                return removed->second;
            }
        }
        if (TagTypeTable) {
            const auto known = TagTypeTable->find(tag);
            if (known != TagTypeTable->end()) {
                return known->second;
            }
        }
    }
    return ReturnTagType(tag);
}

void TiffDataCoreClass::ReadRawData(const std::string& block) {
    // The block is kept before parsing so that asRawData can return it when GetDataAsRawData gives
    // nothing.
    myRawData = block;
    ProcessRawData(block);
}

std::string TiffDataCoreClass::asRawData() {
    std::string raw = GetDataAsRawData();
    if (raw.empty() && myRawData) {
        return *myRawData;
    }
    return raw;
}

std::int32_t TiffDataCoreClass::ValueCount(const std::string& tag) const {
    return static_cast<std::int32_t>(values(tag).size());
}

void TiffDataCoreClass::Remove(const std::string& tag, std::int32_t index) {
    auto it = AllData.find(tag);
    if (it == AllData.end()) {
        throw metadata::KeyNotFound(tag);
    }
    TagValues& stored = it->second;
    // The type must be saved before the erase, which takes the mark and the iterator with it.
    auto drop = [&] {
        if (const std::int32_t* type = AllData.markOf(it)) {
            removedTypes_[it->first] = *type;
        }
        AllData.erase(it);
    };
    // A tag stored without values has no first value to erase, yet index 1 removes the tag rather
    // than throwing.
    if (stored.empty() && index == 1) {
        drop();
        return;
    }
    if (index < 1 || static_cast<std::size_t>(index) > stored.size()) {
        throw std::out_of_range("no value " + std::to_string(index) + " of tag " + tag);
    }
    stored.erase(stored.begin() + (index - 1));
    // A tag does not stay behind with an empty list once its last value is removed.
    if (stored.empty()) {
        drop();
    }
}

double TiffDataCoreClass::TIFFBlockSize() {
    double sum = 0;
    for (std::int32_t i = 0; i < Count(); ++i) {
        const std::string key = Key(i);
        // Starts from one more than the number of values, then scales by the type's width. One
        // SHORT gives 2 * 2 = 4 bytes and adds 12 to the sum; three give 8 and add 16.
        double n = ValueCount(key) + 1;
        switch (TagType(key)) {
        case 2:
        case 7:
            // Text and raw bytes are measured by the length of the first value's text, replacing
            // the count.
            n = static_cast<double>(metadata::toText(Lookup(key, std::string(), 1)).size());
            break;
        case 3:
        case 8:
            n *= 2;
            break;
        case 4:
        case 9:
        case 11:
            n *= 4;
            break;
        case 5:
        case 10:
            n *= 8;
            break;
        default:
            break;
        }
        // Eight bytes stand for tag, type and count; the value part takes at least the four bytes
        // of the entry's last field.
        sum += 8 + (n < 4 ? 4 : n);
    }
    return sum;
}

TagValue TiffDataCoreClass::Get(const std::string& tag, std::int32_t index) const {
    return Lookup(tag, TagValue{}, index);
}

void TiffDataCoreClass::Set(const std::string& tag, const TagValue& value, std::int32_t index) {
    if (!metadata::isNil(value)) {
        // Nil ignores the index and removes the first value. The key test makes clearing an absent
        // tag do nothing, where Remove would throw KeyNotFound.
        setValue(tag, index, value);
    } else if (hasKey(tag)) {
        Remove(tag, 1);
    }
}

Date TiffDataCoreClass::stringToDate(const std::string& text) {
    return dateFromExifText(text);
}

// With this default a tag of one value shows as empty text, and one of two values as "[, ]".
std::string TiffDataCoreClass::handleStringValue(const std::string&, const TagValue&) {
    return {};
}

// Without an override ReadRawData just stores the block, and the tags stay as they are.
void TiffDataCoreClass::ProcessRawData(const std::string&) {}

std::string TiffDataCoreClass::ReturnTagName(const std::string&) {
    return {};
}

// 0 means that no type is known; serialiseBlock writes such a tag as type 7.
std::int32_t TiffDataCoreClass::ReturnTagType(const std::string&) {
    return 0;
}

} // namespace skyloom
