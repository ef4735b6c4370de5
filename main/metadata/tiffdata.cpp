/*
 * Gives one TIFF directory its named properties, its tag names and types, and the readable text of
 * its values. The properties are generated: each macro below defines one getter and setter pair,
 * and tiffaccessors.inc expands them for concrete keys. Values themselves live in the base class's
 * tag store, which the accessors reach by hexadecimal key and position 1. Names and types come
 * from a static table searched through a sorted index. For text, handleStringValue tries a table
 * of coded values first, then tags with a form of their own, and last the tag's type.
 */
#include "main/metadata/tiffdata.h"

#include "main/metadata/bytes.h"
#include "main/metadata/tagtable.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace skyloom {

namespace {

using TiffTag = metadata::DirectoryTag;

// The index in findTag keeps pointers into this array and views of its keys, so it must keep
// static storage.
constexpr TiffTag kTiffTags[] = {
#include "main/metadata/tiffnames.inc"
};

// The table by key, ignoring case; of keys that differ only in case the first one counts. A
// sorted array: every tag's name and type is looked up here.
const TiffTag* findTag(std::string_view key) {
    using Entry = std::pair<std::string_view, const TiffTag*>;
    // Built on the first call and shared afterwards; the language makes the initialisation of a
    // function's static run once even when several threads arrive together.
    static const std::vector<Entry> index = [] {
        std::vector<Entry> byKey;
        for (const TiffTag& tag : kTiffTags) {
            byKey.emplace_back(tag.key, &tag);
        }
        const metadata::KeyLess less;
        // The sort has to be stable: keys that differ only in case then stay in table order, and
        // the unique step below, which keeps the first of each run, keeps the earliest entry.
        std::stable_sort(byKey.begin(), byKey.end(),
                         [&](const Entry& a, const Entry& b) { return less(a.first, b.first); });
        // Two keys are equal when neither sorts before the other. Using the sort's own order for
        // this keeps equal keys adjacent and agrees with the search below.
        byKey.erase(std::unique(byKey.begin(), byKey.end(),
                                [&](const Entry& a, const Entry& b) {
                                    return !less(a.first, b.first) && !less(b.first, a.first);
                                }),
                    byKey.end());
        return byKey;
    }();
    const metadata::KeyLess less;
    // The search lands on the first entry not below the key, which for an unknown key is the next
    // larger one or the end. The second comparison rejects that neighbour.
    const auto it =
        std::lower_bound(index.begin(), index.end(), key,
                         [&](const Entry& e, std::string_view k) { return less(e.first, k); });
    return it != index.end() && !less(key, it->first) ? it->second : nullptr;
}

} // namespace

// The class's constructor calls this, and virtual dispatch stops at the class under construction,
// so an override in a derived class is not run at that point.
void TIFFDataObject::Constructor() {
    clearTags();
    TagType(std::string());
}

// The clearing setter removes the first value of a present tag on an empty value and otherwise
// stores at position 1 (also the empty value of an absent tag).
RationalPtr TIFFDataObject::storedRational(const char* key) const {
    // The list of values is read directly, since an absent tag and a stored nil need different
    // answers: the first gives a fresh 0/0, the second nullptr. A stored rational comes back as
    // the shared object, so changing it through the pointer changes the tag.
    const TagValues& stored = values(key);
    if (stored.empty()) {
        return std::make_shared<Rational>(0, 0, false);
    }
    // A stored nil is read back as nil.
    return metadata::isNil(stored.front()) ? nullptr : metadata::toRational(stored.front());
}

// The caller decides what counts as empty for its type: 0 for numbers, no bytes for texts, a null
// pointer for rationals. Setting 5 and then 0 therefore takes the first value away again, while
// further values of the tag are not addressed here.
void TIFFDataObject::setOrRemove(const char* key, const TagValue& value, bool empty) {
    if (empty && hasKey(key)) {
        Remove(key, 1);
    } else {
        setValue(key, 1, value);
    }
}

// In the CLEAR_ group the getter falls back to a default for an absent tag and the setter passes
// through setOrRemove, so writing the empty value to a present tag removes its first value.
#define CLEAR_INT(name, key)                                                                       \
    std::int32_t TIFFDataObject::name() const {                                                    \
        return metadata::toInt32(Lookup(key, std::int64_t(0), 1));                                 \
    }                                                                                              \
    void TIFFDataObject::set##name(std::int32_t value) {                                           \
        setOrRemove(key, std::int64_t(value), value == 0);                                         \
    }
