#include "main/metadata/imagemetadata.h"

#include "main/metadata/readwalk.h"

namespace skyloom {

namespace {

// Bytes of one value of a field type; 0 for a type the walker does not know.
std::uint64_t fieldSize(std::uint32_t type) {
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
        return 1;
    case 3:
    case 8:
        return 2;
    case 4:
    case 9:
    case 11:
        return 4;
    case 5:
    case 10:
        return 8;
    default:
        return 0;
    }
}

// Keys as views: they are compared with every entry's key, and a view knows its length.
struct Pointer {
    std::string_view key;
    std::int32_t blockType;
    const char* offsetLine;
    const char* ownBlockLine;
};

constexpr Pointer kPointers[] = {
    {"8769", -1,
     "    !EXIF Offset:", "### ABORTING ### EXIF Tag has been specified in the EXIF Block."},
    {"8825", -2,
     "    !GPS Offset:", "### ABORTING ### GPS Tag has been specified in the GPS Block."},
    {"A005", -3, "    !Interoperability Offset:",
     "### ABORTING ### Interoperability Tag has been specified in the Interoperability Block."},
    {"014A", -4, "    !SubIFD Offset:",
     "### ABORTING ### !SubIFD Tag has been specified in the !SubIFD Block."},
};

const char* blockName(std::int32_t blockType) {
    switch (blockType) {
    case 0:
        return "TIFF Data";
    case 1:
        return "Thumbnail Data";
    case -1:
        return "EXIF Data";
    case -2:
        return "GPS Data";
    case -3:
        return "Interoperability Data";
    default:
        return "SubIFD Data";
    }
}

} // namespace

std::string ImageMetaData::ReadDirectIntoMemory(metadata::Stream& s, std::uint64_t n) {
    std::string block = s.bytes(n);
    block.push_back('\0');
    return block;
}

