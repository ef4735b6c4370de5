#include "main/metadata/iptcdata.h"

#include "main/metadata/bytes.h"
#include "main/metadata/imagemetadata.h"

namespace skyloom {

namespace {

struct Dataset {
    const char* key;
    const char* name;
};

constexpr Dataset kDatasets[] = {
#include "main/metadata/iptcnames.inc"
};

// A dataset value is at most this long, so its 16-bit length never wraps.
constexpr std::size_t kLongestValue = 32767;

} // namespace

void IPTCDataObject::setDataset(const char* key, const std::string& value) {
    if (value.empty() && hasKey(key)) {
        Remove(key, 1);
    } else {
        setValue(key, 1, value);
    }
}

void IPTCDataObject::setList(const char* key, const TagValues& values) {
    AllData[key] = values;
}

void IPTCDataObject::CreateTagNameCache() {
    TagNameCache.emplace();
    for (const Dataset& d : kDatasets) {
        (*TagNameCache)[d.key] = d.name;
    }
}

std::string IPTCDataObject::handleStringValue(const std::string& tag, const TagValue& value) {
    if (metadata::isNil(value)) {
        return metadata::toText(Lookup(tag, std::string(), 1));
    }
    return metadata::toText(value);
}

void IPTCDataObject::ProcessRawData(const std::string& block) {
    ImageMetaData* owner = parent;
    auto report = [&](const std::string& line) {
        if (owner) {
            owner->AppendToStringResult(line);
        }
    };
    const bool reporting = owner && !owner->DisableStringReport;
    report("    IPTC Data");
    std::uint64_t at = 0;
    const std::uint64_t size = block.size();
    while (metadata::fits(at, 6, size)) {
        const auto marker = static_cast<std::int16_t>(metadata::readNumber(block, at, 2, false));
        const std::string dataset =
            std::to_string(static_cast<unsigned char>(block[static_cast<std::size_t>(at) + 2]));
        const std::uint32_t lengthField = metadata::readNumber(block, at + 3, 2, false);
        if (lengthField & 0x8000) {
            // The extended form: the length's own byte count follows, not the value.
            report("        !Extended dataset length for ID:" + dataset + ", walk ended");
            return;
        }
        const std::uint64_t length = lengthField;
        const std::uint64_t start = at + 5;
        if (!metadata::fits(start, length, size)) {
            report("Tagwell encountered an OutOfBoundsException while processing RAWData");
            return;
        }
        std::string text =
            block.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
        if (static_cast<std::uint16_t>(marker) == 0x1C02) {
            if (dataset == "0") {
                text = text.empty() ? std::string()
                                    : std::to_string(static_cast<unsigned char>(text.back()));
            } else {
                AddData(dataset, 2, text);
            }
            if (owner) {
                owner->AddData(dataset, 2, text);
            }
            if (reporting) {
                report("        " + TagName(dataset) + ": " + text);
            }
        } else if (reporting) {
            report("        !Unknown TagType:" + std::to_string(marker) + ", ID:" + dataset +
                   ", Len:" + std::to_string(length) + ", Value:" + text.substr(0, 30));
        }
        at = start + length;
    }
}

std::string IPTCDataObject::GetDataAsRawData() {
    metadata::Bytes out;
    auto put = [&](const std::string& key, const std::string& value) {
        if (value.size() > kLongestValue) {
            return;
        }
        out += "\x1C\x02";
        metadata::putU8(out, static_cast<std::uint32_t>(std::stoi(key)));
        metadata::putU16(out, static_cast<std::uint32_t>(value.size()));
        out += value;
    };
    put("0", std::string("\x00\x02", 2));
    for (const auto& [key, values] : AllData) {
        int number = 0;
        try {
            number = std::stoi(key);
        } catch (const std::exception&) {
            continue;
        }
        if (number < 1 || number > 255) {
            continue;
        }
        for (const TagValue& v : values) {
            put(key, metadata::toText(v));
        }
    }
    return out;
}

} // namespace skyloom
