/*
 * Decodes an ICC color profile held in RawData: the 128-byte header fills the object's properties,
 * and the tag table's entries go to AddData as raw bytes. ProcessColorProfile decodes all of
 * RawData under a budget of its own, while processCompleteSet takes what lies past the mark left
 * by its last call and draws on the caller's budget; both end in decode. When the owner wants a
 * text report, decode adds lines for header fields and tags, with handleStringValue turning a
 * tag's bytes into text. RangeNumbers lets decode recognize tags that name the same bytes.
 */
#include "main/metadata/colorprofile.h"

#include "main/metadata/bytes.h"
#include "main/metadata/hooks.h"
#include "main/metadata/imagemetadata.h"
#include "main/metadata/tagtable.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace skyloom {

namespace {

constexpr std::uint64_t kHeaderSize = 128;

struct Word {
    const char* signature;
    const char* text;
};

constexpr Word kDevices[] = {
    {"scnr", "Input Device profile"},          {"mntr", "Display Device profile"},
    {"prtr", "Output Device profile"},         {"link", "DeviceLink profile"},
    {"spac", "ColorSpace Conversion profile"}, {"abst", "Abstract profile"},
    {"nmcl", "Named color profile"},
};

constexpr Word kPlatforms[] = {
    {"APPL", "Apple Computer, Inc."},
    {"MSFT", "Microsoft Corporation"},
    {"SGI ", "Silicon Graphics, Inc."},
    {"SUNW", "Sun Microsystems, Inc."},
};

// The lengths must agree, so the trailing space of a signature such as "SGI " counts, while ASCII
// case does not. unchanged answers for an unknown signature: decode passes the property's present
// value, which is thereby kept, and handleStringValue passes an empty text.
std::string wordFor(std::string_view signature, const Word* table, std::size_t count,
                    const std::string& unchanged) {
    for (std::size_t i = 0; i < count; ++i) {
        if (metadata::sameText(signature, table[i].signature)) {
            return table[i].text;
        }
    }
    return unchanged;
}

} // namespace

void ColorProfileObject::Constructor() {
    clearTags();
    TagType(std::string());
}

void ColorProfileObject::CreateTagNameCache() {
    static constexpr Word kNames[] = {
        {"A2B0", "AToB0"},
        {"A2B1", "AToB1"},
        {"A2B2", "AToB2"},
        {"bXYZ", "blueMatrixColumn"},
        {"bTRC", "blueTRC"},
        {"B2A0", "BToA0"},
        {"B2A1", "BToA1"},
        {"B2A2", "BToA2"},
        {"calt", "calibrationDateTime"},
        {"targ", "charTarget"},
        {"chad", "chromaticAdaptation"},
        {"chrm", "chromaticity"},
        {"clro", "colorantOrderTag"},
        {"clrt", "colorantTable"},
        {"clot", "colorantTableOut"},
        {"cprt", "copyright"},
        {"dmnd", "deviceMfgDesc"},
        {"dmdd", "deviceModelDesc"},
        {"gamt", "gamut"},
        {"kTRC", "grayTRC"},
        {"gXYZ", "greenMatrixColumn"},
        {"gTRC", "greenTRC"},
        {"lumi", "luminance"},
        {"meas", "measurement"},
        {"bkpt", "mediaBlackPoint"},
        {"wtpt", "mediaWhitePoint"},
        {"ncl2", "namedColor2"},
        {"resp", "outputResponse"},
        {"pre0", "preview0"},
        {"pre1", "preview1"},
        {"pre2", "preview2"},
        {"desc", "profileDescription"},
        {"pseq", "profileSequenceDesc"},
        {"rXYZ", "redmatrixColumn"},
        {"rTRC", "redTRC"},
        {"tech", "technology"},
        {"vued", "viewingCondDesc"},
        {"view", "ViewingConditions"},
    };
    // Built on the first call and reused by later ones.
    static const metadata::NameTable names =
        metadata::namesOf(kNames, &Word::signature, &Word::text);
    TagNameCache = names;
}

