/*
 * Reads TIFF directories from a stream into the tag objects of an ImageMetaData. ReadBlock checks
 * that a directory's entries fit the data, makes the object for its block type and passes the
 * twelve-byte entries to readEntry, which locates and bounds the values before takeEntry stores
 * them or hands them on. Offsets from pointer tags are noted during that walk, and ReadBlock is
 * called for them once the entries are done. One Walk goes through the whole recursion and carries
 * the limits on depth, directories, values and copied bytes. A result of true from ReadBlock means
 * that the read was given up.
 */
#include "main/metadata/imagemetadata.h"

#include "main/metadata/readwalk.h"

namespace skyloom {

namespace {

// Bytes of one value of a field type; 0 for a type the walker does not know.
std::uint64_t fieldSize(std::uint32_t type) {
    // A size of 0 makes readEntry abort the read when the entry claims values, since their length
    // cannot be known.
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
    // Negative for the directories that tags point to. takeEntry turns it into an index of
    // Directory::pointed with -blockType - 1, so -3 uses slot 2.
    std::int32_t blockType;
    const char* offsetLine;
    // Reported when the pointer tag turns up in a directory of its own type, which ends that
    // directory's walk.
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

// One directory entry as its twelve bytes give it.
struct ImageMetaData::Entry {
    std::string key;
    std::uint32_t type = 0;
    std::uint32_t count = 0;
    std::uint64_t size = 0;  // bytes of one value; 0 for an unknown type
    // Multiplied in 64 bits, because a 32-bit count times eight can overflow 32 bits.
    std::uint64_t bytes = 0; // of all its values
    std::uint64_t data = 0;  // where the values begin
    std::uint64_t next = 0;  // where the next entry begins
    // Chooses the limit that applies: numeric entries count against the number of values, the
    // others against the bytes left to copy.
    bool numeric = false;    // values held one by one, not as one run of bytes
};

// The directory being read, and the offsets of the directories its pointer tags name (EXIF,
// GPS, interoperability, SubIFD), 0 for none.
struct ImageMetaData::Directory {
    std::int32_t blockType = 0;
    // Where the TIFF header begins in the stream. Offsets stored in the data are relative to it.
    std::uint64_t headerOffset = 0;
    std::uint64_t pointed[4] = {0, 0, 0, 0};
};

// How reading an entry ends the directory's walk: on to the next entry, the directory's end,
// the whole read given up, or an entry whose offset is negative.
enum class ImageMetaData::EntryEnd { Next, Stop, Abort, Negative };

namespace {

// The values of an entry of type and count, bytes in all, read where the stream stands.
TagValues readValues(metadata::Stream& s, std::uint32_t type, std::uint32_t count,
                     std::uint64_t bytes) {
    // The byte types give a single value however large the count is: 100 bytes of type 7 become
    // one string of 100 characters. The other types give one value for each count.
    TagValues values;
    switch (type) {
    case 1:
    case 6:
    case 7:
        values.emplace_back(s.bytes(bytes));
        return values;
    case 2: {
        // The count normally includes a terminating NUL; some cameras leave it out.
        std::string ascii = s.bytes(bytes);
        // One NUL at most is dropped, so a text padded with several keeps the rest.
        if (!ascii.empty() && ascii.back() == '\0') {
            ascii.pop_back();
        }
        values.emplace_back(std::move(ascii));
        return values;
    }
    default:
        break;
    }
    // The count comes from the data. readEntry has checked it with valuesFit before this call,
    // which keeps the reservation bounded.
    values.reserve(count);
    for (std::uint32_t k = 0; k < count; ++k) {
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
            // Two statements fix the order, numerator first. As arguments of one call the two
            // reads could run in either order.
            const double n = s.u32();
            const double d = s.u32();
            values.emplace_back(std::make_shared<Rational>(n, d, false));
            break;
        }
        // Type 10 is what remains here, as readEntry handles the types of size 0 before reading
        // values.
        default: {
            const double n = s.s32();
            const double d = s.s32();
            values.emplace_back(std::make_shared<Rational>(n, d, true));
            break;
        }
        }
    }
    return values;
}

// Gives null for a tag that points to no directory. The result points into the static table, so
// nobody has to free it.
const Pointer* pointerOf(const std::string& key) {
    const Pointer* pointer = nullptr;
    for (const Pointer& p : kPointers) {
        if (metadata::sameText(key, p.key)) {
            pointer = &p;
        }
    }
    return pointer;
}

} // namespace

// The block returned is one byte longer than what was read, because of the NUL added at its end.
std::string ImageMetaData::ReadDirectIntoMemory(metadata::Stream& s, std::uint64_t n) {
    std::string block = s.bytes(n);
    block.push_back('\0');
    return block;
}

// Returns true to make the callers give up, and false both for a directory that was read and for
// one that was skipped, so that a repeated directory does not end the read.
bool ImageMetaData::ReadBlock(metadata::Stream& s, std::int32_t blockType, Walk& walk,
                              std::uint64_t headerOffset) {
    const std::uint64_t at = s.position();
    // The insertion stands last on purpose: a directory refused for depth or number is not
    // recorded as read. Keying by position ends a loop of links at its second visit.
    if (walk.depth >= Walk::kDeepest || walk.blocks >= Walk::kMostBlocks ||
        !walk.directories.insert(at).second) {
        AppendToStringResult("### SKIPPED ### Directory at " + std::to_string(at) +
                             " was read before or lies too deep");
        return false;
    }
    ++walk.blocks;
    // Has to be a named object that lives until the return, so that the nested ReadBlock calls
    // below run inside this level.
    NestingLevel level(walk.depth);
    walk.structureStarts.push_back(at);

    const std::uint32_t count = s.u16();
    const std::uint64_t entries = s.position();
    // Checked before newDirectory, so that a truncated directory does not replace an object filled
    // earlier. A count of 10 needs 120 bytes after the count field.
    if (!metadata::fits(entries, std::uint64_t(count) * 12, s.length())) {
        AppendToStringResult("### ABORTING ### Not Enough data to read " + std::to_string(count) +
                             " Tags in Block Type " + std::to_string(blockType) + " at position " +
                             std::to_string(entries));
        return true;
    }
    TiffDataCoreClass& block = newDirectory(blockType, s.littleEndian, headerOffset);
    if (reporting()) {
        AppendToStringResult(std::string(blockName(blockType)) + " (" + std::to_string(count) +
                             " tags) at " + std::to_string(at));
    }

    Directory directory{blockType, headerOffset, {0, 0, 0, 0}};
    bool negative = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The position comes from the index and not from where the last entry left the stream:
        // entry 3 begins 36 bytes after the first.
        const EntryEnd end = readEntry(s, walk, block, directory, entries + std::uint64_t(i) * 12);
        if (end == EntryEnd::Abort) {
            return true;
        }
        // A negative offset ends the walk and keeps the next link from being followed, yet the
        // pointer tags already noted are still read below.
        negative = end == EntryEnd::Negative;
        if (end != EntryEnd::Next) {
            break;
        }
    }
    if (blockType == 0 && !negative) {
        // The link follows the full table, so it is found even when the walk stopped early. Only
        // block type 0 follows it, which limits the chain to the main directory and the thumbnail.
        s.seek(entries + std::uint64_t(count) * 12);
        if (readNextDirectory(s, walk, headerOffset)) {
            return true;
        }
    }
    // The call stands left of the || so that it runs even when negative is set.
    return readPointedDirectories(s, walk, directory) || negative;
}

