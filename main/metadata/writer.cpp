#include "main/metadata/imagemetadata.h"

#include "main/metadata/fileio.h"
#include "main/metadata/hooks.h"
#include "main/metadata/jpeglayout.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace skyloom {

namespace {

// The most data bytes one JPEG segment holds (its 16-bit length counts itself).
constexpr std::size_t kMostSegmentData = 65533;
// The profile bytes of one ICC part (its data also holds a 14-byte part header).
constexpr std::size_t kMostProfilePart = kMostSegmentData - 14;
const std::string kXmpIdentifier = "http://ns.adobe.com/xap/1.0/";
const std::string kSoftware = "Skyloom metadata writer";

void putSegment(std::string& out, std::uint8_t code, const std::string& data) {
    out.push_back('\xFF');
    out.push_back(static_cast<char>(code));
    metadata::putU16(out, static_cast<std::uint32_t>(data.size() + 2));
    out += data;
}

// Offsets for pieces of the given sizes laid one after another from from, each on an even
// offset, around the bytes [holeAt, holeAt + holeSize) that keep their place.
std::vector<std::int64_t> placeAround(const std::vector<std::int64_t>& sizes, std::int64_t from,
                                      std::int64_t holeAt, std::int64_t holeSize) {
    std::vector<std::int64_t> at;
    std::int64_t next = from;
    for (const std::int64_t size : sizes) {
        next += next % 2;
        if (holeSize > 0 && next < holeAt + holeSize && next + size > holeAt) {
            next = holeAt + holeSize;
            next += next % 2;
        }
        at.push_back(next);
        next += size;
    }
    return at;
}

} // namespace

