/*
 * Turns EXIF values into readable text and gives typed access to single tags. One table supplies
 * both the names and the field types, and handleStringValue picks the wording: first by rules for
 * particular tags, then from tables of words for coded values, then by the tag's field type. The
 * getters replace a missing tag by a default, apart from dateOf, which gives no date. The setters
 * take an empty, zero or null value as a request to remove a tag that is present.
 */
#include "main/metadata/exifdata.h"

#include "main/metadata/bytes.h"
#include "main/metadata/hooks.h"
#include "main/metadata/tagtable.h"

#include <cmath>
#include <utility>

namespace skyloom {

namespace {

// The last column is the field type: 2 is text, 3 and 4 are unsigned integers, 5 and 10 are
// rationals, and 7 is raw bytes. A tag without its own rule in handleStringValue is shown
// according to its type, so a wrong number here changes its text.
constexpr metadata::DirectoryTag kExifTags[] = {
    {"9000", "Exif Version", 7},
    {"A000", "Flashpix Version", 7},
    {"A001", "Color Space", 3},
    {"A002", "Width", 4},
    {"A003", "Height", 4},
    {"9101", "Components Confirguration", 7},
    {"9102", "Compressed Bits Per Pixel", 5},
    {"927C", "Maker Note", 7},
    {"9286", "User Comment", 7},
    {"A004", "Related Sound File", 2},
    {"9003", "Original Date", 2},
    {"9004", "Digitized Date", 2},
    {"9290", "Sub Seconds of Time", 2},
    {"9291", "Original Sub Seconds of Time", 2},
    {"9292", "Digitized Sub Seconds of Time", 2},
    {"829A", "Exposure Time", 5},
    {"829D", "F Number", 5},
    {"8822", "Exposure Program", 3},
    {"8824", "Spectral Sensitivity", 2},
    {"8827", "ISO Speed Ratings", 3},
    {"8828", "OECF", 7},
    {"9201", "Shutter Speed", 10},
    {"9202", "Aperture", 5},
    {"9203", "Brightness", 10},
    {"9204", "Exposure Bias", 10},
    {"9205", "Max Aperture", 5},
    {"9206", "Subject Distance", 5},
    {"9207", "Metering Mode", 3},
    {"9208", "Light Source", 3},
    {"9209", "Flash", 3},
    {"9214", "Subject Area", 3},
    {"920A", "Focal Length", 5},
    {"A20B", "Flash Energy", 5},
    {"A20C", "Spatial Frequency Response", 7},
    {"A20E", "Focal Plane X Resolution", 5},
    {"A20F", "Focal Plane Y Resolution", 5},
    {"A210", "Focal Plane Resolution Unit", 3},
    {"A214", "Subject Location", 3},
    {"A215", "Exposure Index", 5},
    {"A217", "Sensing Method", 3},
    {"A300", "File Source", 7},
    {"A301", "Scene Type", 7},
    {"A302", "CFA Pattern", 7},
    {"A401", "Rendered", 3},
    {"A402", "Exposure Mode", 3},
    {"A403", "White Balance", 3},
    {"A404", "Digital Zoom Ratio", 5},
    {"A405", "35mm Focal Length", 3},
    {"A406", "Scene Capture Type", 3},
    {"A407", "Gain Control", 3},
    {"A408", "Contrast", 3},
    {"A409", "Saturation", 3},
    {"A40A", "Sharpness", 3},
    {"A40B", "Device Setting Description", 7},
    {"A40C", "Subject Distance Range", 3},
    {"A420", "Image Unique ID", 2},
    {"A005", "Interoperability Offset", 4},
};

struct Word {
    std::int32_t value;
    const char* text;
};

// Keys as views: they are compared with every value's tag, and a view knows its length.
struct WordTable {
    std::string_view key;
    // An initializer_list does not own its words. Their array lives as long as the object
    // initialised with it, which is the static table below, so a copy of a local WordTable would
    // be left with dangling words.
    std::initializer_list<Word> words;
    // Text for a value that the words lack. When it is empty, handleStringValue falls back to
    // "Unknown " and the hex of the value's text.
    const char* unlisted;
};

// With these entries, 9 under 8822 reads "reserved", while 9 under 9207 has no word and gets the
// "Unknown" form. Keys must be distinct, since the search stops at the first match.
const WordTable kWordTables[] = {
    {"8822",
     {{0, "Not Defined"},
      {1, "Manual"},
      {2, "Normal Program"},
      {3, "Aperture priority"},
      {4, "Shutter priority"},
      {5, "Creative program (biased toward depth of field)"},
      {6, "Action program (biased toward fast shutter speed)"},
      {7, "Portrait mode (for closeup photos with the background out of focus)"},
      {8, "Landscape mode (for landscape photos with the background in focus)"}},
     "reserved"},
    {"9207",
     {{0, "Unknown"},
      {1, "Average"},
      {2, "Center Weighted Average"},
      {3, "Spot"},
      {4, "Multi Spot"},
      {5, "Pattern"},
      {6, "Partial"},
      {255, "Other"}},
     ""},
    {"9208",
     {{0, "Unknown"},
      {1, "Daylight"},
      {2, "Fluorescent"},
      {3, "Tungsten (incandescent light)"},
      {4, "Flash"},
      {9, "Fine Weather"},
      {10, "Cloudy Weather"},
      {11, "Shade"},
      {12, "Daylight Fluorescent (D 5700 - 7100K)"},
      {13, "Day white fluorescent (N 4600 - 5400K)"},
      {14, "Cool white fluorescent (W 3900 - 4500K)"},
      {15, "White fluorescent (WW 3200 \xE2\x80\x93 3700K)"},
      {17, "Standard Light A"},
      {18, "Standard Light B"},
      {19, "Standard Light C"},
      {20, "D55"},
      {21, "D65"},
      {22, "D75"},
      {23, "D50"},
      {24, "ISO studio tungsten"},
      {255, "other light source"}},
     ""},
    {"A217",
     {{1, "Not Defined"},
      {2, "One-chip color area sensor"},
      {3, "Two-chip color area sensor"},
      {4, "Three-chip color area sensor"},
      {5, "Color sequential area sensor"},
      {7, "Trilinear Sensor"},
      {8, "Color sequential linear sensor"}},
     ""},
    {"A401", {{0, "Normal Process"}, {1, "Custom process"}}, ""},
    {"A402", {{0, "Auto Exposure"}, {1, "Manual Exposure"}, {2, "Auto bracket"}}, ""},
    {"A403", {{0, "Auto white balance"}, {1, "Manual white balance"}}, ""},
    {"A406", {{0, "Standard"}, {1, "Landscape"}, {2, "Portrait"}, {3, "Night Scene"}}, ""},
    {"A407",
     {{0, "none"},
      {1, "Low gain up"},
      {2, "High gain up"},
      {3, "Low gain down"},
      {4, "High gain down"}},
     ""},
    {"A408", {{0, "Normal"}, {1, "Soft"}, {2, "Hard"}}, ""},
    {"A409", {{0, "Normal"}, {1, "Low saturation"}, {2, "High saturation"}}, ""},
    {"A40A", {{0, "Normal"}, {1, "Soft"}, {2, "Hard"}}, ""},
    {"A40C", {{0, "unknown"}, {1, "Macro"}, {2, "Close View"}, {3, "Distant View"}}, ""},
};

// Cuts the fraction off towards zero, so 2.7 gives 2 and -2.7 gives -2. Infinity and NaN give an
// empty text.
std::string wholeNumber(double value) {
    if (!std::isfinite(value)) {
        return {};
    }
    return metadata::formatFixed(std::trunc(value), 0);
}

// Reads the value as bit fields and joins their texts. For 25, bit 0 is set and bits 3 and 4 hold
// 3, which gives "Flash Fired, Auto Mode". A value with none of the described bits gives an empty
// text.
std::string flashText(std::int32_t value) {
    const int bits = value & 0xFF;
    std::string text;
    // Puts the comma before each piece but the first, so the pieces can be added in any
    // combination.
    auto add = [&](const char* piece) {
        text += text.empty() ? piece : std::string(", ") + piece;
    };
    if (bits & 1) {
        add("Flash Fired");
    }
    // Bits 1 and 2 as one number: 5 holds 2 here and 7 holds 3. The values 0 and 1 add nothing.
    switch ((bits >> 1) & 3) {
    case 2:
        add("Strobe return light not detected");
        break;
    case 3:
        add("Strobe return light detected");
        break;
    default:
        break;
    }
    // Bits 3 and 4 as one number: 8 gives 1, 16 gives 2 and 24 gives 3.
    switch ((bits >> 3) & 3) {
    case 1:
        add("Compulsory flash firing");
        break;
    case 2:
        add("Compulsory flash suppression");
        break;
    case 3:
        add("Auto Mode");
        break;
    default:
        break;
    }
    if (bits & 32) {
        add("No flash function");
    }
    if (bits & 64) {
        add("Red-eye reduction supported");
    }
    return text;
}

} // namespace

void EXIFDataObject::Constructor() {
    clearTags();
    TagType(std::string());
}

void EXIFDataObject::CreateTagNameCache() {
    // Built at the first call and reused by the later ones, for other objects too.
    static const metadata::NameTable names = metadata::namesOf(kExifTags);
    TagNameCache = names;
}

void EXIFDataObject::CreateTagTypeCache() {
    static const metadata::TypeTable types = metadata::typesOf(kExifTags);
    metadata::useTypes(TagTypeCache, TagTypeTable, types);
}

// A rule that cannot make sense of the value leaves result empty, and the end of the method then
// shows the raw text in hex. New rules can rely on this and need no error text of their own.
std::string EXIFDataObject::handleStringValue(const std::string& tag, const TagValue& value) {
    using metadata::sameText;
    const std::string text = metadata::toText(value);
    const auto* rational = std::get_if<RationalPtr>(&value);
    // The variant may hold a null pointer, so both tests are needed before the rational is read.
    const bool isRational = rational && *rational;
    std::string result;
    // Set when a text had bytes before it was cut at a NUL. It keeps an empty outcome from being
    // shown as "Unknown".
    bool cutText = false;

    if (sameText(tag, "829A")) {
        if (isRational) {
            // Shows the value followed by the fraction it came from, so 1/200 ends in "(1/200)".
            result =
                metadata::formatPattern((*rational)->Value(), 5, metadata::decimalSeparator()) +
                " (" + wholeNumber((*rational)->numerator) + "/" +
                wholeNumber((*rational)->denominator) + ")";
        }
    } else if (sameText(tag, "9000") || sameText(tag, "A000")) {
        // Four digits become a number with two decimals: "0221" is split into "02" and "21" and
        // read as 02.21. A text of one character serves as both halves.
        const std::string first = text.substr(0, 2);
        const std::string last = text.size() >= 2 ? text.substr(text.size() - 2) : text;
        result = metadata::formatPattern(metadata::toDouble(TagValue(first + "." + last)), 2,
                                         metadata::decimalSeparator());
    } else if (sameText(tag, "A001")) {
        const std::int32_t n = metadata::toInt32(value);
        result = n == 1       ? std::string("sRGB")
                 : n == 65535 ? std::string("Uncalibrated")
                              : "Other (" + std::to_string(n) + ")";
    } else if (sameText(tag, "9101")) {
        static const char* const kPieces[] = {"", "Y", "Cb", "Cr", "R", "G", "B"};
        for (const char c : text) {
            // Plain char may be signed, so the byte is converted before the range test that guards
            // the index. The bytes 1, 2, 3, 0 give "YCbCr", as 0 adds an empty piece.
            const auto b = static_cast<unsigned char>(c);
            if (b >= 1 && b <= 6) {
                result += kPieces[b];
            }
        }
    } else if (sameText(tag, "9286")) {
        // The first eight bytes name the character code and the comment follows them. The
        // comparisons below need upper-case hex without separators. A text shorter than eight
        // bytes matches none of the codes and is shown as hex.
        const std::string code = AsHex(std::string_view(text).substr(0, 8));
        const std::string body = text.size() > 8 ? text.substr(8) : std::string();
        // The comment ends at its first NUL, as the other texts do; cameras pad it with NULs.
        if (code == "4153434949000000" || code == "4A49530000000000" ||
            code == "0000000000000000") {
            result = metadata::untilNul(body);
            cutText = !body.empty();
        } else if (code == "554E49434F444500") {
            // Converted first and cut afterwards: in UTF-16 plain letters contain a zero byte, so
            // cutting the raw bytes would end the comment at its first letter. littleEndian must
            // be set before this runs; the directory walker sets it when it makes the object.
            result = metadata::untilNul(metadata::utf16ToUtf8(body, littleEndian));
            cutText = !body.empty();
        } else {
            result = code;
        }
    } else if (sameText(tag, "9206")) {
        if (isRational) {
            result = text + " meters";
        }
    } else if (sameText(tag, "920A")) {
        if (isRational) {
            result = text + " mm";
        }
    } else if (sameText(tag, "9209")) {
        result = flashText(metadata::toInt32(value));
    } else if (sameText(tag, "A300")) {
        // Compares with the byte value 3, not with the digit '3'.
        if (!text.empty() && text[0] == 3) {
            result = "DSC";
        }
    } else if (sameText(tag, "A301")) {
        if (!text.empty() && text[0] == 1) {
            result = "Directly photographed image";
        }
    } else if (sameText(tag, "A210")) {
        // Any value other than 2, including a missing or unreadable one that converts to 0, reads
        // as cm.
        result = metadata::toInt32(value) == 2 ? "Inch" : "cm";
    } else {
        const WordTable* table = nullptr;
        for (const WordTable& t : kWordTables) {
            if (sameText(tag, t.key)) {
                table = &t;
                break;
            }
        }
        if (table) {
            const std::int32_t n = metadata::toInt32(value);
            // Set before the search, so it stays when no word matches.
            result = table->unlisted;
            for (const Word& w : table->words) {
                if (w.value == n) {
                    result = w.text;
                    break;
                }
            }
        } else if (const std::int32_t type = TagType(tag); type == 7) {
            // Thirty bytes at most are shown, which keeps a large block of raw bytes from filling
            // the text.
            result = AsHex(std::string_view(text).substr(0, 30));
        } else if (type == 2) {
            result = metadata::untilNul(text);
            cutText = !text.empty();
        } else {
            // A rational's text is its value text already.
            result = text;
        }
    }
    // A text of NULs only is the empty text; only a text without bytes has none.
    if (result.empty() && !cutText) {
        // Uses the whole text, not the part that a rule above looked at.
        result = "Unknown " + AsHex(text);
    }
    return result;
}

// Index 1 is the value that the setters below write. A missing tag gives an empty text.
std::string EXIFDataObject::textOf(const char* key) const {
    return metadata::toText(Lookup(key, std::string(), 1));
}

// A missing tag and a stored 0 both give 0; use hasKey to tell them apart.
std::int32_t EXIFDataObject::intOf(const char* key) const {
    return metadata::toInt32(Lookup(key, std::int64_t(0), 1));
}

double EXIFDataObject::doubleOf(const char* key) const {
    return metadata::toDouble(Lookup(key, std::int64_t(0), 1));
}

// A missing tag gives a rational of 0/0 rather than null, while null stands for a stored nil.
// Callers must therefore check the pointer before they use it.
RationalPtr EXIFDataObject::rationalOf(const char* key) const {
    const TagValues& stored = values(key);
    if (stored.empty()) {
        return std::make_shared<Rational>(0, 0, false);
    }
    // A stored nil is read back as nil.
    return metadata::isNil(stored.front()) ? nullptr : metadata::toRational(stored.front());
}

// The test for an empty list comes before Value is asked for the first entry, so a tag that is
// present without values also gives no date.
std::optional<Date> EXIFDataObject::dateOf(const char* key) const {
    if (!hasKey(key) || values(key).empty()) {
        return std::nullopt;
    }
    return stringToDate(metadata::toText(Value(key, 1)));
}

void EXIFDataObject::setText(const char* key, const std::string& value) {
    if (value.empty() && hasKey(key)) {
        Remove(key, 1);
    } else {
        setValue(key, 1, value);
    }
}

void EXIFDataObject::setInt(const char* key, std::int32_t value) {
    if (value == 0 && hasKey(key)) {
        Remove(key, 1);
    } else {
        setValue(key, 1, std::int64_t(value));
    }
}

void EXIFDataObject::setDouble(const char* key, double value) {
    // An exact comparison: -0.0 counts as zero and removes the tag too, while NaN is unequal to
    // zero and is stored.
    if (value == 0 && hasKey(key)) {
        Remove(key, 1);
    } else {
        setValue(key, 1, value);
    }
}

void EXIFDataObject::setRational(const char* key, const RationalPtr& value) {
    if (!value && hasKey(key)) {
        Remove(key, 1);
    } else {
        setValue(key, 1, value);
    }
}

// Unlike the other setters, an absent value leaves a missing tag missing and stores nothing.
void EXIFDataObject::setDate(const char* key, const std::optional<Date>& value) {
    if (!value) {
        if (hasKey(key)) {
            Remove(key, 1);
        }
        return;
    }
    // The date is stored as text, the form from which dateOf parses it again.
    setValue(key, 1, value->exifText());
}

} // namespace skyloom