// The value is stored as a double, so fractions survive. Negative zero compares equal to 0 and
// counts as empty; not-a-number does not and is stored.
#define CLEAR_DOUBLE(name, key)                                                                    \
    double TIFFDataObject::name() const {                                                          \
        return metadata::toDouble(Lookup(key, std::int64_t(0), 1));                                \
    }                                                                                              \
    void TIFFDataObject::set##name(double value) {                                                 \
        setOrRemove(key, value, value == 0);                                                       \
    }
#define CLEAR_TEXT(name, key)                                                                      \
    std::string TIFFDataObject::name() const {                                                     \
        return metadata::toText(Lookup(key, std::string(), 1));                                    \
    }                                                                                              \
    void TIFFDataObject::set##name(const std::string& value) {                                     \
        setOrRemove(key, value, value.empty());                                                    \
    }
// A null pointer must become the nil alternative explicitly: wrapped as it is, it would be a
// rational value holding null. The casts also give both branches of the conditional one type.
#define CLEAR_RATIONAL(name, key)                                                                  \
    RationalPtr TIFFDataObject::name() const {                                                     \
        return storedRational(key);                                                                \
    }                                                                                              \
    void TIFFDataObject::set##name(const RationalPtr& value) {                                     \
        setOrRemove(key, value ? TagValue(value) : TagValue{}, !value);                            \
    }
// The STORE_ group differs from CLEAR_ in its setters only: 0 or an empty text is an ordinary
// value here and is written, not taken as a removal.
#define STORE_INT(name, key)                                                                       \
    std::int32_t TIFFDataObject::name() const {                                                    \
        return metadata::toInt32(Lookup(key, std::int64_t(0), 1));                                 \
    }                                                                                              \
    void TIFFDataObject::set##name(std::int32_t value) {                                           \
        setValue(key, 1, std::int64_t(value));                                                     \
    }
#define STORE_TEXT(name, key)                                                                      \
    std::string TIFFDataObject::name() const {                                                     \
        return metadata::toText(Lookup(key, std::string(), 1));                                    \
    }                                                                                              \
    void TIFFDataObject::set##name(const std::string& value) {                                     \
        setValue(key, 1, value);                                                                   \
    }
// The GET_ group goes through Get and Set. Mind the argument order: Set takes the value before the
// position, setValue the position before the value.
#define GET_TEXT(name, key)                                                                        \
    std::string TIFFDataObject::name() const {                                                     \
        return metadata::toText(Get(key, 1));                                                      \
    }                                                                                              \
    void TIFFDataObject::set##name(const std::string& value) {                                     \
        Set(key, value, 1);                                                                        \
    }
#define GET_INT(name, key)                                                                         \
    std::int32_t TIFFDataObject::name() const {                                                    \
        return metadata::toInt32(Get(key, 1));                                                     \
    }                                                                                              \
    void TIFFDataObject::set##name(std::int32_t value) {                                           \
        Set(key, std::int64_t(value), 1);                                                          \
    }
// Nil is tested before the conversion because toRational would turn it into a new 0/0, and callers
// could no longer tell that there was no value.
#define GET_RATIONAL(name, key)                                                                    \
    RationalPtr TIFFDataObject::name() const {                                                     \
        const TagValue value = Get(key, 1);                                                        \
        return metadata::isNil(value) ? nullptr : metadata::toRational(value);                     \
    }                                                                                              \
    void TIFFDataObject::set##name(const RationalPtr& value) {                                     \
        Set(key, value ? TagValue(value) : TagValue{}, 1);                                         \
    }
// Stored as UTF-16 with the low byte first, as Windows writes them; read back as UTF-8.
#define WINDOWS_TEXT(name, key)                                                                    \
    std::string TIFFDataObject::name() const {                                                     \
        return std::string(                                                                        \
            metadata::untilNul(metadata::utf16ToUtf8(metadata::toText(Get(key, 1)), true)));       \
    }                                                                                              \
    void TIFFDataObject::set##name(const std::string& value) {                                     \
        Set(key, metadata::utf8ToUtf16(value, true), 1);                                           \
    }
