#include "main/metadata/colorprofile.h"

#include "main/metadata/bytes.h"
#include "main/metadata/imagemetadata.h"

#include <cstdio>

namespace skyloom {

namespace {

constexpr std::uint64_t kHeaderSize = 128;
// A profile names at most this many tags (the table itself must fit in the data as well).
constexpr std::uint32_t kMostTags = 1024;

struct Word {
    const char* signature;
    const char* text;
};

constexpr Word kDevices[] = {
    {"scnr", "Input Device profile"},          {"mntr", "Display Device profile"},
    {"prtr", "Output Device profile"},         {"link", "DeviceLink profile"},
    {"spac", "ColorSpace Conversion profile"}, {"abst", "Abstract profile"},
    {"nmcl", "Named colour profile"},
};

constexpr Word kPlatforms[] = {
    {"APPL", "Apple Computer, Inc."},
    {"MSFT", "Microsoft Corporation"},
    {"SGI ", "Silicon Graphics, Inc."},
    {"SUNW", "Sun Microsystems, Inc."},
};

std::string wordFor(const std::string& signature, const Word* table, std::size_t count,
                    const std::string& unchanged) {
    for (std::size_t i = 0; i < count; ++i) {
        if (signature == table[i].signature) {
            return table[i].text;
        }
    }
    return unchanged;
}

std::string trimmedSignature(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) {
        text.pop_back();
    }
    return text;
}

} // namespace

void ColorProfileObject::Constructor() {
    AllData.clear();
    TagType(std::string());
}

void ColorProfileObject::CreateTagNameCache() {
    TagNameCache.emplace();
    static constexpr Word kNames[] = {
        {"A2B0", "AToB0"},
        {"A2B1", "AToB1"},
        {"A2B2", "AToB2"},
        {"B2A0", "BToA0"},
        {"B2A1", "BToA1"},
        {"B2A2", "BToA2"},
        {"desc", "Profile Description"},
        {"cprt", "Copyright"},
        {"wtpt", "Media White Point"},
        {"tech", "Technology"},
        {"dmnd", "Device Manufacturer"},
        {"dmdd", "Device Model"},
    };
    for (const Word& w : kNames) {
        (*TagNameCache)[w.signature] = w.text;
    }
}

std::string ColorProfileObject::handleStringValue(const std::string&, const TagValue& value) {
    return AsHex(std::string_view(metadata::toText(value)).substr(0, 30));
}

void ColorProfileObject::ProcessColorProfile() {
    const std::string& data = RawData;
    if (data.size() <= kHeaderSize) {
        return;
    }
    auto number = [&](std::uint64_t at, int width) {
        return metadata::readNumber(data, at, width, false);
    };
    PreferredCMMType = trimmedSignature(data.substr(4, 4));
    const std::uint32_t version = number(8, 4);
    ProfileVersion =
        static_cast<double>(version >> 24) + static_cast<double>((version >> 20) & 15) / 10.0;
    ProfileDevice = wordFor(data.substr(12, 4), kDevices, std::size(kDevices), ProfileDevice);
    ColorSpace = trimmedSignature(data.substr(16, 4));
    PCS = trimmedSignature(data.substr(20, 4));
    Date created;
    created.year = static_cast<int>(number(24, 2));
    created.month = static_cast<int>(number(26, 2));
    created.day = static_cast<int>(number(28, 2));
    created.hour = static_cast<int>(number(30, 2));
    created.minute = static_cast<int>(number(32, 2));
    created.second = static_cast<int>(number(34, 2));
    CreatedDate = created;
    PrimaryPlatform =
        wordFor(data.substr(40, 4), kPlatforms, std::size(kPlatforms), PrimaryPlatform);
    AddData("dmnd", 2, data.substr(48, 4));
    AddData("dmdd", 2, data.substr(52, 4));

    ImageMetaData* owner = parent;
    const bool reporting = owner && !owner->DisableStringReport;
    if (reporting) {
        char versionText[32];
        std::snprintf(versionText, sizeof versionText, "%.1f", ProfileVersion);
        owner->AppendToStringResult("ICC Color Profile");
        owner->AppendToStringResult("    Color Space: " + ColorSpace);
        owner->AppendToStringResult("    Created Date: " + created.isoText());
        owner->AppendToStringResult("    Max Parts: " + std::to_string(MaxParts));
        owner->AppendToStringResult("    Part Count: " + std::to_string(PartCount));
        owner->AppendToStringResult("    PCS: " + PCS);
        owner->AppendToStringResult("    Preferred CMM Type: " + PreferredCMMType);
        owner->AppendToStringResult("    Primary Platform: " + PrimaryPlatform);
        owner->AppendToStringResult("    Profile Device: " + ProfileDevice);
        owner->AppendToStringResult("    Profile Version: " + std::string(versionText));
    }

    const std::uint32_t count = number(kHeaderSize, 4);
    if (count > kMostTags) {
        return;
    }
    // Tags may share bytes, but all of them together copy at most twice the profile.
    std::uint64_t copyLeft = 2 * std::uint64_t(data.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t entry = kHeaderSize + 4 + std::uint64_t(i) * 12;
        if (!metadata::fits(entry, 12, data.size())) {
            return;
        }
        const std::string signature = data.substr(static_cast<std::size_t>(entry), 4);
        const std::uint64_t offset = number(entry + 4, 4);
        const std::uint64_t size = number(entry + 8, 4);
        if (!metadata::fits(offset, size, data.size()) || size > copyLeft) {
            return;
        }
        copyLeft -= size;
        AddData(signature, 2,
                data.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(size)));
        if (reporting) {
            owner->AppendToStringResult("    " + TagName(signature) + " = " +
                                        StringValue(signature));
        }
    }
}

} // namespace skyloom