std::string ImageMetaData::tiffBlock(const std::string& thumbnail) {
    // No pointer may lead to a directory that is not written.
    if (!ExifData && TIFFData->hasKey("8769")) {
        TIFFData->Remove("8769", 1);
    }
    if (!GPSData && TIFFData->hasKey("8825")) {
        TIFFData->Remove("8825", 1);
    }
    if (ExifData && !Interoperability && ExifData->hasKey("A005")) {
        ExifData->Remove("A005", 1);
    }
    // Placeholders first, so that every directory's size holds its pointer tags.
    if (ExifData) {
        TIFFData->setValue("8769", 1, std::int64_t(101));
        if (Interoperability) {
            ExifData->setValue("A005", 1, std::int64_t(101));
        }
    }
    if (GPSData) {
        TIFFData->setValue("8825", 1, std::int64_t(101));
    }
    std::shared_ptr<TIFFDataObject> thumbDirectory;
    if (!thumbnail.empty()) {
        if (!Thumbnail->TIFFData) {
            Thumbnail->TIFFData = std::make_shared<TIFFDataObject>();
        }
        thumbDirectory = Thumbnail->TIFFData;
        thumbDirectory->setCompression(6);
        thumbDirectory->setSoftware(kSoftware);
        // No orientation: a stored one goes, and none is made (0 is no TIFF orientation).
        if (thumbDirectory->hasKey("0112")) {
            thumbDirectory->setOrientation(0);
        }
        thumbDirectory->setResolutionUnit(1);
        thumbDirectory->setXResolution(std::make_shared<Rational>(72, 1, false));
        thumbDirectory->setYResolution(std::make_shared<Rational>(72, 1, false));
        thumbDirectory->setValue("0202", 1, std::int64_t(thumbnail.size()));
        thumbDirectory->setValue("0201", 1, std::int64_t(101));
    }

    // A maker note read from a file stays at its offset from the TIFF header: many makers point
    // from inside the note to its data by offsets from there.
    std::string note;
    PinnedValue pin{"927C", -1};
    if (ExifData && ExifData->makerNoteOffset && ExifData->ValueCount("927C") == 1) {
        note = metadata::toText(ExifData->values("927C").front());
        pin.at = note.size() > 4 && *ExifData->makerNoteOffset >= 8
                     ? std::int64_t(*ExifData->makerNoteOffset)
                     : -1;
        // The note's own entries may reach into the bytes that followed it: they stay behind it,
        // as far as one segment has room.
        const std::int64_t room = static_cast<std::int64_t>(kMostSegmentData) - 6 - pin.at -
                                  static_cast<std::int64_t>(note.size());
        if (pin.at >= 0 && note.size() == ExifData->makerNoteSize && room > 0) {
            note += ExifData->makerNoteTail.substr(0, static_cast<std::size_t>(room));
        }
    }
    const bool pinned = pin.at >= 0;
    // One more pass without the note when it cannot keep its offset in one segment.
    for (const bool withNote : {true, false}) {
        if (!withNote && !pinned) {
            break;
        }
        PinnedValue exifPin = pin;
        if (!withNote) {
            exifPin.at = -1;
        }
        std::vector<TiffDataCoreClass*> blocks{TIFFData.get()};
        std::vector<std::int64_t> sizes{BlockSize(*TIFFData)};
        auto add = [&](TiffDataCoreClass* block, std::int64_t size) {
            blocks.push_back(block);
            sizes.push_back(size);
        };
        if (ExifData) {
            add(ExifData.get(),
                static_cast<std::int64_t>(
                    serialiseBlock(*ExifData, 0, 0, pinned ? &exifPin : nullptr).size()));
            if (Interoperability) {
                add(Interoperability.get(), BlockSize(*Interoperability));
            }
        }
        if (GPSData) {
            add(GPSData.get(), BlockSize(*GPSData));
        }
        if (thumbDirectory) {
            add(thumbDirectory.get(),
                BlockSize(*thumbDirectory) + static_cast<std::int64_t>(thumbnail.size()));
        }
        const std::int64_t holeSize = withNote && pinned ? std::int64_t(note.size()) : 0;
        const std::vector<std::int64_t> at = placeAround(sizes, 8, pin.at, holeSize);
        std::int64_t end = at.back() + sizes.back();
        if (holeSize > 0) {
            end = std::max(end, pin.at + holeSize);
        }
        if (end + 6 > static_cast<std::int64_t>(kMostSegmentData)) {
            if (withNote && pinned) {
                continue;
            }
            return {};
        }
        if (!withNote) {
            ErrorOccured(kSegmentTooLarge, "Segment too large");
        }
        auto offsetOf = [&](const TiffDataCoreClass* block) {
            const auto i = std::find(blocks.begin(), blocks.end(), block) - blocks.begin();
            return at[static_cast<std::size_t>(i)];
        };
        if (ExifData) {
            TIFFData->setValue("8769", 1, offsetOf(ExifData.get()));
            if (Interoperability) {
                ExifData->setValue("A005", 1, offsetOf(Interoperability.get()));
            }
        }
        if (GPSData) {
            TIFFData->setValue("8825", 1, offsetOf(GPSData.get()));
        }
        std::string tiff(static_cast<std::size_t>(end), '\0');
        std::string header;
        writeAsHex(header, "4D4D");
        metadata::putU16(header, 42);
        metadata::putU32(header, static_cast<std::uint32_t>(at.front()));
        tiff.replace(0, header.size(), header);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            TiffDataCoreClass* block = blocks[i];
            const auto offset = static_cast<std::int32_t>(at[i]);
            std::string bytes;
            if (block == TIFFData.get()) {
                const std::int64_t link = thumbDirectory ? offsetOf(thumbDirectory.get()) : 0;
                bytes = BlockAsString(*block, offset, static_cast<std::int32_t>(link));
            } else if (block == ExifData.get()) {
                bytes = serialiseBlock(*block, offset, 0, pinned ? &exifPin : nullptr);
            } else if (block == thumbDirectory.get()) {
                thumbDirectory->setJPEGInterchangeFormat(offset + BlockSize(*thumbDirectory));
                bytes = BlockAsString(*block, offset, 0) + thumbnail;
            } else {
                bytes = BlockAsString(*block, offset, 0);
            }
            tiff.replace(static_cast<std::size_t>(at[i]), bytes.size(), bytes);
        }
        if (holeSize > 0) {
            tiff.replace(static_cast<std::size_t>(pin.at), note.size(), note);
        }
        return tiff;
    }
    return {};
}

