/*
 * Reads a run of Photoshop image resources and hands each to the object that understands it:
 * colour profile, thumbnail, IPTC data, embedded TIFF directories, or else the Photoshop store as
 * raw bytes. Each further block is located from the start and size of the one before, so a handler
 * may leave the stream anywhere. The walk state, shared with ReadBlock, bounds the nesting, the
 * number of blocks and the bytes copied. Block headers are big-endian, and the caller's byte order
 * is put back at the end.
 */
#include "main/metadata/imagemetadata.h"

#include "main/metadata/hooks.h"
#include "main/metadata/readwalk.h"

#include <algorithm>

namespace skyloom {

void ImageMetaData::ReadPhotoshopBlock(metadata::Stream& s, std::uint64_t end, Walk& walk) {
    if (!Photoshop) {
        Photoshop = std::make_shared<PhotoshopDataObject>();
    }
    const bool savedOrder = s.littleEndian;
    s.littleEndian = false;
    if (reporting()) {
        AppendToStringResult("Photoshop Block");
    }
    const std::uint64_t start = s.position();
    // The start is remembered even after the run is done, so a second pointer to the same run, or
    // a run that leads back to itself, is refused instead of read again.
    if (walk.depth >= Walk::kDeepest || walk.blocks >= Walk::kMostBlocks ||
        !walk.resourceRuns.insert(start).second) {
        AppendToStringResult("### SKIPPED ### Resources at " + std::to_string(start) +
                             " were read before or lie too deep");
        s.littleEndian = savedOrder;
        return;
    }
    ++walk.blocks;
    NestingLevel level(walk.depth);

    while (s.position() < end) {
        const std::uint64_t blockStart = s.position();
        s.skip(4);
        const std::string id = s.readAsHex(2);
        // An empty name is two zero bytes, used up by this read. Otherwise the walk goes back to
        // offset 6, behind signature and id, for the length byte; a name of 4 makes 5 bytes and
        // needs one of padding, a name of 3 needs none.
        if (s.u16() != 0) {
            s.seek(blockStart + 6);
            const std::uint8_t nameLength = s.u8();
            s.skip(nameLength);
            if ((1u + nameLength) % 2 == 1) {
                s.skip(1);
            }
        }
        const std::int32_t size = s.s32();
        if (size < 0) {
            AppendToStringResult("### ABORTING ### Negative size(" + std::to_string(size) +
                                 ") for resource " + id);
            break;
        }
        const std::uint64_t dataStart = s.position();
        // A size larger than the rest of the stream is cut to what is there.
        const std::uint64_t dataSize =
            std::min<std::uint64_t>(static_cast<std::uint64_t>(size), s.remaining());
        if (dataSize > walk.bytesLeft) {
            AppendToStringResult("### ABORTING ### Resources copy more than the data holds");
            break;
        }
        walk.bytesLeft -= dataSize;
        bool stored = false;
        std::string value;
        if (id == "040F") {
            ColorProfile = std::make_shared<ColorProfileObject>();
            ColorProfile->parent = this;
            ColorProfile->Stored = "In PSD";
            ColorProfile->RawData = s.bytes(dataSize);
            ColorProfile->processCompleteSet(walk.bytesLeft);
        } else if (id == "040C" || id == "0409") {
            // A thumbnail that came with a TIFF directory is set aside before the new holder takes
            // its place.
            if (Thumbnail && Thumbnail->TIFFData) {
                exifThumbnail_ = Thumbnail;
            }
            Thumbnail = std::make_shared<ThumbnailHolder>();
            Thumbnail->Parent = this;
            // The picture's bytes begin 28 bytes in; a shorter resource leaves a holder without a
            // picture.
            if (dataSize >= 28) {
                s.skip(28);
                Thumbnail->setPictureData(s.bytes(dataSize - 28));
            }
            // This mark makes PIcture exchange red and blue after decoding.
            Thumbnail->PhotoShop4Thumbnail = id == "0409";
        } else if (id == "0404") {
            if (!IPTCData) {
                IPTCData = std::make_shared<IPTCDataObject>();
                IPTCData->parent = this;
            }
            IPTCData->ReadRawData(ReadDirectIntoMemory(s, dataSize));
        } else if (id == "0422") {
            TIFFHeaderOffSet = static_cast<double>(dataStart);
            // The order must be set before the directory offset is read, and goes back to
            // big-endian below for the next block's header.
            if (s.readAsHex(2) == "4949") {
                s.littleEndian = true;
            }
            if (s.readAsHex(2) != "002A") {
                ErrorOccured(kNotUnderstood, "Unable to understand the data");
                break;
            }
            const std::uint32_t first = s.u32();
            TIFFDataOffset = static_cast<double>(dataStart + first);
            // Offsets in the embedded TIFF count from its own first byte: offset 8 in data
            // starting at 1000 is position 1008.
            s.seek(dataStart + first);
            if (ReadBlock(s, 0, walk, dataStart)) {
                break;
            }
            s.littleEndian = false;
        } else {
            value = s.bytes(dataSize);
            Photoshop->AddData(id, 0, value);
            stored = true;
        }
        if (reporting()) {
            AppendToStringResult("    " + Photoshop->TagName(id) + ": " +
                                 (stored ? Photoshop->StringValue(id, TagValue(value)).substr(0, 30)
                                         : std::string()));
        }
        // Data is padded to an even length: 5 bytes from 100 put the next block at 106.
        const std::uint64_t next = dataStart + dataSize + (dataSize % 2);
        s.seek(next);
        if (next >= s.length()) {
            break;
        }
        metadata::yieldThread();
    }
    s.littleEndian = savedOrder;
}

} // namespace skyloom