namespace {

constexpr Word kTechnologies[] = {
    {"fscn", "Film Scanner"},
    {"dcam", "Digital Camera"},
    {"rscn", "Reflective Scanner"},
    {"ijet", "Ink Jet Printer"},
    {"twax", "Thermal Wax Printer"},
    {"epho", "Electrophotographic Printer"},
    {"esta", "Electrostatic Printer"},
    {"dsub", "Dye Sublimation Printer"},
    {"rpho", "Photographic Paper Printer"},
    {"fprn", "Film Writer"},
    {"vidm", "Video Monitor"},
    {"vidc", "Video Camera"},
    {"pjtv", "Projection Television"},
    {"CRT ", "Cathode Ray Tube Television"},
    {"PMD ", "Passive Matrix Display"},
    {"AMD ", "Active Matrix Display"},
    {"KPCD", "Photo CD"},
    {"imgs", "Phot Image Setter"},
    {"grav", "Gravure"},
    {"offs", "Offset Lithography"},
    {"silk", "Silkscreen"},
    {"flex", "Flexography"},
};

// n bytes from start when they lie inside data, else the empty text.
std::string_view within(std::string_view data, std::uint64_t start, std::uint64_t n) {
    if (!metadata::fits(start, n, data.size())) {
        return {};
    }
    return data.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(n));
}

} // namespace

std::string ColorProfileObject::handleStringValue(const std::string& tag, const TagValue& value) {
    using metadata::sameText;
    // A text value is used in place and only other kinds are converted. data may refer to
    // converted, which therefore has to live until the end of the method.
    const std::string* held = metadata::textIn(value);
    const std::string converted = held ? std::string() : metadata::toText(value);
    const std::string& data = held ? *held : converted;
    if (sameText(tag, "0000")) {
        std::string text;
        for (std::size_t i = 0; i < data.size() && i < 4; ++i) {
            text += (i ? "." : "") + std::to_string(static_cast<unsigned char>(data[i]));
        }
        return text;
    }
    // An ICC element begins with a four-byte type and four reserved bytes, so the technology
    // signature stands at 8. Data shorter than 12 bytes gives an empty view, which matches no
    // entry.
    if (sameText(tag, "tech")) {
        return wordFor(within(data, 8, 4), kTechnologies, std::size(kTechnologies), {});
    }
    if (TagType(tag) == 7) {
        return AsHex(data);
    }
    if (const auto* rational = std::get_if<RationalPtr>(&value); rational && *rational) {
        return (*rational)->StringValue();
    }
    // From here on the type in the value's first four bytes decides, not the tag's name. A value
    // shorter than that matches none of the types.
    const std::string_view type = std::string_view(data).substr(0, 4);
    if (sameText(type, "text")) {
        // Drops the eight leading bytes and the last one, the terminating NUL, so 14 bytes give 5
        // characters. The size test keeps the subtraction from wrapping.
        return data.size() <= 9 ? std::string() : data.substr(8, data.size() - 9);
    }
    if (sameText(type, "desc")) {
        // The count includes the terminating NUL; a count of 0 or one past the data gives "".
        const std::uint32_t count = metadata::readNumber(data, 8, 4, false);
        const std::string_view text = count == 0 ? std::string_view() : within(data, 12, count - 1);
        return metadata::isValidUtf8(text) ? std::string(text) : metadata::latin1ToUtf8(text);
    }
    if (sameText(type, "mluc")) {
        // The first record's UTF-16 big-endian string.
        if (data.size() < 28) {
            return {};
        }
        // A 16-byte head and one 12-byte record make up the 28 bytes required above. The length is
        // in bytes and the offset counts from the start of the value: length 10 at offset 28 gives
        // five UTF-16 units.
        const std::uint32_t length = metadata::readNumber(data, 20, 4, false);
        const std::uint32_t offset = metadata::readNumber(data, 24, 4, false);
        return metadata::utf16ToUtf8(within(data, offset, length), false);
    }
    // Other types are given as their first 30 bytes, unconverted.
    return data.substr(0, 30);
}

namespace {

// Numbers the distinct data ranges of one profile's tags, so the tags that share a range can
// share one copy of it.
class RangeNumbers {
public:
    // The range's number: the next one when it is new.
    std::uint32_t of(std::uint64_t offset, std::uint64_t size) {
        // Both numbers come from four-byte fields, so size stays below 2^32 and cannot run into
        // the offset's half of the key.
        const std::uint64_t key = (offset << 32) | size;
        // One of the two containers is empty at any time, so the sum is the number of ranges so
        // far. Numbers therefore run 0, 1, 2 without gaps, which decode needs to index named.
        const auto next = static_cast<std::uint32_t>(small_.size() + hashed_.size());
        if (hashed_.empty()) {
            for (const auto& [k, number] : small_) {
                if (k == key) {
                    return number;
                }
            }
            small_.emplace_back(key, next);
            // The 33rd range moves them all into the map, and from then on a non-empty hashed_
            // sends each call there.
            if (small_.size() > kLinear) {
                hashed_.insert(small_.begin(), small_.end());
                small_.clear();
            }
            return next;
        }
        // emplace leaves a known key alone and returns its first number; next is used only for a
        // new one.
        return hashed_.emplace(key, next).first->second;
    }

private:
    static constexpr std::size_t kLinear = 32;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> small_;
    std::unordered_map<std::uint64_t, std::uint32_t> hashed_;
};

// What one tag value costs beyond its bytes, so a table of empty tags is bounded as well.
constexpr std::uint64_t kEntryCost = 32;
// Marks a range whose first tag is taken, in its count of tags.
constexpr std::uint32_t kTaken = 0x80000000u;

} // namespace

