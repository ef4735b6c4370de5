#pragma once
// A directory's table of known tags: each tag's hexadecimal key, its name and its type, and the
// name and type caches a data object fills from it.

#include "main/metadata/tagstore.h"

#include <cstdint>
#include <string>

namespace skyloom::metadata {

struct DirectoryTag {
    const char* key;
    const char* name;
    std::int32_t type;
};

using NameTable = std::shared_ptr<const TiffDataCoreClass::Dictionary<std::string>>;

// A name table from key and name pairs; a class builds its own once and shares it.
template <typename Entry, std::size_t N, typename Key, typename Name>
NameTable namesOf(const Entry (&entries)[N], Key key, Name name) {
    auto table = std::make_shared<TiffDataCoreClass::Dictionary<std::string>>();
    for (const Entry& entry : entries) {
        (*table)[entry.*key] = entry.*name;
    }
    return table;
}

template <std::size_t N> NameTable namesOf(const DirectoryTag (&tags)[N]) {
    return namesOf(tags, &DirectoryTag::key, &DirectoryTag::name);
}

using TypeTable = std::shared_ptr<const TiffDataCoreClass::Dictionary<std::int32_t>>;

template <std::size_t N> TypeTable typesOf(const DirectoryTag (&tags)[N]) {
    auto table = std::make_shared<TiffDataCoreClass::Dictionary<std::int32_t>>();
    for (const DirectoryTag& tag : tags) {
        (*table)[tag.key] = tag.type;
    }
    return table;
}

// Sets the object's type cache up over the class's shared table.
inline void useTypes(bool& ready, TypeTable& slot, const TypeTable& table) {
    ready = true;
    slot = table;
}

} // namespace skyloom::metadata
