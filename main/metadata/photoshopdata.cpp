/*
 * Names, interprets and serialises Photoshop image resources, held as raw bytes under four-digit
 * hexadecimal keys. The accessors convert between those bytes and flags, a quality level or a URL,
 * and handleStringValue uses the same conversions for display text. GetDataAsRawData turns the
 * store back into a run of 8BIM blocks, the form ReadPhotoshopBlock parses.
 */
#include "main/metadata/photoshopdata.h"

#include "main/metadata/bytes.h"
#include "main/metadata/tagtable.h"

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
    // The table is built once, on the first call, and serves later objects too.
    static const metadata::NameTable names =
        metadata::namesOf(kResources, &Resource::key, &Resource::name);
    TagNameCache = names;
}

namespace {
bool flagOf(const TagValue& value) {
    return metadata::toText(value) != std::string(1, '\0');
}
} // namespace

std::int32_t PhotoshopDataObject::convertQualityToInteger(const std::string& data) {
    if (data.size() < 2) {
        return 0;
    }
    // The stored level is signed and big-endian: FF FD is -3 and gives 1, 00 08 gives 12.
    const auto level = static_cast<std::int16_t>(metadata::readNumber(data, 0, 2, false));
    return (level >= -3 && level <= 8) ? level + 4 : 0;
}

bool PhotoshopDataObject::Copyright() const {
    // An absent resource is false; the key is checked first because flagOf takes anything but a
    // single 00 as true, even empty data.
    return hasKey("040A") && flagOf(Value("040A", 1));
}

void PhotoshopDataObject::setCopyright(bool value) {
    setValue("040A", 1, std::string(1, value ? '\x01' : '\0'));
}

bool PhotoshopDataObject::Watermark() const {
    return hasKey("0410") && flagOf(Value("0410", 1));
}

void PhotoshopDataObject::setWatermark(bool value) {
    setValue("0410", 1, std::string(1, value ? '\x01' : '\0'));
}

std::int32_t PhotoshopDataObject::JPEGQuality() const {
    return convertQualityToInteger(metadata::toText(Lookup("0406", std::string(), 1)));
}

void PhotoshopDataObject::setJPEGQuality(std::int32_t value) {
    std::string field;
    if (value >= 1 && value <= 3) {
        field = std::string("\xFF") + static_cast<char>(0xFC + value);
    } else {
        // Nothing is clamped: 12 becomes 00 08, while 0 becomes 00 FC, that is 252, which reads
        // back as 0.
        field = std::string(1, '\0') + static_cast<char>((value - 4) & 0xFF);
    }
    // The old value's last three bytes follow the new level, so a five-byte resource keeps its
    // length. A missing resource gets 00 00 01, and a value of three bytes or fewer is kept whole.
    std::string old =
        hasKey("0406") ? metadata::toText(Value("0406", 1)) : std::string("\x00\x00\x01", 3);
    if (old.size() > 3) {
        old = old.substr(old.size() - 3);
    }
    setValue("0406", 1, field + old);
}

std::string PhotoshopDataObject::URL() const {
    return metadata::toText(Get("040B", 1));
}

void PhotoshopDataObject::setURL(const std::string& value) {
    Set("040B", value, 1);
}

std::string PhotoshopDataObject::handleStringValue(const std::string& tag, const TagValue& value) {
    using metadata::sameText;
    const std::string text = metadata::toText(value);
    if (sameText(tag, "040A") || sameText(tag, "0410") || sameText(tag, "0411")) {
        return flagOf(value) ? "True" : "False";
    }
    if (sameText(tag, "040B")) {
        return text;
    }
    if (sameText(tag, "0406")) {
        // Levels 10 to 12 read Maximum, 8 and 9 High, 5 to 7 Medium, 1 to 4 Low; 0 gets no word.
        const std::int32_t q = convertQualityToInteger(text);
        const char* word = q > 9   ? " (Maximum)"
                           : q > 7 ? " (High)"
                           : q > 4 ? " (Medium)"
                           : q > 0 ? " (Low)"
                                   : "";
        return std::to_string(q) + word;
    }
    if (sameText(tag, "03EA")) {
        return "plist data";
    }
    return AsHex(std::string_view(text).substr(0, 30));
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
            // Each digit shifts in four bits, so "040A" becomes 0x040A; a character that is no
            // hexadecimal digit counts as 0.
            id = (id << 4) | static_cast<std::uint32_t>(digit);
        }
        metadata::putU16(out, id);
        // An empty name: a zero length byte and one more to make the field even.
        out.append(2, '\0');
        metadata::putU32(out, static_cast<std::uint32_t>(data.size()));
        out += data;
        // The padding byte is not counted in the size written above: three bytes of data take
        // four.
        if (data.size() % 2 == 1) {
            out.push_back('\0');
        }
    }
    return out;
}

} // namespace skyloom