// Replaces the object that an earlier directory of the same type left. The reference stays valid
// while the member holds that object; ReadBlock is done with it before it reads the next or the
// pointed directories.
TiffDataCoreClass& ImageMetaData::newDirectory(std::int32_t blockType, bool littleEndian,
                                               std::uint64_t headerOffset) {
    switch (blockType) {
    case 0:
        TIFFData = std::make_shared<TIFFDataObject>();
        return *TIFFData;
    case 1:
        Thumbnail = std::make_shared<ThumbnailHolder>();
        Thumbnail->Parent = this;
        Thumbnail->headerOffset = headerOffset;
        Thumbnail->TIFFData = std::make_shared<TIFFDataObject>();
        return *Thumbnail->TIFFData;
    case -1:
        ExifData = std::make_shared<EXIFDataObject>();
        ExifData->littleEndian = littleEndian;
        return *ExifData;
    case -2:
        GPSData = std::make_shared<GPSDataObject>();
        return *GPSData;
    case -3:
        Interoperability = std::make_shared<InteroperabilityDataObject>();
        return *Interoperability;
    default:
        SubIFD = std::make_shared<TIFFDataObject>();
        return *SubIFD;
    }
}

ImageMetaData::EntryEnd ImageMetaData::readEntry(metadata::Stream& s, Walk& walk,
                                                 TiffDataCoreClass& block, Directory& directory,
                                                 std::uint64_t at) {
    Entry e;
    s.seek(at);
    e.key = s.readAsHex(2);
    e.type = s.u16();
    e.count = s.u32();
    e.size = fieldSize(e.type);
    e.bytes = std::uint64_t(e.count) * e.size;
    // The value field is the last four bytes of the entry. Two 16-bit values fit in it, while
    // three take six bytes and lie elsewhere.
    e.data = at + 8;
    e.next = at + 12;
    e.numeric = e.size > 1 || e.type == 11;

    if (e.size == 0) {
        if (e.count >= 1) {
            AppendToStringResult("### ABORTING ### Unknown Tag Type(" + std::to_string(e.type) +
                                 ") for Tag " + e.key);
            return EntryEnd::Abort;
        }
        block.AddData(e.key, static_cast<std::int32_t>(e.type), TagValues{});
        return EntryEnd::Next;
    }
    // Values of more than four bytes lie where the value field points.
    if (e.bytes > 4) {
        s.seek(e.data);
        // One to four rationals may have an offset with the top bit set; valuesFit then decides
        // whether it lies in the data. For other entries such an offset counts as negative.
        const bool unsignedOffset = (e.type == 5 || e.type == 10) && e.count <= 4;
        const std::uint32_t raw = s.u32();
        if (!unsignedOffset && static_cast<std::int32_t>(raw) < 0) {
            AppendToStringResult("### ABORTING ### Tag Offset is negative(" +
                                 std::to_string(static_cast<std::int32_t>(raw)) + ") for Tag " +
                                 e.key);
            return EntryEnd::Negative;
        }
        e.data = directory.headerOffset + raw;
    }
    if (!valuesFit(s, walk, e)) {
        AppendToStringResult("    !Skipped Tag " + e.key + ": " + std::to_string(e.bytes) +
                             " bytes at " + std::to_string(e.data) + " do not fit the data");
        return EntryEnd::Next;
    }
    if (!e.numeric) {
        // Cannot wrap below zero, since valuesFit has just compared the two.
        walk.bytesLeft -= e.bytes;
    }
    if (directory.blockType == -1 && e.bytes > 4 && metadata::sameText(e.key, "927C")) {
        // The offset is kept relative to the header, whereas makerNoteEnd is a position in the
        // stream. ExifData is the object being filled here, as newDirectory set it for block type
        // -1.
        ExifData->makerNoteOffset = static_cast<std::uint32_t>(e.data - directory.headerOffset);
        ExifData->makerNoteSize = static_cast<std::uint32_t>(e.bytes);
        walk.makerNoteEnd = e.data + e.bytes;
    } else if (e.bytes > 4) {
        walk.structureStarts.push_back(e.data);
    }

    s.seek(e.data);
    if (e.numeric) {
        walk.values += e.count;
    }
    TagValues values = readValues(s, e.type, e.count, e.bytes);
    // The end-of-data test at the bottom looks at the stream's position, so it must stand after
    // this entry and not after its values. The branches of takeEntry that move the stream put it
    // back as well.
    s.seek(e.next);
    // Strips, tiles and the thumbnail begin where these offsets say.
    if (metadata::sameText(e.key, "0111") || metadata::sameText(e.key, "0144") ||
        metadata::sameText(e.key, "0201")) {
        for (const TagValue& v : values) {
            walk.structureStarts.push_back(directory.headerOffset +
                                           static_cast<std::uint64_t>(metadata::toInt64(v)));
        }
    }
    if (!takeEntry(s, walk, block, directory, e, std::move(values))) {
        return EntryEnd::Stop;
    }
    return s.position() >= s.length() ? EntryEnd::Stop : EntryEnd::Next;
}