void ImageMetaData::WriteTo(const std::filesystem::path& target, std::int32_t kind,
                            const std::string& imageData) {
    if (target.empty()) {
        return;
    }
    std::error_code error;
    const bool exists = std::filesystem::exists(target, error);
    std::string image = imageData;
    // The target's bytes, put back should a write in place fail.
    std::string file;
    if (exists && !metadata::userMayWrite(target)) {
        ErrorOccured(kCannotOpen, "Unable to open file stream");
        return;
    }
    if (exists) {
        if (!metadata::readWholeFile(target, file)) {
            ErrorOccured(kCannotOpen, "Unable to open file stream");
            return;
        }
        if (file.size() >= 2 && file.compare(0, 2, "\xFF\xD8") == 0) {
            kind = 1;
            const metadata::JpegPicture picture = metadata::jpegPicture(file);
            image = picture.tables + file.substr(static_cast<std::size_t>(picture.restAt));
        } else {
            if (file.size() >= 6 && file.compare(0, 4, "8BPS") == 0 &&
                file.compare(4, 2, std::string("\0\1", 2)) != 0) {
                metadata::debugLog("This file has a partial PS header.");
            }
            // No layout for writing into a TIFF file, a Photoshop document or a file of
            // another kind: it stays as it is.
            ErrorOccured(kUnknownFormat, "Unknown File format.");
            return;
        }
    }
    const std::int32_t failure = exists ? kCannotOpen : kCannotCreate;
    const std::string failureText =
        exists ? "Unable to open file stream" : "Unable to create file stream";

    if (kind != 1) {
        if (kind == 0) {
            ErrorOccured(kUnknownFormat, "Unknown File format.");
        }
        if (!metadata::replaceFile(target, image, file)) {
            ErrorOccured(failure, failureText);
        }
        return;
    }

    // The thumbnail's bytes may come from the very file that is rewritten: fetch them first.
    const std::string thumbnail = Thumbnail ? Thumbnail->PictureData() : std::string();
    auto tooLarge = [&] {
        ErrorOccured(kSegmentTooLarge, "Segment too large");
    };

    std::string out = "\xFF\xD8";
    if (JFIFData) {
        std::string data("JFIF\0\x01\x01\x01", 8);
        metadata::putU16(data, static_cast<std::uint32_t>(JFIFData->Xdensity) & 0xFFFF);
        metadata::putU16(data, static_cast<std::uint32_t>(JFIFData->Ydensity) & 0xFFFF);
        metadata::putU8(data, static_cast<std::uint32_t>(JFIFData->Xthumbnail));
        metadata::putU8(data, static_cast<std::uint32_t>(JFIFData->Ythumbnail));
        putSegment(out, 0xE0, data);
    }

    if (!TIFFData && !thumbnail.empty()) {
        TIFFData = std::make_shared<TIFFDataObject>();
    }
    if (TIFFData) {
        std::string tiff = tiffBlock(thumbnail);
        if (tiff.empty()) {
            tooLarge();
        } else {
            putSegment(out, 0xE1, std::string("Exif\0\0", 6) + tiff);
        }
    }

    if (IPTCData) {
        if (!Photoshop) {
            Photoshop = std::make_shared<PhotoshopDataObject>();
        }
        Photoshop->parent = this;
        Photoshop->setValue("0404", 1, IPTCData->asRawData());
    }
    if (Photoshop) {
        const std::string data = std::string("Photoshop 3.0\0", 14) + Photoshop->asRawData();
        if (data.size() > kMostSegmentData) {
            tooLarge();
        } else {
            putSegment(out, 0xED, data);
        }
    }
    if (!JPEGComment.empty()) {
        if (JPEGComment.size() > kMostSegmentData) {
            tooLarge();
        } else {
            putSegment(out, 0xFE, JPEGComment);
        }
    }
    if (XMP) {
        const std::string data = kXmpIdentifier + std::string(1, '\0') + XMP->text();
        if (data.size() > kMostSegmentData) {
            tooLarge();
        } else {
            putSegment(out, 0xE1, data);
        }
    }
    if (ColorProfile && !ColorProfile->RawData.empty()) {
        const std::string& profile = ColorProfile->RawData;
        const std::size_t parts = (profile.size() + kMostProfilePart - 1) / kMostProfilePart;
        if (parts > 255) {
            tooLarge();
        } else {
            for (std::size_t i = 0; i < parts; ++i) {
                std::string data("ICC_PROFILE\0", 12);
                metadata::putU8(data, static_cast<std::uint32_t>(i + 1));
                metadata::putU8(data, static_cast<std::uint32_t>(parts));
                data += profile.substr(i * kMostProfilePart, kMostProfilePart);
                putSegment(out, 0xE2, data);
            }
        }
    }
    if (DCT) {
        const std::string data = DCT->asRawData();
        if (data.size() > kMostSegmentData) {
            tooLarge();
        } else {
            putSegment(out, 0xEE, data);
        }
    }
    for (const std::string& kept : OtherMarker) {
        if (kept.size() < 3) {
            continue;
        }
        const std::string data = kept.substr(3);
        if (data.size() > kMostSegmentData) {
            tooLarge();
            continue;
        }
        putSegment(out, static_cast<std::uint8_t>(kept[1]), data);
    }
    out += image;
    if (!metadata::replaceFile(target, out, file)) {
        ErrorOccured(failure, failureText);
    }
}

} // namespace skyloom