#include "main/metadata/tiffaccessors.inc"
#undef CLEAR_INT
#undef CLEAR_DOUBLE
#undef CLEAR_TEXT
#undef CLEAR_RATIONAL
#undef STORE_INT
#undef STORE_TEXT
#undef GET_TEXT
#undef GET_INT
#undef GET_RATIONAL
#undef WINDOWS_TEXT

// No date is returned for an absent tag without parsing anything; a present one is handed to
// stringToDate as text.
std::optional<Date> TIFFDataObject::DateTime() const {
    if (!hasKey("0132")) {
        return std::nullopt;
    }
    return stringToDate(metadata::toText(Value("0132", 1)));
}

// Unlike setOrRemove, clearing an absent date leaves the tag absent instead of storing an empty
// value.
void TIFFDataObject::setDateTime(const std::optional<Date>& value) {
    if (!value) {
        if (hasKey("0132")) {
            Remove("0132", 1);
        }
        return;
    }
    setValue("0132", 1, value->isoText());
}

std::string TIFFDataObject::ReturnTagName(const std::string& tag) {
    const TiffTag* found = findTag(tag);
    return found ? found->name : std::string();
}

// Unknown tags give 0, which is no TIFF field type, as those start at 1.
std::int32_t TIFFDataObject::ReturnTagType(const std::string& tag) {
    const TiffTag* found = findTag(tag);
    return found ? found->type : 0;
}

namespace {

struct Word {
    std::int32_t code;
    const char* text;
};

// Keys as views: they are compared with every value's tag, and a view knows its length.
struct Enumeration {
    std::string_view key;
    // The list does not own its words. Their array lives as long as the table entry it
    // initialises, which is static here; an Enumeration filled inside a function and copied out
    // would be left pointing at dead storage.
    std::initializer_list<Word> words;
};

// Tags whose number stands for a word. A code without an entry yields no word, and
// handleStringValue then supplies an "Unknown" text. Keys are matched ignoring case and the first
// match wins, so a second entry for the same key would not be reached.
const Enumeration kEnumerations[] = {
    {"0103",
     {{1, "No compression"},
      {2, "CCITT Group 3 1-Dimensional Modified Huffman run length encoding."},
      {3, "T4-encoding: CCITT T.4 bi-level encoding."},
      {4, "T6-encoding: CCITT T.6 bi-level encoding."},
      {5, "LZW"},
      {6, "JPEG"},
      {7, "JPEG"},
      {32773, "PackBits compression, a simple byte-oriented run length scheme."}}},
    {"0112",
     {{1, "Normal (0 deg)"},
      {2, "Mirrored"},
      {3, "Upsidedown"},
      {4, "Upsidedown Mirrored"},
      {5, "90 deg CW Mirrored"},
      {6, "90 deg CCW"},
      {7, "90 deg CCW Mirrored"},
      {8, "90 deg CW"}}},
    {"0152",
     {{0, "Unspecified Data"},
      {1, "Associated alpha data (with pre-multiplied color)"},
      {2, "Unassociated alpha data"}}},
    {"010A", {{1, "High-order"}, {2, "Low-order"}}},
    {"0106",
     {{0, "White is Zero"},
      {1, "Black is Zero"},
      {2, "RGB"},
      {3, "RGB Palette Color"},
      {4, "Transparency Mask"},
      {5, "CMYK"},
      {6, "YCbCr"},
      {8, "1976 CIE L*a*b*"},
      {32803, "CFA (Color Filter Array)."},
      {34892, "LinearRaw"}}},
    {"0122",
     {{1, "Number represents tenths of a unit"},
      {2, "Number represents hundreths of a unit"},
      {3, "Number represents thousandths of a unit"},
      {4, "Number represents ten-thousandths of a unit"},
      {5, "Number represents hundred-thousandths of a unit"}}},
    {"0128", {{1, "No absolute unit"}, {2, "Inch"}, {3, "Centimeter"}}},
    {"00FF",
     {{1, "Full-Resolution Image"},
      {2, "Reduced-resolution Image"},
      {3, "A single page of a multi-page image"}}},
    {"0107",
     {{1, "No dithering"}, {2, "An Ordered dither or halftone"}, {3, "A randomized process"}}},
    {"014C", {{1, "CMYK"}, {2, "not CMYK"}}},
    {"0153",
     {{1, "unsigned integer data"},
      {2, "two's complement signed integer data"},
      {3, "IEEE floating point data (IEEE)"},
      {4, "undefined data format"}}},
    {"0213", {{1, "centered"}, {2, "cosited"}}},
    {"0200", {{1, "Baseline sequential process"}, {14, "Lossless process with Huffman coding"}}},
    {"C617",
     {{1, "Rectangular (or square) layout"},
      {2, "Staggered layout A"},
      {3, "Staggered layout B"},
      {4, "Staggered layout C"},
      {5, "Staggered layout D"}}},
    {"C619", {{0, "BlackLevelRepeatRows"}, {1, "BlackLevelRepeatCols"}}},
    {"C635", {{0, "Unsafe"}, {1, "Safe"}}},
    {"00FE", {{0, "High Resolution Version"}, {1, "Low Resolution Version"}}},
};

// These tags are decoded as UTF-16 before their type is looked at; left to the type rule, one
// typed as bytes would be shown in hex.
bool isWindowsText(const std::string& tag) {
    using metadata::sameText;
    return sameText(tag, "4747") || sameText(tag, "9C9B") || sameText(tag, "9C9C") ||
           sameText(tag, "9C9D") || sameText(tag, "9C9E") || sameText(tag, "9C9F");
}

} // namespace

