/*
 * Lays a tag store out as one TIFF directory: a two-byte entry count, twelve bytes per tag, the
 * link, then the values too long for their entries. serialiseBlock walks the store by position,
 * has packValues turn a tag's values into bytes, and either keeps them in the entry or adds them
 * to the value area and writes their offset. The offsets count from the same origin as the
 * caller's offset, the place where the block will stand. BlockAsString and BlockSize use the same
 * path, so a measured size matches the block written without a pinned value.
 */
#include "main/metadata/imagemetadata.h"

#include <cmath>

namespace skyloom {

namespace {

// Drops the fraction and saturates. The range is tested before the cast because converting an
// out-of-range double is undefined. NaN, infinities and negatives give 0, and 5e9 gives
// 0xFFFFFFFF.
std::uint32_t unsigned32(double value) {
    if (!std::isfinite(value) || value <= 0) {
        return 0;
    }
    return value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

// Reads the key as hexadecimal, four bits per character, and keeps the last four digits: "010F"
// becomes 0x010F, or 271. A character that is no hex digit counts as a zero digit.
std::uint32_t tagNumber(const std::string& key) {
    std::uint32_t number = 0;
    for (const char c : key) {
        number <<= 4;
        if (c >= '0' && c <= '9') {
            number |= static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            number |= static_cast<std::uint32_t>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            number |= static_cast<std::uint32_t>(c - 'a' + 10);
        }
    }
    return number & 0xFFFF;
}

// The value bytes of one tag and the count its entry gives.
std::string packValues(std::int32_t type, const TagValues& values, std::uint32_t& count) {
    using namespace metadata;
    Bytes out;
    for (const TagValue& v : values) {
        switch (type) {
        case 1:
        case 7:
            out += toText(v);
            break;
        case 2:
            out += toText(v);
            // The terminator is part of the value and of the count, so "abc" gives four bytes and
            // a count of 4.
            out.push_back('\0');
            break;
        case 3:
            putU16(out, static_cast<std::uint32_t>(toInt64(v) & 0xFFFF));
            break;
        case 4:
        case 11:
            // FLOAT values are kept as their raw 32-bit patterns.
            putU32(out, static_cast<std::uint32_t>(toInt64(v) & 0xFFFFFFFF));
            break;
        case 5:
        case 10: {
            // toRational does not return null, so the result can be used unchecked. A rational
            // flagged as signed keeps its sign even under type 5.
            const RationalPtr r = toRational(v);
            if (r->signed_ || type == 10) {
                putU32(out, static_cast<std::uint32_t>(clampToInt32(r->numerator)));
                putU32(out, static_cast<std::uint32_t>(clampToInt32(r->denominator)));
            } else {
                putU32(out, unsigned32(r->numerator));
                putU32(out, unsigned32(r->denominator));
            }
            break;
        }
        case 6:
            // The walker keeps SBYTE data as one text of raw bytes; a number is one byte.
            if (const std::string* text = textIn(v)) {
                out += *text;
            } else {
                putU8(out, static_cast<std::uint32_t>(toInt64(v) & 0xFF));
            }
            break;
        case 8:
            putU16(out, static_cast<std::uint32_t>(toInt32(v)) & 0xFFFF);
            break;
        case 9:
            putU32(out, static_cast<std::uint32_t>(toInt32(v)));
            break;
        default:
            break;
        }
    }
    // Byte-wide types count bytes, the others count values: one seven-byte text of type 7 counts
    // 7, two SHORT values count 2.
    const bool byBytes = type == 1 || type == 2 || type == 6 || type == 7;
    count = byBytes ? static_cast<std::uint32_t>(out.size())
                    : static_cast<std::uint32_t>(values.size());
    return out;
}

} // namespace

std::string ImageMetaData::BlockAsString(TiffDataCoreClass& block, std::int32_t offset,
                                         std::int32_t link) {
    return serialiseBlock(block, offset, link, nullptr);
}

std::string ImageMetaData::serialiseBlock(TiffDataCoreClass& block, std::int32_t offset,
                                          std::int32_t link, const PinnedValue* pinned) {
    using namespace metadata;
    // A negative position asks for the tag to be left out. The count must drop with it, since both
    // the header and the start of the value area are derived from it.
    const bool omitted = pinned && pinned->at < 0 && block.hasKey(pinned->key);
    const std::int32_t count = block.Count() - (omitted ? 1 : 0);
    Bytes out;
    putU16(out, static_cast<std::uint32_t>(count));
    Bytes area;
    // The link opens the area, so area.size() already includes its four bytes. With offset 8 and
    // two entries, base is 8 + 2 + 24 = 34 and the first long value lands at 38.
    putU32(area, static_cast<std::uint32_t>(link));
    const std::int64_t base = std::int64_t(offset) + 2 + 12 * std::int64_t(count);
    for (std::int32_t i = 0; i < block.Count(); ++i) {
        const std::string key = block.Key(i);
        const bool isPinned = pinned && sameText(key, pinned->key);
        if (isPinned && pinned->at < 0) {
            continue;
        }
        std::int32_t type = block.TagType(key);
        // A tag without a known type is written as type 7, plain bytes.
        if (type == 0) {
            type = 7;
        }
        std::uint32_t items = 0;
        const Bytes values = packValues(type, block.values(key), items);
        putU16(out, tagNumber(key));
        putU16(out, static_cast<std::uint32_t>(type));
        putU32(out, items);
        if (values.size() <= 4) {
            out += values;
            // Padding to four bytes keeps the entry at twelve, which base relies on.
            out.append(4 - values.size(), '\0');
        } else if (isPinned) {
            // The bytes of a pinned value are not added to the area; the entry just points to
            // where they stand.
            putU32(out, static_cast<std::uint32_t>(pinned->at));
        } else {
            std::int64_t valueAt = base + static_cast<std::int64_t>(area.size());
            const std::int64_t size = static_cast<std::int64_t>(values.size());
            // The pinned bytes keep their place; a value that would meet them goes behind them.
            if (pinned && pinned->size > 0 && valueAt < pinned->at + pinned->size &&
                valueAt + size > pinned->at) {
                // The zeros cover the gap and the pinned range, rounded up to an even offset. With
                // 11 bytes pinned at 100, a 20-byte value due at 90 moves to 112 behind 22 zeros.
                const std::int64_t behind =
                    pinned->at + pinned->size + (pinned->size + pinned->at) % 2;
                area.append(static_cast<std::size_t>(behind - valueAt), '\0');
                valueAt = behind;
            }
            putU32(out, static_cast<std::uint32_t>(valueAt));
            area += values;
            // Values start on even offsets.
            if (values.size() % 2 == 1) {
                area.push_back('\0');
            }
        }
    }
    return out + area;
}

std::int32_t ImageMetaData::BlockSize(TiffDataCoreClass& block) {
    // Without a pinned value the length does not depend on offset or link, so zeros serve for
    // both.
    return static_cast<std::int32_t>(BlockAsString(block, 0, 0).size());
}

// Turns hex digits into raw bytes, two digits to a byte: "4A46" appends "JF". An odd last digit
// forms a byte alone, and std::stoul throws on a pair that does not start as a number.
void ImageMetaData::writeAsHex(std::string& out, const std::string& hex) {
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
}

} // namespace skyloom
