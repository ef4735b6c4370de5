#include "main/metadata/photoshopdata.h"

#include "main/metadata/bytes.h"

namespace skyloom {

namespace {
struct Resource {
    const char* key;
    const char* name;
};
constexpr Resource kResources[] = {
#include "main/metadata/photoshopnames.inc"
};
} // namespace

void PhotoshopDataObject::CreateTagNameCache() {
    TagNameCache.emplace();
    for (const Resource& r : kResources) {
        (*TagNameCache)[r.key] = r.name;
    }
}

std::string PhotoshopDataObject::handleStringValue(const std::string&, const TagValue& value) {
    return AsHex(std::string_view(metadata::toText(value)).substr(0, 30));
}

std::string PhotoshopDataObject::GetDataAsRawData() {
    metadata::Bytes out;
    for (const auto& [key, values] : AllData) {
        if (values.empty() || key.size() != 4) {
            continue;
        }
        const std::string data = metadata::toText(values.front());
        if (data.size() > 0xFFFFFFF0u) {
            continue;
        }
        out += "8BIM";
        std::uint32_t id = 0;
        for (const char c : key) {
            const int digit = (c >= '0' && c <= '9')   ? c - '0'
                              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                                       : 0;
            id = (id << 4) | static_cast<std::uint32_t>(digit);
        }
        metadata::putU16(out, id);
        out.append(2, '\0');
        metadata::putU32(out, static_cast<std::uint32_t>(data.size()));
        out += data;
        if (data.size() % 2 == 1) {
            out.push_back('\0');
        }
    }
    return out;
}

} // namespace skyloom
