/*
 * Reads a picture's metadata from a file or from memory into the members of ImageMetaData.
 * ReadFile and ReadFileBytes open a source, stamp timeTaken with the start time and hand over to
 * read, which walks the data two bytes at a time. markerOf names each pair, a method for that kind
 * of segment takes what it needs, and the walk then seeks to the segment's end. An Exif segment
 * takes two rounds: readApp1 recognises it, and the next round meets the TIFF header and calls
 * readTiffStructure. The Walk object carries the state shared by nested reads, and failures are
 * reported through ErrorOccured.
 */
#include "main/metadata/imagemetadata.h"

#include "main/metadata/hooks.h"
#include "main/metadata/readwalk.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

namespace skyloom {

namespace {

// A steady clock does not jump when the system time is set, but its values mean something only as
// differences.
double microsecondsNow() {
    using namespace std::chrono;
    return static_cast<double>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// These are 28 characters. In the segment a NUL follows them, so the packet starts at byte 29.
const std::string kXmpIdentifier = "http://ns.adobe.com/xap/1.0/";

// NULs count as blanks here, as padding around a packet or a comment may hold them. The view is
// narrowed first and copied once at the end.
std::string withoutBlanks(std::string_view text) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
    };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Whether an absolute path has no empty, "." or ".." part before its end (normalising it would
// leave it as it is, and costs more than a small picture's walk).
bool isLexicallyNormal(std::string_view path) {
    // Starts behind the leading slash and takes one part at a time. In "/a//b" the second part is
    // empty and a slash follows, so the path is not normal; a single slash at the end, as in
    // "/a/", is accepted.
    for (std::size_t start = 1; start < path.size();) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if ((part.empty() && slash < path.size()) || part == "." || part == "..") {
            return false;
        }
        start = slash + 1;
    }
    return path.starts_with('/') && !path.starts_with("//");
}

bool endsWithIgnoringCase(const std::string& text, std::string_view end) {
    // The size test comes first, since the subtraction behind it would wrap around for a text
    // shorter than the ending.
    return text.size() >= end.size() &&
           metadata::sameText(std::string_view(text).substr(text.size() - end.size()), end);
}

} // namespace

void ImageMetaData::AppendToStringResult(const std::string& line) {
    if (!DisableStringReport) {
        StringResult += line;
        StringResult += '\n';
    }
}

// Keeps only the latest error, and sets both fields before the callback runs so that it can read
// them. It returns normally, so the caller has to end the read itself.
void ImageMetaData::ErrorOccured(std::int32_t id, const std::string& message) {
    ErrorID = id;
    ErrorMessage = message;
    if (onError) {
        onError(id, message);
    }
}

// A path that names nothing ends the call quietly, without an error. One that exists but cannot be
// read raises kUnreadable, and one without bytes raises kEmptyFile.
void ImageMetaData::ReadFile(const std::filesystem::path& file, bool stopAfterTiff) {
    // Until the read ends, timeTaken holds the start time; read takes its own start from it, so it
    // has to be set before that call.
    timeTaken = microsecondsNow();
    const double started = timeTaken;
    auto finish = [&] {
        timeTaken = microsecondsNow() - started;
        AppendToStringResult("Completed in " + std::to_string(static_cast<long long>(timeTaken)) +
                             " Microseconds");
    };
    if (file.empty()) {
        finish();
        return;
    }
    // A plain file is opened at once; a link or a path that will not open gets one look at the
    // path itself, and only a link is resolved (a walk over every folder of the path costs more
    // than the read of a small picture).
    std::error_code error;
    // The path opened: the one given while it is absolute and normal (no copy), else resolved.
    std::filesystem::path resolved;
    const std::filesystem::path* opened = &file;
    if (!file.is_absolute()) {
        resolved = std::filesystem::absolute(file, error);
        opened = &resolved;
    }
    if (!isLexicallyNormal(opened->native())) {
        resolved = opened->lexically_normal();
        opened = &resolved;
    }
    std::shared_ptr<metadata::Source> source = metadata::Source::fromRegularFile(opened->native());
    // A failed open may mean a link, a missing path, a folder or a file without permission; the
    // status of the path itself, with links not followed, tells these apart.
    if (!source) {
        const std::filesystem::file_status own = std::filesystem::symlink_status(file, error);
        if (std::filesystem::is_symlink(own)) {
            resolved = std::filesystem::weakly_canonical(file, error);
            opened = &resolved;
            if (error || !std::filesystem::exists(resolved, error)) {
                return;
            }
        } else if (!std::filesystem::exists(own)) {
            return;
        }
        // Only a regular file is tried again, because opening a pipe, for one, could block.
        if (std::filesystem::is_symlink(own) ? std::filesystem::is_regular_file(resolved, error)
                                             : std::filesystem::is_regular_file(own)) {
            source = metadata::Source::fromFile(opened->native());
        }
    }
    if (!source) {
        ErrorOccured(kUnreadable, "Unable to read file.");
        finish();
        return;
    }
    if (source->size() == 0) {
        ErrorOccured(kEmptyFile, "File is empty.");
        finish();
        return;
    }
    // Bytes kept from an earlier ReadFileBytes are dropped only now that the new source is known
    // to be readable.
    memorySource.reset();
    // After the move, opened points at an emptied path, so the call below uses MyFile.
    if (opened == &resolved) {
        MyFile = std::move(resolved);
    } else {
        MyFile = file;
    }
    read(source, MyFile.native(), stopAfterTiff);
}

// The name is not opened. It appears in the report, and its ending decides whether a TIFF
// structure is called a CR2 file.
void ImageMetaData::ReadFileBytes(std::string bytes, bool stopAfterTiff, const std::string& name) {
    timeTaken = microsecondsNow();
    if (bytes.empty()) {
        ErrorOccured(kEmptyFile, "File is empty.");
        timeTaken = microsecondsNow() - timeTaken;
        AppendToStringResult("Completed in " + std::to_string(static_cast<long long>(timeTaken)) +
                             " Microseconds");
        return;
    }
    memorySource = metadata::Source::fromBytes(std::move(bytes));
    MyFile.clear();
    read(memorySource, name, stopAfterTiff);
}

namespace {

// What a pair of bytes met on the walk is, by the order in which the walk tells them apart.
enum class Marker {
    Start,         // FFD8
    PhotoshopFile, // "8B" at the start of the file
    Comment,       // FFFE
    Jfif,          // FFE0
    App1,          // FFE1: Exif or XMP
    Tiff,          // a byte order where a TIFF header may stand
    Photoshop,     // FFED
    Adobe,         // FFEE
    Application,   // the other FFEx segments
    Frame,         // a start of frame
    End,           // the end of the image or the start of its scan
    Other,         // any other segment with a length field
};

// The tests run from the special to the general: FFED and FFEE must come before the FFEx mask,
// which would also match them. "8B" and the byte orders count only where a header may stand;
// elsewhere they are Other.
Marker markerOf(std::uint32_t code, bool atStart, bool tiffHere) {
    if (code == 0xFFD8) {
        return Marker::Start;
    }
    if (code == 0x3842 && atStart) {
        return Marker::PhotoshopFile;
    }
    switch (code) {
    case 0xFFFE:
        return Marker::Comment;
    case 0xFFE0:
        return Marker::Jfif;
    case 0xFFE1:
        return Marker::App1;
    default:
        break;
    }
    if ((code == 0x4D4D || code == 0x4949) && tiffHere) {
        return Marker::Tiff;
    }
    if (code == 0xFFED) {
        return Marker::Photoshop;
    }
    if (code == 0xFFEE) {
        return Marker::Adobe;
    }
    if ((code & 0xFFF0) == 0xFFE0) {
        return Marker::Application;
    }
    // The mask lets FFC0 to FFCF through, but FFC4 (Huffman tables), FFC8 (reserved) and FFCC
    // (arithmetic coding conditioning) are not frames. FFC2, a progressive frame, is one.
    if ((code & 0xFFF0) == 0xFFC0 && code != 0xFFC4 && code != 0xFFC8 && code != 0xFFCC) {
        return Marker::Frame;
    }
    if (code == 0xFFD9 || code == 0xFFDA || code == 0xFFFF) {
        return Marker::End;
    }
    return Marker::Other;
}

// A Photoshop document's colour mode as a summary's colour space.
std::string photoshopColorSpace(std::uint32_t mode) {
    switch (mode) {
    case 0:
        return ImageSummaryObject::ColorSpaceBlackWhite();
    case 1:
        return ImageSummaryObject::ColorSpaceGrayScale();
    case 2:
        return ImageSummaryObject::ColorSpaceIndexed();
    case 3:
        return ImageSummaryObject::ColorSpaceRGB();
    case 4:
        return ImageSummaryObject::ColorSpaceCMYK();
    case 7:
        return ImageSummaryObject::ColorSpaceMultichannel();
    case 8:
        return ImageSummaryObject::ColorSpaceDuotone();
    case 9:
        return ImageSummaryObject::ColorSpaceLab();
    default:
        return ImageSummaryObject::ColorSpaceUnknown();
    }
}

// A start of frame's component count as a summary's colour space.
std::string frameColorSpace(int components) {
    switch (components) {
    case 4:
        return ImageSummaryObject::ColorSpaceCMYK();
    case 3:
        return ImageSummaryObject::ColorSpaceRGB();
    case 1:
        return ImageSummaryObject::ColorSpaceGrayScale();
    default:
        return "Unknown value in FFC0: " + std::to_string(components);
    }
}

} // namespace

// The caller must have set timeTaken to the start time. The summary is made anew, so nothing of an
// earlier picture's stays in it.
void ImageMetaData::read(const std::shared_ptr<metadata::Source>& source, const std::string& path,
                         bool stopAfterTiff) {
    const double started = timeTaken;
    metadata::Stream s(source);
    s.littleEndian = false;
    ImageSummary = std::make_shared<ImageSummaryObject>();
    if (reporting()) {
        AppendToStringResult("Reading file: " + path);
    }
    fileName_ = path;

    Walk walk;
    // One budget for the whole walk, not one per structure: a source of 100000 bytes gets 200000 +
    // 1048576 = 1248576. Nested reads receive it through walk.
    walk.bytesLeft = 2 * source->size() + (1u << 20);
    std::string pair;
    // Where a TIFF header may stand: at the start of the file, or right behind an Exif
    // identifier (the end of that segment noted with it).
    std::uint64_t exifHeaderAt = UINT64_MAX;
    std::uint64_t exifSegmentEnd = 0;

    for (;;) {
        const std::uint64_t at = s.position();
        pair = s.readAsHex(2);
        // The pair as a number, so each marker is told apart by comparisons.
        std::uint32_t code = 0;
        // Expects upper-case digits: 'D' gives 13, while 'd' would give 45 and spoil the code.
        for (const char c : pair) {
            code = code << 4 | static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
        }
        const bool marker = (code >> 8) == 0xFF;
        if (marker && reporting()) {
            AppendToStringResult("TagID: " + pair + " at (" + std::to_string(at) + ")");
        }
        // Tested before the pair is classified, so that these bytes are not taken for a marker.
        // The seek skips to the end of the segment.
        if (at == exifHeaderAt && code != 0x4D4D && code != 0x4949) {
            // No TIFF header behind the identifier: the segment holds nothing to read.
            exifHeaderAt = UINT64_MAX;
            s.seek(exifSegmentEnd);
            continue;
        }
        const Marker kind = markerOf(code, at == 0, at == 0 || at == exifHeaderAt);
        // This marker has no length field, so the next pair follows at once.
        if (kind == Marker::Start) {
            if (ImageSummary->FileFormat.empty()) {
                ImageSummary->FileFormat = "JPEG";
            }
            continue;
        }
        if (kind == Marker::PhotoshopFile) {
            readPhotoshopFile(s, walk);
            break;
        }
        if (kind == Marker::Tiff) {
            // Zero means that the structure is the file itself and no segment bounds it.
            const std::uint64_t end = at == exifHeaderAt ? exifSegmentEnd : 0;
            exifHeaderAt = UINT64_MAX;
            bool endWalk = false;
            // True means that the directory read was aborted; the closing steps after the loop are
            // then left out.
            if (readTiffStructure(s, walk, end, stopAfterTiff, endWalk)) {
                return;
            }
            if (endWalk) {
                // The report's last tag is then the pair that stood behind the byte order.
                pair = lastPair_;
                break;
            }
            continue;
        }
        // The end of the image, or the start of its compressed data: no metadata follows that
        // the walk could find without reading the scan as markers.
        if (kind == Marker::End) {
            break;
        }

        // Every other pair is followed by a length field that counts itself.
        const std::uint16_t field = s.u16();
        if (kind == Marker::Photoshop && field == 0) {
            AppendToStringResult(pair + " processing error, a curious tag length of zero.");
            continue;
        }
        // A length that could not advance the walk ends it; outside a marker, so does one
        // below 4.
        const Segment segment{s.position(), field >= 2 ? field - 2u : 0u};
        // A field of 16 leaves 14 bytes of payload. A marker's field of 2 is an empty segment, and
        // the walk goes on.
        if (field < 2 || (kind == Marker::Other && !marker && segment.length < 2)) {
            break;
        }
        switch (kind) {
        case Marker::Comment:
            readComment(s, segment);
            break;
        case Marker::Jfif:
            readJfif(s, segment);
            break;
        case Marker::App1:
            if (readApp1(s, segment)) {
                // The identifier takes six bytes, and the stream already stands behind them. The
                // continue skips the seek below, which would jump over the TIFF header.
                exifHeaderAt = segment.at + 6;
                exifSegmentEnd = segment.at + segment.length;
                continue;
            }
            break;
        case Marker::Photoshop:
            // Thirteen characters and a NUL. The length is given to the string because a plain
            // literal would end at the NUL.
            if (segment.length >= 14 &&
                metadata::sameText(s.bytes(14), std::string("Photoshop 3.0\0", 14))) {
                ReadPhotoshopBlock(s, segment.at + segment.length, walk);
            }
            break;
        case Marker::Adobe:
            readAdobe(s, segment);
            break;
        case Marker::Application:
            readApplication(s, segment, code, pair, walk);
            break;
        case Marker::Frame:
            readFrame(s, segment);
            break;
        default:
            break;
        }
        // Always seeks from the noted start, so a segment's method may read less than its payload,
        // as readFrame does, or stop early.
        s.seek(segment.at + segment.length);
    }

    if (reporting()) {
        AppendToStringResult("Last Tag: " + pair);
    }
    // Runs after the walk, when any XMP segment in it has been met.
    ProcessXMPData(std::string());
    timeTaken = microsecondsNow() - started;
    if (reporting()) {
        AppendToStringResult("Completed in " + std::to_string(static_cast<long long>(timeTaken)) +
                             " Microseconds");
    }
}

// The walk has already taken "8B", so the four bytes read here are the rest of the signature and
// the version, which must be 1.
void ImageMetaData::readPhotoshopFile(metadata::Stream& s, Walk& walk) {
    if (s.bytes(4) != std::string("PS\0\1", 4)) {
        metadata::debugLog("This file has a partial PS header.");
        return;
    }
    ImageSummary->FileFormat = "Photoshop";
    // Six reserved bytes and the two-byte channel count come before the height.
    s.skip(8);
    // The file stores unsigned 32-bit sizes; one above 2147483647 would not fit the summary's
    // field.
    ImageSummary->Height = metadata::clampToInt32(s.u32());
    ImageSummary->Width = metadata::clampToInt32(s.u32());
    ImageSummary->Depth = s.u16();
    ImageSummary->ColorSpace = photoshopColorSpace(s.u16());
    if (reporting()) {
        AppendToStringResult("Photoshop Marker");
        AppendToStringResult("    ColorSpace: " + ImageSummary->ColorSpace);
        AppendToStringResult("    Depth: " + std::to_string(ImageSummary->Depth));
        AppendToStringResult("    Width: " + std::to_string(ImageSummary->Width));
        AppendToStringResult("    height: " + std::to_string(ImageSummary->Height));
    }
    // The length is read first, so the skip starts behind it and passes over the colour mode data.
    s.skip(s.u32());
    const std::uint32_t resources = s.u32();
    ReadPhotoshopBlock(s, s.position() + resources, walk);
}

void ImageMetaData::readComment(metadata::Stream& s, const Segment& segment) {
    // The stored comment keeps its blanks; only the report line is trimmed.
    JPEGComment = metadata::commentText(s.bytes(segment.length));
    if (reporting()) {
        AppendToStringResult("JPEG Comment");
        AppendToStringResult("    " + withoutBlanks(JPEGComment));
    }
}

void ImageMetaData::readJfif(metadata::Stream& s, const Segment& segment) {
    if (segment.length < 5 || !metadata::sameText(s.bytes(5), std::string("JFIF\0", 5))) {
        return;
    }
    // Must stand before the new object is made: the heading is reported for the first JFIF segment
    // only, while a later one replaces the values.
    if (!JFIFData && reporting()) {
        AppendToStringResult("JFIF Data");
    }
    JFIFData = std::make_shared<JFIFDataObject>();
    JFIFData->Version = s.u8();
    // The minor version is read and dropped, to bring the stream to the units: for version 1.02,
    // Version is 1.
    s.u8();
    JFIFData->units = s.u8();
    JFIFData->Xdensity = s.u16();
    JFIFData->Ydensity = s.u16();
    JFIFData->Xthumbnail = s.u8();
    JFIFData->Ythumbnail = s.u8();
    if (reporting()) {
        AppendToStringResult("    Version: " + std::to_string(JFIFData->Version));
        AppendToStringResult("    Units: " + JFIFData->unitsText());
        AppendToStringResult("    Xdensity: " + std::to_string(JFIFData->Xdensity));
        AppendToStringResult("    Ydensity: " + std::to_string(JFIFData->Ydensity));
        AppendToStringResult("    XThumbnail: " + std::to_string(JFIFData->Xthumbnail));
        AppendToStringResult("    YThumbnail: " + std::to_string(JFIFData->Ythumbnail));
    }
    // A TIFF structure met later replaces this when it has a resolution in inches or centimetres.
    ImageSummary->DPI = JFIFData->Xdensity;
}

// Returns true only for an Exif identifier, with the stream right behind it; the comparison
// ignores case, so the usual "Exif" matches. An XMP packet is taken in here, and the caller then
// moves on.
bool ImageMetaData::readApp1(metadata::Stream& s, const Segment& segment) {
    if (segment.length >= 6 && metadata::sameText(s.bytes(6), std::string("EXIF\0\0", 6))) {
        if (reporting()) {
            AppendToStringResult("EXIF Marker, Exif Data is next");
        }
        return true;
    }
    // The test above may have read six bytes, so the second identifier is read from the start
    // again.
    s.seek(segment.at);
    if (segment.length >= 29 && metadata::sameText(s.bytes(28), kXmpIdentifier)) {
        if (reporting()) {
            AppendToStringResult("Adobe eXtensible Metadata Platform");
        }
        s.skip(1);
        XMP = std::make_shared<metadata::xml::Document>();
        // A segment of 1029 bytes leaves a packet of 1000. It is kept as read, padding included,
        // for xmpPacket; only the copy given to the parser is trimmed.
        xmpPacket_ = s.bytes(segment.length - 29);
        if (!XMP->load(withoutBlanks(xmpPacket_))) {
            metadata::debugLog("XMLException reading XMP data within a JPEG block.");
        }
    } else if (reporting()) {
        s.seek(segment.at);
        AppendToStringResult("UNKNOWN FFE1 Marker: " +
                             s.bytes(std::min<std::uint64_t>(segment.length, 6)));
    }
    return false;
}

void ImageMetaData::readAdobe(metadata::Stream& s, const Segment& segment) {
    DCT = std::make_shared<DCTProfileObject>();
    DCT->fromRawData(s.bytes(segment.length));
    if (reporting()) {
        AppendToStringResult("DCT Profile");
        AppendToStringResult("    Kind: " + DCT->Kind);
        AppendToStringResult("    Version: " + std::to_string(DCT->Version));
        AppendToStringResult("    Encoder: " + std::to_string(DCT->EncoderUsed));
        AppendToStringResult("    Flags: " + std::to_string(DCT->Flags));
        AppendToStringResult("    ColorTransformationCode: " +
                             std::to_string(DCT->ColorTransformationCode));
    }
}

void ImageMetaData::readApplication(metadata::Stream& s, const Segment& segment, std::uint32_t code,
                                    const std::string& pair, Walk& walk) {
    // Viewed in place: a profile part is copied once, into the profile.
    const std::string_view payload = s.source().view(segment.at, segment.length);
    // Without a NUL, find gives npos and the whole payload is the identifier.
    const std::string_view identifier = payload.substr(0, payload.find('\0'));
    if (reporting()) {
        AppendToStringResult("Other Marker: " + pair + " = " + std::string(identifier));
    }
    if (!metadata::sameText(identifier, "ICC_PROFILE")) {
        // A kept block is FF, the marker's low byte, a zero byte and the payload: one from FFE5
        // starts with FF E5 00.
        std::string block(3, '\0');
        block[0] = '\xFF';
        block[1] = static_cast<char>(code & 0xFF);
        OtherMarker.push_back(block.append(payload));
        return;
    }
    // A part too short for its own header is skipped.
    if (payload.size() < 14) {
        return;
    }
    if (!ColorProfile) {
        ColorProfile = std::make_shared<ColorProfileObject>();
    }
    ColorProfile->parent = this;
    ColorProfile->Stored = "In " + pair + " marker";
    // The identifier and its NUL fill bytes 0 to 11; byte 12 is this part's number and byte 13 the
    // number of parts.
    ColorProfile->PartCount = static_cast<unsigned char>(payload[12]);
    ColorProfile->MaxParts = static_cast<unsigned char>(payload[13]);
    // Parts are joined in the order in which the file holds them. Part 1 of 2 is only gathered;
    // part 2 of 2 makes the numbers equal and has the profile processed.
    ColorProfile->RawData += payload.substr(14);
    if (ColorProfile->PartCount == ColorProfile->MaxParts) {
        ColorProfile->processCompleteSet(walk.bytesLeft);
    }
}

// The fields must be read in this order: precision, height, width, component count. A later frame
// in the walk overwrites an earlier one's values.
void ImageMetaData::readFrame(metadata::Stream& s, const Segment& /*segment*/) {
    ImageSummary->Depth = s.u8();
    ImageSummary->Height = s.u16();
    ImageSummary->Width = s.u16();
    ImageSummary->ColorSpace = frameColorSpace(s.u8());
    if (reporting()) {
        AppendToStringResult("startOfFrameMarker");
        AppendToStringResult("    ColorSpace: " + ImageSummary->ColorSpace);
        AppendToStringResult("    Depth: " + std::to_string(ImageSummary->Depth));
        AppendToStringResult("    Width: " + std::to_string(ImageSummary->Width));
        AppendToStringResult("    height: " + std::to_string(ImageSummary->Height));
    }
}

// The result tells whether ReadBlock aborted; endWalk tells the caller to leave the loop but still
// take its closing steps.
bool ImageMetaData::readTiffStructure(metadata::Stream& s, Walk& walk, std::uint64_t segmentEnd,
                                      bool stopAfterTiff, bool& endWalk) {
    // The walk has already read the byte order, so the header starts two bytes back. All offsets
    // in the structure count from there.
    const std::uint64_t header = s.position() - 2;
    s.seek(header);
    const std::string order = s.readAsHex(2);
    TIFFHeaderOffSet = static_cast<double>(header);
    if (reporting()) {
        AppendToStringResult("TIFFHeaderOffSet: " + std::to_string(header));
    }
    // Has to be set before the next pair is read, since a little-endian file stores the number 42
    // as 2A 00. JPEG lengths are big-endian, so each way out of this method sets it back to false.
    s.littleEndian = order == "4949";
    lastPair_ = s.readAsHex(2);
    if (lastPair_ != "002A") {
        s.littleEndian = false;
        ErrorOccured(kNotUnderstood, "Unable to understand the data");
        endWalk = true;
        return false;
    }
    const std::uint32_t first = s.u32();
    // With a header at 12 and a first offset of 8, the first directory stands at 20.
    TIFFDataOffset = static_cast<double>(header + first);
    s.seek(header + first);
    // Left from an earlier structure, these would cut or misplace this one's maker note tail.
    walk.structureStarts.clear();
    walk.makerNoteEnd = 0;
    const bool aborted = ReadBlock(s, 0, walk, header);
    // Needs the starts and the note's end that ReadBlock gathers, so it can only follow it.
    keepMakerNoteTail(s, walk, segmentEnd > header ? segmentEnd : s.length());
    s.littleEndian = false;
    if (aborted) {
        return true;
    }
    fillSummaryFromTiff(fileName_);
    if (segmentEnd > header) {
        s.seek(segmentEnd);
    } else {
        // A TIFF file: its pixel data holds no JPEG markers to walk.
        endWalk = true;
    }
    if (stopAfterTiff) {
        endWalk = true;
    }
    return false;
}

void ImageMetaData::keepMakerNoteTail(metadata::Stream& s, const Walk& walk, std::uint64_t end) {
    end = std::min(end, s.length());
    // An end of 0 means that no maker note was met; a note reaching the limit has nothing behind
    // it.
    if (!ExifData || walk.makerNoteEnd == 0 || walk.makerNoteEnd >= end) {
        return;
    }
    // The starts need no order, because each hit pulls the end closer: with a note ending at 900,
    // a limit of 2000 and starts at 1500 and 1200, the end becomes 1200 and the tail 300 bytes.
    for (const std::uint64_t start : walk.structureStarts) {
        if (start >= walk.makerNoteEnd && start < end) {
            end = start;
        }
    }
    // No more than one JPEG segment could carry.
    constexpr std::uint64_t kMostTail = 65535;
    s.seek(walk.makerNoteEnd);
    ExifData->makerNoteTail = s.bytes(std::min(end - walk.makerNoteEnd, kMostTail));
}

void ImageMetaData::fillSummaryFromTiff(const std::string& name) {
    if (!TIFFData) {
        return;
    }
    ImageSummaryObject& summary = *ImageSummary;
    // Inside a JPEG the format is already set and stays; the name's ending is tested before the
    // DNG tag.
    if (summary.FileFormat.empty()) {
        if (endsWithIgnoringCase(name, ".CR2")) {
            summary.FileFormat = "Canon CR2";
        } else if (!TIFFData->DNGVersion().empty()) {
            summary.FileFormat = "Adobe DNG";
        } else {
            summary.FileFormat = "TIFF";
        }
    }
    TIFFDataObject* source = TIFFData.get();
    // In TIFF, type 1 marks a reduced image and type 0 the full one. When the main directory
    // describes only a preview, the sizes, resolution and colours come from the sub-directory.
    if (SubIFD && TIFFData->NewSubFileType() == 1 && SubIFD->NewSubFileType() == 0) {
        source = SubIFD.get();
    }
    summary.Width = metadata::clampToInt32(source->ImageWidth());
    summary.Height = metadata::clampToInt32(source->ImageLength());
    const RationalPtr resolution = source->XResolution();
    const double x = resolution ? resolution->Value() : 0;
    const std::int32_t unit = source->ResolutionUnit();
    // Without a usable resolution the density read before stays.
    if (unit == 2 && std::isfinite(x)) {
        summary.DPI = metadata::clampToInt32(x);
    } else if (unit == 3 && std::isfinite(x)) {
        // Unit 3 is per centimetre: 100 becomes 254 per inch.
        summary.DPI = metadata::clampToInt32(x * 2.54);
    }
    summary.Depth = source->BitsPerSample();
    // Interpretations 0 and 1 are both grey scales that differ in which end is white, so the bit
    // depth decides: one bit is black and white, more is grey.
    if (source->PhotometricInterpretation() >= 2) {
        summary.ColorSpace = source->StringValue("0106");
    } else {
        summary.ColorSpace = source->BitsPerSample() <= 1
                                 ? ImageSummaryObject::ColorSpaceBlackWhite()
                                 : ImageSummaryObject::ColorSpaceGrayScale();
    }
}

// XMP must be set, as its text is read in either case.
std::string ImageMetaData::xmpPacket() const {
    // The packet as read while the document still says what it said: writing it out anew
    // could escape characters the packet held plain and make it longer than one segment.
    if (!xmpPacket_.empty()) {
        metadata::xml::Document read;
        // Comparing both documents' texts shows whether XMP was changed since the read. A changed
        // document, or a packet that does not parse, is written out from XMP instead.
        if (read.load(withoutBlanks(xmpPacket_)) && read.text() == XMP->text()) {
            return xmpPacket_;
        }
    }
    return XMP->text();
}

} // namespace skyloom