bool ImageMetaData::valuesFit(const metadata::Stream& s, const Walk& walk, const Entry& e) {
    if (!metadata::fits(e.data, e.bytes, s.length())) {
        return false;
    }
    return e.numeric ? walk.values + e.count <= Walk::kMostValues : e.bytes <= walk.bytesLeft;
}

// Returns false for a pointer tag inside its own kind of directory, which readEntry turns into
// Stop.
bool ImageMetaData::takeEntry(metadata::Stream& s, Walk& walk, TiffDataCoreClass& block,
                              Directory& directory, const Entry& e, TagValues values) {
    if (const Pointer* pointer = pointerOf(e.key)) {
        if (pointer->blockType == directory.blockType) {
            AppendToStringResult(pointer->ownBlockLine);
            return false;
        }
        const std::uint64_t offset =
            values.empty() ? 0 : static_cast<std::uint64_t>(metadata::toInt64(values[0]));
        // Just noted here, so the entries of this directory are finished first. If a pointer tag
        // occurs twice, the later offset wins.
        directory.pointed[-pointer->blockType - 1] = offset;
        if (reporting()) {
            AppendToStringResult(pointer->offsetLine + std::to_string(offset));
        }
    } else if (metadata::sameText(e.key, "83bb")) {
        // Reading again gives the bytes as stored, whatever the field type made of them in values.
        s.seek(e.data);
        IPTCData = std::make_shared<IPTCDataObject>();
        IPTCData->parent = this;
        IPTCData->ReadRawData(ReadDirectIntoMemory(s, e.bytes));
        s.seek(e.next);
    } else if (metadata::sameText(e.key, "8649")) {
        s.seek(e.data);
        // The rest of this directory must be read in its own byte order, whatever the Photoshop
        // block sets on the stream.
        const bool little = s.littleEndian;
        ReadPhotoshopBlock(s, e.data + e.bytes, walk);
        s.littleEndian = little;
        s.seek(e.next);
    } else if (metadata::sameText(e.key, "8773")) {
        ColorProfile = std::make_shared<ColorProfileObject>();
        ColorProfile->parent = this;
        ColorProfile->Stored = "In TIFF Header";
        ColorProfile->RawData = values.empty() ? std::string() : metadata::toText(values[0]);
        ColorProfile->processCompleteSet(walk.bytesLeft);
    } else {
        // Taken before the move, which may leave values empty.
        const std::size_t collected = values.size();
        block.AddData(e.key, static_cast<std::int32_t>(e.type), std::move(values));
        if (reporting()) {
            AppendToStringResult("    " + block.TagName(e.key) + ": " +
                                 metadata::firstCharacters(block.StringValue(e.key), 30) + ", t" +
                                 std::to_string(e.type) + "c" + std::to_string(collected));
        }
    }
    return true;
}

// Expects the stream at the four-byte link; 0 ends the chain.
bool ImageMetaData::readNextDirectory(metadata::Stream& s, Walk& walk, std::uint64_t headerOffset) {
    const std::uint32_t link = s.u32();
    if (link == 0) {
        return false;
    }
    if (reporting()) {
        AppendToStringResult("    !Next Offset: " + std::to_string(link));
    }
    s.seek(headerOffset + link);
    return ReadBlock(s, 1, walk, headerOffset);
}

bool ImageMetaData::readPointedDirectories(metadata::Stream& s, Walk& walk,
                                           const Directory& directory) {
    bool aborted = false;
    for (int k = 0; k < 4; ++k) {
        if (directory.pointed[k] == 0) {
            continue;
        }
        s.seek(directory.headerOffset + directory.pointed[k]);
        // Slot 0 is read as block type -1 and slot 3 as -4, the reverse of the index used in
        // takeEntry.
        const bool failed = ReadBlock(s, -(k + 1), walk, directory.headerOffset);
        // A failed SubIFD leaves the others read.
        if (failed && k < 3) {
            return true;
        }
        aborted = aborted || failed;
    }
    return aborted;
}

} // namespace skyloom