void ColorProfileObject::ProcessColorProfile() {
    // Four times the data with its extra zero byte: 999 bytes allow 4000.
    std::uint64_t bytesLeft = 4 * (std::uint64_t(RawData.size()) + 1);
    decode(RawData, bytesLeft);
}

void ColorProfileObject::processCompleteSet(std::uint64_t& bytesLeft) {
    // The mark moves to the end before decoding, so the next call begins with bytes added after
    // this one. min covers a RawData that has become shorter than the mark, where substr would
    // throw.
    const std::size_t from = std::min(setStart_, RawData.size());
    setStart_ = RawData.size();
    decode(std::string_view(RawData).substr(from), bytesLeft);
}

void ColorProfileObject::decode(std::string_view data, std::uint64_t& bytesLeft) {
    // Past this test each header read below lies inside data. Shorter data leaves the properties
    // as they are.
    if (data.size() <= kHeaderSize) {
        return;
    }
    auto number = [&](std::uint64_t at, int width) {
        return metadata::readNumber(data, at, width, false);
    };
    auto text = [&](std::size_t at) {
        return std::string(data.substr(at, 4));
    };
    PreferredCMMType = text(4);
    const std::uint32_t version = number(8, 4);
    // The top byte is the major number and the upper four bits of the next one the minor:
    // 0x02400000 gives 2 + 4 / 10 = 2.4.
    ProfileVersion =
        static_cast<double>(version >> 24) + static_cast<double>((version >> 20) & 15) / 10.0;
    ProfileDevice = wordFor(text(12), kDevices, std::size(kDevices), ProfileDevice);
    ColorSpace = text(16);
    PCS = text(20);
    Date created;
    created.year = static_cast<std::int16_t>(number(24, 2));
    created.month = static_cast<std::int16_t>(number(26, 2));
    created.day = static_cast<std::int16_t>(number(28, 2));
    created.hour = static_cast<std::int16_t>(number(30, 2));
    created.minute = static_cast<std::int16_t>(number(32, 2));
    created.second = static_cast<std::int16_t>(number(34, 2));
    CreatedDate = created;
    PrimaryPlatform = wordFor(text(40), kPlatforms, std::size(kPlatforms), PrimaryPlatform);
    // The header's manufacturer and model signatures go in before the table is read; a table entry
    // with the same name reaches AddData after them.
    AddData("dmnd", 2, text(48));
    AddData("dmdd", 2, text(52));

    ImageMetaData* owner = parent;
    const bool reporting = owner && !owner->DisableStringReport;
    if (reporting) {
        owner->AppendToStringResult("ICC Color Profile");
        owner->AppendToStringResult("    Color Space: " + ColorSpace);
        owner->AppendToStringResult("    Created Date: " + created.isoText());
        owner->AppendToStringResult("    Max Parts: " + std::to_string(MaxParts));
        owner->AppendToStringResult("    Part Count: " + std::to_string(PartCount));
        owner->AppendToStringResult("    PCS: " + PCS);
        owner->AppendToStringResult("    Preferred CMM Type: " + PreferredCMMType);
        owner->AppendToStringResult("    Primary Platform: " + PrimaryPlatform);
        owner->AppendToStringResult("    Profile Device: " + ProfileDevice);
        // "0.0": one decimal, in the user's separator like every other number of the report.
        std::string versionText = metadata::formatFixed(ProfileVersion, 1);
        if (const std::size_t point = versionText.find('.'); point != std::string::npos) {
            versionText.replace(point, 1, metadata::decimalSeparator());
        }
        owner->AppendToStringResult("    Profile Version: " + versionText);
    }

    // The tag table is read against the data and one extra zero byte, so a tag ending one byte
    // past the data is still taken.
    const std::uint64_t length = std::uint64_t(data.size()) + 1;
    // The count takes four bytes and one entry twelve, so 144 are needed; with the extra byte, 143
    // bytes of data are enough.
    if (length < kHeaderSize + 16) {
        return;
    }
    // Unlike readNumber, which gives 0 for a number lying partly outside, this puts zeros in place
    // of the missing bytes alone.
    auto padded = [&](std::uint64_t at, int width) {
        std::uint32_t value = 0;
        for (int k = 0; k < width; ++k) {
            const std::uint64_t i = at + static_cast<std::uint64_t>(k);
            value = (value << 8) | (i < data.size() ? static_cast<std::uint8_t>(data[i]) : 0u);
        }
        return value;
    };
    // A stored count of 0x80000000 or more turns negative here and ends the method like 0.
    const auto count = static_cast<std::int32_t>(padded(kHeaderSize, 4));
    if (count <= 0) {
        return;
    }
    // Tags may share bytes: a range that several tags name is copied once and paid for once,
    // and all distinct ranges together take at most twice the profile. The table is numbered
    // first, so that only a range named more than once is held in shared bytes.
    std::vector<std::uint32_t> rangeOf;
    std::vector<std::uint32_t> named;
    RangeNumbers numbers;
    // The first entry or range that does not fit ends the table, whatever count says; the entries
    // before it are kept. With a length of 1000 at most (1000 - 132) / 12 = 72 entries can be
    // taken.
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint64_t entry = kHeaderSize + 4 + std::uint64_t(i) * 12;
        if (!metadata::fits(entry, 12, length)) {
            break;
        }
        const std::uint64_t offset = padded(entry + 4, 4);
        const std::uint64_t size = padded(entry + 8, 4);
        if (!metadata::fits(offset, size, length)) {
            break;
        }
        const std::uint32_t range = numbers.of(offset, size);
        // A number equal to the size is a new range. Since count is at most 2^31 - 1, the tallies
        // stay below the kTaken bit.
        if (range == named.size()) {
            named.push_back(0);
        }
        ++named[range];
        rangeOf.push_back(range);
    }
    std::uint64_t distinctLeft = 2 * length;
    std::unordered_map<std::uint32_t, SharedBytes> shared;
    for (std::size_t i = 0; i < rangeOf.size(); ++i) {
        const std::uint64_t entry = kHeaderSize + 4 + std::uint64_t(i) * 12;
        const std::uint64_t offset = padded(entry + 4, 4);
        const std::uint64_t size = padded(entry + 8, 4);
        const std::uint32_t range = rangeOf[i];
        // The first tag of a range finds it not taken yet.
        const bool first = named[range] != 0 && (named[range] & kTaken) == 0;
        // Two tags naming the same 500 bytes cost 532 and then 32. Ranges that overlap without
        // being equal count as distinct, which is what distinctLeft limits. Passing either limit
        // stops the decoding, and the tags added so far stay.
        const std::uint64_t cost = (first ? size : 0) + kEntryCost;
        if (cost > bytesLeft || (first && size > distinctLeft)) {
            return;
        }
        bytesLeft -= cost;
        const bool isShared = (named[range] & ~kTaken) > 1;
        named[range] |= kTaken;
        TagValue element;
        if (first) {
            distinctLeft -= size;
            // Only the extra zero byte lies past the data; an empty tag may start on it.
            const auto from = std::min(static_cast<std::size_t>(offset), data.size());
            std::string bytes(data.substr(from, static_cast<std::size_t>(size)));
            // Supplies the extra zero byte to a tag that ends one past the data; for others the
            // length is already right.
            bytes.resize(static_cast<std::size_t>(size), '\0');
            if (isShared) {
                SharedBytes copy = std::make_shared<const std::string>(std::move(bytes));
                shared.emplace(range, copy);
                element = std::move(copy);
            } else {
                element = std::move(bytes);
            }
        } else {
            // A later tag means the range was counted more than once, so its first tag has put the
            // bytes into shared.
            element = shared[range];
        }
        std::string signature = text(static_cast<std::size_t>(entry));
        signature.resize(4, '\0');
        if (reporting) {
            // The text has to be made before the AddData call below, which moves element away.
            owner->AppendToStringResult("    " + TagName(signature) + " = " +
                                        handleStringValue(signature, element));
        }
        AddData(signature, 2, std::move(element));
    }
}

} // namespace skyloom
