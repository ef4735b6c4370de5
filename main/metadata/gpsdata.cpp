/*
 * Supplies the GPS and interoperability directories with their tag names, field types and readable
 * value texts. In both classes the cache hooks install tables built once from the constant arrays
 * at the top, and handleStringValue looks first at the tag's key and then, for tags without a rule
 * of their own, at the field type. The interoperability object also has typed accessors, which all
 * go through textOf, setText, intOf and setInt, so the rule that an empty or zero value removes a
 * tag stands in two places only.
 */
#include "main/metadata/gpsdata.h"

#include "main/metadata/bytes.h"
#include "main/metadata/hooks.h"
#include "main/metadata/tagtable.h"

namespace skyloom {

namespace {

using metadata::DirectoryTag;

// The rows are included inside the braces, so the included file may hold nothing but
// comma-separated row initialisers.
constexpr DirectoryTag kGpsTags[] = {
#include "main/metadata/gpsnames.inc"
};

// The last column is the TIFF field type: 2 is ASCII text, 4 an unsigned 32-bit number and 7
// undefined bytes. The version is type 7 but has its own branch in handleStringValue.
constexpr DirectoryTag kInteroperabilityTags[] = {
    {"0001", "Index", 2},       {"0002", "Version", 7},      {"1000", "Image File Format", 2},
    {"1001", "Image Width", 4}, {"1002", "Image Length", 4},
};

struct Reference {
    std::string_view key;
    std::string_view letter;
    const char* text;
};

// The same letter means different things under different tags: M is miles per hour for 000C,
// magnetic direction for 000E and miles for 0019. The search takes the first row that matches both
// columns, so a pair must not appear twice. A new tag here also needs its key in the condition
// before the search.
constexpr Reference kReferences[] = {
    {"0009", "A", "Measurement in progress"},
    {"0009", "V", "Measurement Interoperability"},
    {"000A", "2", "2-dimensional measurement"},
    {"000A", "3", "3-dimensional measurement"},
    {"000C", "K", "Kilometers per hour"},
    {"000C", "M", "Miles per hour"},
    {"000C", "N", "Knots"},
    {"000E", "T", "True direction"},
    {"000E", "M", "Magnetic direction"},
    {"0010", "T", "True direction"},
    {"0010", "M", "Magnetic direction"},
    {"0017", "T", "True Direction"},
    {"0017", "M", "Magnetic Direction"},
    {"0019", "K", "Kilometers"},
    {"0019", "M", "Miles"},
    {"0019", "N", "Knots"},
};

// NULs are not blanks here, so callers cut the text at its first NUL before trimming.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // A text of blanks only leaves here, because substr throws when its start is npos.
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

void GPSDataObject::Constructor() {
    clearTags();
    TagType(std::string());
}

void GPSDataObject::CreateTagNameCache() {
    // The static table is built on the first call and serves every later object; C++ runs its
    // initialiser once even when several threads arrive together.
    static const metadata::NameTable names = metadata::namesOf(kGpsTags);
    TagNameCache = names;
}

void GPSDataObject::CreateTagTypeCache() {
    static const metadata::TypeTable types = metadata::typesOf(kGpsTags);
    metadata::useTypes(TagTypeCache, TagTypeTable, types);
}

std::string GPSDataObject::handleStringValue(const std::string& tag, const TagValue& value) {
    using metadata::sameText;
    const std::string text = metadata::toText(value);
    if (sameText(tag, "0000")) {
        std::string version;
        for (std::size_t i = 0; i < 4 && i < text.size(); ++i) {
            // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "a" + b.
            if (i) {
                version += '.';
            }
            // Without the cast a byte above 127 would come out negative where char is signed.
            version += std::to_string(static_cast<unsigned char>(text[i]));
        }
        return version;
    }
    if (sameText(tag, "0005")) {
        // Reading text[0] of an empty string gives a NUL, which the next test would take for sea
        // level.
        if (text.empty()) {
            return {};
        }
        if (text[0] == 0) {
            return "Sea level";
        }
        // The byte's value counts, so the character '1' (49) is not a match and gives the empty
        // text.
        return text[0] == 1 ? "Sea level reference (negative value)" : std::string();
    }
    if (sameText(tag, "000A")) {
        // The mode is stored as a digit with a closing NUL: "3" and a NUL are cut to "3" and read
        // as 3. Without a NUL, find gives npos and the whole text is used.
        const double mode = metadata::toDouble(TagValue(trimmed(text.substr(0, text.find('\0')))));
        return mode == 2   ? "2-dimensional measurement"
               : mode == 3 ? "3-dimensional measurement"
                           : std::string();
    }
    if (sameText(tag, "001E")) {
        const std::int32_t correction = metadata::toInt32(value);
        return correction == 0   ? "Measurement without differential correction"
               : correction == 1 ? "Differential correction applied"
                                 : std::string();
    }
    if (sameText(tag, "0009") || sameText(tag, "000C") || sameText(tag, "000E") ||
        sameText(tag, "0010") || sameText(tag, "0017") || sameText(tag, "0019")) {
        const std::string letter = trimmed(text.substr(0, text.find('\0')));
        // sameText ignores case, so "k" finds the row of "K". An unlisted letter gives the empty
        // text and does not fall through to the type rules below.
        for (const Reference& r : kReferences) {
            if (sameText(tag, r.key) && sameText(letter, r.letter)) {
                return r.text;
            }
        }
        return {};
    }
    const std::int32_t type = TagType(tag);
    // A rational's text is its value text already.
    return type == 7 ? AsHex(text) : type == 2 ? std::string(metadata::untilNul(text)) : text;
}

void InteroperabilityDataObject::Constructor() {
    clearTags();
    TagType(std::string());
}

// The empty string is the fallback for an absent tag, so a caller cannot tell it from an empty
// value.
std::string InteroperabilityDataObject::textOf(const char* key) const {
    return metadata::toText(Lookup(key, std::string(), 1));
}

void InteroperabilityDataObject::setText(const char* key, const std::string& value) {
    // Only a present tag is removed; an empty value for an absent one goes on to setValue.
    if (value.empty() && hasKey(key)) {
        Remove(key, 1);
    } else {
        setValue(key, 1, value);
    }
}

std::int32_t InteroperabilityDataObject::intOf(const char* key) const {
    return metadata::toInt32(Lookup(key, std::int64_t(0), 1));
}

void InteroperabilityDataObject::setInt(const char* key, std::int32_t value) {
    // Zero plays the part of the empty text: intOf gives 0 for an absent tag too.
    if (value == 0 && hasKey(key)) {
        Remove(key, 1);
    } else {
        setValue(key, 1, std::int64_t(value));
    }
}

std::string InteroperabilityDataObject::InteroperabilityIndex() const {
    return textOf("0001");
}
void InteroperabilityDataObject::setInteroperabilityIndex(const std::string& value) {
    setText("0001", value);
}
std::string InteroperabilityDataObject::InteroperabilityVersion() const {
    return textOf("0002");
}
void InteroperabilityDataObject::setInteroperabilityVersion(const std::string& value) {
    setText("0002", value);
}
std::string InteroperabilityDataObject::RelatedImageFileFormat() const {
    return textOf("1000");
}
void InteroperabilityDataObject::setRelatedImageFileFormat(const std::string& value) {
    setText("1000", value);
}
std::int32_t InteroperabilityDataObject::RelatedImageWidth() const {
    return intOf("1001");
}
void InteroperabilityDataObject::setRelatedImageWidth(std::int32_t value) {
    setInt("1001", value);
}
std::int32_t InteroperabilityDataObject::RelatedImageLength() const {
    return intOf("1002");
}
void InteroperabilityDataObject::setRelatedImageLength(std::int32_t value) {
    setInt("1002", value);
}

void InteroperabilityDataObject::CreateTagNameCache() {
    static const metadata::NameTable names = metadata::namesOf(kInteroperabilityTags);
    TagNameCache = names;
}

void InteroperabilityDataObject::CreateTagTypeCache() {
    static const metadata::TypeTable types = metadata::typesOf(kInteroperabilityTags);
    metadata::useTypes(TagTypeCache, TagTypeTable, types);
}

std::string InteroperabilityDataObject::handleStringValue(const std::string& tag,
                                                          const TagValue& value) {
    const std::string text = metadata::toText(value);
    std::string result;
    bool cutText = false;
    if (metadata::sameText(tag, "0002")) {
        // The first two and last two characters make the number: "0100" becomes "01.00", then 1
        // and finally "1.00". The size test keeps size() - 2 from wrapping around for a text
        // shorter than two characters.
        const std::string number =
            text.substr(0, 2) + "." + (text.size() >= 2 ? text.substr(text.size() - 2) : text);
        const std::string& separator = metadata::decimalSeparator();
        result = metadata::formatPattern(metadata::toDouble(TagValue(number)), 2, separator);
        // "-0.00": a digit before the separator and two fraction digits always.
        const std::size_t sign = result.starts_with('-') ? 1 : 0;
        // The zero goes behind a minus sign: ".5" becomes "0.5" and "-.5" becomes "-0.5".
        if (result.compare(sign, separator.size(), separator) == 0) {
            result.insert(sign, "0");
        }
        // Counts the digits behind the separator: "1.5" has 3 - 1 - 1 = 1, so one zero is added.
        while (result.size() - result.find(separator) - separator.size() < 2) {
            result += "0";
        }
    } else if (const std::int32_t type = TagType(tag); type == 7) {
        result = AsHex(text);
    } else if (type == 2) {
        result = metadata::untilNul(text);
        // A text of NULs only is the empty text; only a text without bytes has none.
        cutText = !text.empty();
    } else {
        // A rational's text is its value text already.
        result = text;
    }
    // A value that yields no text shows its bytes in hex instead, so this directory's texts are
    // never empty except for a type 2 text made up of bytes that come before or are NULs.
    if (result.empty() && !cutText) {
        result = "Unknown " + AsHex(text);
    }
    return result;
}

} // namespace skyloom