// The order of the branches matters: a tag with an enumeration never reaches the later rules, and
// the type decides only when no tag-specific rule applies. For example, 0112 with value 6 gives
// "90 deg CCW" whatever its type.
std::string TIFFDataObject::handleStringValue(const std::string& tag, const TagValue& value) {
    using metadata::sameText;
    const std::string text = metadata::toText(value);
    std::string result;
    // Set when the value had bytes but its text may end at once at a terminator, so that an empty
    // result is kept and not reported as unknown.
    bool cutText = false;
    const Enumeration* enumeration = nullptr;
    for (const Enumeration& e : kEnumerations) {
        if (sameText(tag, e.key)) {
            enumeration = &e;
            break;
        }
    }
    if (enumeration) {
        // Converted from the value, not from its text form, so a number too large for 32 bits
        // saturates before it is compared with the codes.
        const std::int32_t code = metadata::toInt32(value);
        for (const Word& w : enumeration->words) {
            if (w.code == code) {
                result = w.text;
                break;
            }
        }
        // Only compression names its unknown code in decimal: 9 gives "Unknown compression (9)".
        // Other enumerations fall through to the hex form at the end.
        if (result.empty() && sameText(tag, "0103")) {
            result = "Unknown compression (" + std::to_string(code) + ")";
        }
    } else if (sameText(tag, "828E")) {
        static constexpr const char* kColours[] = {"R", "G", "B"};
        // Each byte is one colour index, so the bytes 0, 1, 1, 2 read "RGGB". The unsigned cast is
        // needed where char is signed: byte 255 would be -1, pass the test and index before the
        // array. Bytes of 3 and above add nothing.
        for (const char c : text) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 3) {
                result += kColours[b];
            }
        }
    } else if (sameText(tag, "02BC")) {
        // Only the tag's presence is reported; its content does not appear in the text.
        result = "True";
    } else if (isWindowsText(tag)) {
        // The Windows tags are UTF-16 with the low byte first, whatever the file's byte order,
        // and end at their terminator.
        result = metadata::untilNul(metadata::utf16ToUtf8(text, true));
        cutText = !text.empty();
    } else {
        // Types 7 (undefined) and 1 (byte) are shown in hex, limited to the first 30 bytes so that
        // large blocks stay short. Type 2 (ASCII) ends at its first NUL, and other types use the
        // text form unchanged.
        const std::int32_t type = TagType(tag);
        // A rational's text is its value text already.
        result = type == 7 || type == 1 ? AsHex(std::string_view(text).substr(0, 30))
                 : type == 2            ? metadata::untilNul(text)
                                        : text;
        cutText = type == 2 && !text.empty();
    }
    // A text of NULs only is the empty text, as other readers take it; only a value without
    // bytes has no text.
    if (result.empty() && !cutText) {
        // Reached by a code without a word, a colour pattern without a byte below 3, or a value
        // with no bytes. The hex covers the whole text form here, without the limit of 30, so a
        // number is shown by the characters of its digits.
        result = "Unknown " + AsHex(text);
    }
    return result;
}

} // namespace skyloom
