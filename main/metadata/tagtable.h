#pragma once
// A directory's table of known tags: each tag's hexadecimal key, its name and its type, and the
// name and type caches a data object fills from it.

#include "main/metadata/tagstore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace skyloom::metadata {

struct DirectoryTag {
    const char* key;
    const char* name;
    std::int32_t type;
};

template <std::size_t N>
void fillNames(std::optional<TiffDataCoreClass::Dictionary<std::string>>& cache,
               const DirectoryTag (&tags)[N]) {
    cache.emplace();
    for (const DirectoryTag& tag : tags) {
        (*cache)[tag.key] = tag.name;
    }
}

template <std::size_t N>
void fillTypes(std::optional<TiffDataCoreClass::Dictionary<std::int32_t>>& cache,
               const DirectoryTag (&tags)[N]) {
    cache.emplace();
    for (const DirectoryTag& tag : tags) {
        (*cache)[tag.key] = tag.type;
    }
}

} // namespace skyloom::metadata
