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
        metadata::putU16(out, static_cast<std::uint32_t>(std::stoul(key, nullptr, 16)));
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