bool ImageMetaData::ReadBlock(metadata::Stream& s, std::int32_t blockType, Walk& walk,
                              std::uint64_t headerOffset) {
    const std::uint64_t at = s.position();
    if (walk.depth >= Walk::kDeepest || walk.blocks >= Walk::kMostBlocks ||
        !walk.directories.insert(at).second) {
        AppendToStringResult("### SKIPPED ### Directory at " + std::to_string(at) +
                             " was read before or lies too deep");
        return false;
    }
    ++walk.blocks;
    NestingLevel level(walk.depth);
    walk.structureStarts.push_back(at);

    const std::uint32_t count = s.u16();
    const std::uint64_t entries = s.position();
    if (!metadata::fits(entries, std::uint64_t(count) * 12, s.length())) {
        AppendToStringResult("### ABORTING ### Not Enough data to read " + std::to_string(count) +
                             " Tags in Block Type " + std::to_string(blockType) + " at position " +
                             std::to_string(entries));
        return true;
    }

    std::shared_ptr<TiffDataCoreClass> block;
    switch (blockType) {
    case 0:
        TIFFData = std::make_shared<TIFFDataObject>();
        block = TIFFData;
        break;
    case 1: {
        Thumbnail = std::make_shared<ThumbnailHolder>();
        Thumbnail->Parent = this;
        Thumbnail->headerOffset = headerOffset;
        Thumbnail->TIFFData = std::make_shared<TIFFDataObject>();
        block = Thumbnail->TIFFData;
        break;
    }
    case -1:
        ExifData = std::make_shared<EXIFDataObject>();
        ExifData->littleEndian = s.littleEndian;
        block = ExifData;
        break;
    case -2:
        GPSData = std::make_shared<GPSDataObject>();
        block = GPSData;
        break;
    case -3:
        Interoperability = std::make_shared<InteroperabilityDataObject>();
        block = Interoperability;
        break;
    default:
        SubIFD = std::make_shared<TIFFDataObject>();
        block = SubIFD;
        break;
    }
    if (reporting()) {
        AppendToStringResult(std::string(blockName(blockType)) + " (" + std::to_string(count) +
                             " tags) at " + std::to_string(at));
    }

    std::uint64_t offsets[4] = {0, 0, 0, 0};
    bool negative = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t entry = entries + std::uint64_t(i) * 12;
        s.seek(entry);
        const std::string key = s.readAsHex(2);
        const std::uint32_t type = s.u16();
        const std::uint32_t itemCount = s.u32();
        const std::uint64_t valueField = entry + 8;
        const std::uint64_t next = entry + 12;
        const std::uint64_t size = fieldSize(type);

        if (size == 0) {
            if (itemCount >= 1) {
                AppendToStringResult("### ABORTING ### Unknown Tag Type(" + std::to_string(type) +
                                     ") for Tag " + key);
                return true;
            }
            block->AddData(key, static_cast<std::int32_t>(type), TagValues{});
            continue;
        }

        const std::uint64_t bytes = std::uint64_t(itemCount) * size;
        std::uint64_t data = valueField;
        if (bytes > 4) {
            s.seek(valueField);
            const bool unsignedOffset = (type == 5 || type == 10) && itemCount <= 4;
            const std::uint32_t raw = s.u32();
            if (!unsignedOffset && static_cast<std::int32_t>(raw) < 0) {
                AppendToStringResult("### ABORTING ### Tag Offset is negative(" +
                                     std::to_string(static_cast<std::int32_t>(raw)) + ") for Tag " +
                                     key);
                negative = true;
                break;
            }
            data = headerOffset + raw;
        }
        const bool numeric = size > 1 || type == 11;
        if (!metadata::fits(data, bytes, s.length()) ||
            (numeric && walk.values + itemCount > Walk::kMostValues) ||
            (!numeric && bytes > walk.bytesLeft)) {
            AppendToStringResult("    !Skipped Tag " + key + ": " + std::to_string(bytes) +
                                 " bytes at " + std::to_string(data) + " do not fit the data");
            continue;
        }
        if (!numeric) {
            walk.bytesLeft -= bytes;
        }
        if (blockType == -1 && bytes > 4 && metadata::sameText(key, "927C")) {
            ExifData->makerNoteOffset = static_cast<std::uint32_t>(data - headerOffset);
            ExifData->makerNoteSize = static_cast<std::uint32_t>(bytes);
            walk.makerNoteEnd = data + bytes;
        } else if (bytes > 4) {
            walk.structureStarts.push_back(data);
        }

        s.seek(data);
        TagValues values;
        switch (type) {
        case 1:
        case 6:
        case 7:
            values.emplace_back(s.bytes(bytes));
            break;
        case 2: {
            // The count normally includes a terminating NUL; some cameras leave it out.
            std::string ascii = s.bytes(bytes);
            if (!ascii.empty() && ascii.back() == '\0') {
                ascii.pop_back();
            }
            values.emplace_back(std::move(ascii));
            break;
        }
        default:
            values.reserve(itemCount);
            walk.values += itemCount;
            for (std::uint32_t k = 0; k < itemCount; ++k) {
                switch (type) {
                case 3:
                    values.emplace_back(std::int64_t(s.u16()));
                    break;
                case 4:
                case 11:
                    values.emplace_back(std::int64_t(s.u32()));
                    break;
                case 8:
                    values.emplace_back(std::int64_t(s.s16()));
                    break;
                case 9:
                    values.emplace_back(std::int64_t(s.s32()));
                    break;
                case 5: {
                    const double n = s.u32();
                    const double d = s.u32();
                    values.emplace_back(std::make_shared<Rational>(n, d, false));
                    break;
                }
                default: {
                    const double n = s.s32();
                    const double d = s.s32();
                    values.emplace_back(std::make_shared<Rational>(n, d, true));
                    break;
                }
                }
            }
            break;
        }
        s.seek(next);
        // Strips, tiles and the thumbnail begin where these offsets say.
        if (metadata::sameText(key, "0111") || metadata::sameText(key, "0144") ||
            metadata::sameText(key, "0201")) {
            for (const TagValue& v : values) {
                walk.structureStarts.push_back(headerOffset +
                                               static_cast<std::uint64_t>(metadata::toInt64(v)));
            }
        }

        const Pointer* pointer = nullptr;
        for (const Pointer& p : kPointers) {
            if (metadata::sameText(key, p.key)) {
                pointer = &p;
            }
        }
        if (pointer) {
            if (pointer->blockType == blockType) {
                AppendToStringResult(pointer->ownBlockLine);
                break;
            }
            const std::uint64_t offset =
                values.empty() ? 0 : static_cast<std::uint64_t>(metadata::toInt64(values[0]));
            offsets[-pointer->blockType - 1] = offset;
            if (reporting()) {
                AppendToStringResult(pointer->offsetLine + std::to_string(offset));
            }
        } else if (metadata::sameText(key, "83bb")) {
            s.seek(data);
            IPTCData = std::make_shared<IPTCDataObject>();
            IPTCData->parent = this;
            IPTCData->ReadRawData(ReadDirectIntoMemory(s, bytes));
            s.seek(next);
        } else if (metadata::sameText(key, "8649")) {
            s.seek(data);
            const bool little = s.littleEndian;
            ReadPhotoshopBlock(s, data + bytes, walk);
            s.littleEndian = little;
            s.seek(next);
        } else if (metadata::sameText(key, "8773")) {
            ColorProfile = std::make_shared<ColorProfileObject>();
            ColorProfile->parent = this;
            ColorProfile->Stored = "In TIFF Header";
            ColorProfile->RawData = values.empty() ? std::string() : metadata::toText(values[0]);
            ColorProfile->processCompleteSet(walk.bytesLeft);
        } else {
            const std::size_t collected = values.size();
            block->AddData(key, static_cast<std::int32_t>(type), std::move(values));
            if (reporting()) {
                AppendToStringResult("    " + block->TagName(key) + ": " +
                                     metadata::firstCharacters(block->StringValue(key), 30) +
                                     ", t" + std::to_string(type) + "c" +
                                     std::to_string(collected));
            }
        }
        if (s.position() >= s.length()) {
            break;
        }
    }

    if (blockType == 0 && !negative) {
        s.seek(entries + std::uint64_t(count) * 12);
        const std::uint32_t link = s.u32();
        if (link != 0) {
            if (reporting()) {
                AppendToStringResult("    !Next Offset: " + std::to_string(link));
            }
            s.seek(headerOffset + link);
            if (ReadBlock(s, 1, walk, headerOffset)) {
                return true;
            }
        }
    }

    bool subAborted = false;
    for (int k = 0; k < 4; ++k) {
        if (offsets[k] == 0) {
            continue;
        }
        s.seek(headerOffset + offsets[k]);
        const bool aborted = ReadBlock(s, -(k + 1), walk, headerOffset);
        if (aborted && k < 3) {
            return true;
        }
        subAborted = subAborted || aborted;
    }
    return negative || subAborted;
}

} // namespace skyloom
