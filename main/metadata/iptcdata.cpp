#include "main/metadata/iptcdata.h"

#include "main/metadata/bytes.h"
#include "main/metadata/imagemetadata.h"
#include "main/metadata/tagtable.h"

#include <charconv>
#include <map>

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

// Values are stored as UTF-8: bytes that already form UTF-8 (ASCII included) stay, anything
// else is taken as Latin-1, the IIM default repertoire.
std::string valueAsUtf8(const std::string& bytes) {
    return metadata::isValidUtf8(bytes) ? bytes : metadata::latin1ToUtf8(bytes);
}

// ASCII keeps 7-bit characters; every other character becomes one "?".
std::string asAscii(const std::string& text) {
    std::string out;
    for (const char32_t cp : metadata::utf8CodePoints(text)) {
        out.push_back(cp < 0x80 ? static_cast<char>(cp) : '?');
    }
    return out;
}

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

std::string IPTCDataObject::datasetText(const char* key) const {
    return metadata::toText(Lookup(key, std::string(), 1));
}

TagValues* IPTCDataObject::listOf(const char* key) {
    const auto it = AllData.find(key);
    return it == AllData.end() ? nullptr : &it->second;
}

void IPTCDataObject::CreateTagNameCache() {
    static const metadata::NameTable names =
        metadata::namesOf(kDatasets, &Dataset::key, &Dataset::name);
    TagNameCache = names;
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
    bool envelopeOfThisStream = false;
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
        const std::uint64_t start = at + 5;
        // A value running past the block is cut at its end, kept, and ends the walk.
        const bool cut = !metadata::fits(start, lengthField, size);
        const std::uint64_t length = cut ? size - start : lengthField;
        const std::string raw =
            block.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
        std::string text = valueAsUtf8(raw);
        if (static_cast<std::uint16_t>(marker) == 0x1C01 && !cut) {
            // The envelope of the stream read last.
            if (!envelopeOfThisStream) {
                envelope_.clear();
                envelopeOfThisStream = true;
            }
            envelope_ +=
                block.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(5 + length));
            if (dataset == "90") {
                declaresUtf8_ = raw == "\x1B%G";
            }
        }
        if (static_cast<std::uint16_t>(marker) == 0x1C02) {
            if (dataset == "0") {
                recordVersion_ = raw;
                text = raw.empty() ? std::string()
                                   : std::to_string(static_cast<unsigned char>(raw.back()));
            } else {
                AddData(dataset, 2, text);
            }
            if (owner) {
                owner->AddData(dataset, 2, dataset == "0" ? raw : text);
            }
            if (reporting) {
                report("        " + TagName(dataset) + ": " + text);
            }
        } else if (reporting) {
            report("        !Unknown TagType:" + std::to_string(marker) + ", ID:" + dataset +
                   ", Len:" + std::to_string(lengthField) + ", Value:" + text.substr(0, 30));
        }
        if (cut) {
            return;
        }
        at = start + length;
    }
}

std::string IPTCDataObject::GetDataAsRawData() {
    metadata::Bytes out;
    auto put = [&](int number, const std::string& value) {
        if (value.size() > kLongestValue) {
            return;
        }
        out += "\x1C\x02";
        metadata::putU8(out, static_cast<std::uint32_t>(number));
        metadata::putU16(out, static_cast<std::uint32_t>(value.size()));
        out += value;
    };
    // A record that declares UTF-8 keeps its envelope, its version and its text's bytes; one
    // that declares nothing is written as version 2 in the encoding asked for.
    const bool utf8 = declaresUtf8_;
    if (utf8) {
        out += envelope_;
    }
    put(0, utf8 && !recordVersion_.empty() ? recordVersion_ : std::string("\x00\x02", 2));
    // Datasets go out in ascending number, as IIM orders them within a record; keys that are no
    // dataset number from 1 to 255 are left out.
    std::map<int, const TagValues*> datasets;
    for (const auto& [key, values] : AllData) {
        if (key.empty() || key.size() > 3 ||
            key.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        int number = 0;
        const auto parsed = std::from_chars(key.data(), key.data() + key.size(), number);
        if (parsed.ec == std::errc() && number >= 1 && number <= 255) {
            datasets[number] = &values;
        }
    }
    for (const auto& [number, values] : datasets) {
        for (const TagValue& v : *values) {
            const std::string text = metadata::toText(v);
            put(number, useEncoding == 0 && !utf8 ? asAscii(text) : text);
        }
    }
    return out;
}

} // namespace skyloom
