#include "main/metadata/imagemetadata.h"

#include "main/metadata/fileio.h"
#include "main/metadata/hooks.h"
#include "main/metadata/jpeglayout.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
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

} // namespace

std::string ImageMetaData::tiffBlock(const std::string& thumbnail,
                                     std::vector<std::string>& leftOut) {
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
    const bool hasNote = ExifData && ExifData->hasKey("927C");
    std::string note;
    std::string tail;
    std::int64_t noteAt = -1;
    if (hasNote && ExifData->makerNoteOffset && ExifData->ValueCount("927C") == 1) {
        note = metadata::toText(ExifData->values("927C").front());
        noteAt = note.size() > 4 && *ExifData->makerNoteOffset >= 8
                     ? std::int64_t(*ExifData->makerNoteOffset)
                     : -1;
        // The note's own entries may reach into the bytes that followed it: they stay behind it,
        // as far as one segment has room.
        const std::int64_t room = static_cast<std::int64_t>(kMostSegmentData) - 6 - noteAt -
                                  static_cast<std::int64_t>(note.size());
        if (noteAt >= 0 && note.size() == ExifData->makerNoteSize && room > 0) {
            tail = ExifData->makerNoteTail.substr(0, static_cast<std::size_t>(room));
        }
    }
    const bool pinned = noteAt >= 0;
    const PinnedValue noNote{"927C", -1};

    // What one layout holds besides the directories, which are always written.
    struct Plan {
        bool thumbnail;
        bool note;
        std::size_t tail;
    };
    struct Placement {
        std::vector<TiffDataCoreClass*> blocks;
        std::vector<std::int64_t> at;
        PinnedValue note;
        std::int64_t end = 0;
    };
    auto notePin = [&](const Placement& p, const Plan& plan) -> const PinnedValue* {
        return !plan.note ? &noNote : pinned ? &p.note : nullptr;
    };
    // The thumbnail's bytes are a piece of their own, so that its directory may go where the
    // bytes do not fit.
    TIFFDataObject thumbnailPiece;
    TiffDataCoreClass* const thumbnailBytes = &thumbnailPiece;
    // Blocks one after another from offset 8, each on an even offset, around the note's bytes
    // that keep their place: a block that fits in the room before them goes there, any other
    // behind them, so the room the camera left before the note is used. The EXIF directory,
    // which holds the note, may lie around them with its values, as cameras write it; every
    // other block goes wholly before or behind.
    auto place = [&](const Plan& plan) {
        Placement p;
        p.note = PinnedValue{"927C", noteAt, 0};
        if (plan.note && pinned) {
            p.note.size = static_cast<std::int64_t>(note.size() + plan.tail);
        }
        const bool hole = p.note.size > 0;
        const std::int64_t holeEnd = noteAt + p.note.size;
        std::int64_t next = 8;
        std::int64_t behind = hole ? holeEnd : 8;
        auto put = [&](TiffDataCoreClass* block, std::int64_t head,
                       const std::function<std::int64_t(std::int64_t)>& sizeAt) {
            next += next % 2;
            const bool before = !hole || next >= holeEnd || next + head <= noteAt;
            const std::int64_t at = before ? next : behind + behind % 2;
            p.blocks.push_back(block);
            p.at.push_back(at);
            const std::int64_t end = at + sizeAt(at);
            if (!before) {
                behind = end;
            } else if (hole && next < holeEnd && end > noteAt) {
                // A directory around the note: from its end on there is one run of blocks.
                next = std::max(end, behind);
                behind = next;
            } else {
                next = end;
            }
        };
        auto whole = [&](TiffDataCoreClass* block, std::int64_t size) {
            put(block, size, [size](std::int64_t) { return size; });
        };
        whole(TIFFData.get(), BlockSize(*TIFFData));
        if (ExifData) {
            const PinnedValue* pin = notePin(p, plan);
            const std::int64_t table =
                2 + 12 * std::int64_t(ExifData->Count() - (pin && pin->at < 0 ? 1 : 0)) + 4;
            put(ExifData.get(), hole ? table : 0, [&](std::int64_t at) {
                return static_cast<std::int64_t>(
                    serialiseBlock(*ExifData, static_cast<std::int32_t>(at), 0, pin).size());
            });
            if (Interoperability) {
                whole(Interoperability.get(), BlockSize(*Interoperability));
            }
        }
        if (GPSData) {
            whole(GPSData.get(), BlockSize(*GPSData));
        }
        if (thumbDirectory && plan.thumbnail) {
            whole(thumbDirectory.get(), BlockSize(*thumbDirectory));
            whole(thumbnailBytes, static_cast<std::int64_t>(thumbnail.size()));
        }
        p.end = std::max(next, hole ? behind : 0);
        return p;
    };
    auto fits = [](const Placement& p) {
        return p.end + 6 <= static_cast<std::int64_t>(kMostSegmentData);
    };

    // Too large for one segment: what can be made again goes first (the thumbnail), then what
    // no directory holds (the bytes behind the note), then the note; never a directory.
    Plan plan{thumbDirectory != nullptr, hasNote, tail.size()};
    Placement placement = place(plan);
    if (!fits(placement) && plan.thumbnail) {
        plan.thumbnail = false;
        placement = place(plan);
        leftOut.push_back("the thumbnail");
    }
    if (!fits(placement) && plan.tail > 0) {
        const std::size_t wholeTail = plan.tail;
        plan.tail = 0;
        placement = place(plan);
        if (fits(placement)) {
            // The longest start of those bytes that still fits: a longer one never fits better.
            std::size_t fitting = 0;
            std::size_t tooLong = wholeTail;
            while (tooLong - fitting > 1) {
                const std::size_t middle = fitting + (tooLong - fitting) / 2;
                plan.tail = middle;
                (fits(place(plan)) ? fitting : tooLong) = middle;
            }
            plan.tail = fitting;
            placement = place(plan);
        }
        leftOut.push_back(plan.tail > 0 ? "part of the bytes behind the maker note"
                                        : "the bytes behind the maker note");
    }
    if (!fits(placement) && plan.note) {
        plan.note = false;
        plan.tail = 0;
        placement = place(plan);
        std::erase_if(leftOut, [](const std::string& part) {
            return part.ends_with("behind the maker note");
        });
        leftOut.push_back("the maker note");
        // Without the note the thumbnail may fit again.
        if (thumbDirectory && !plan.thumbnail) {
            plan.thumbnail = true;
            if (Placement with = place(plan); fits(with)) {
                placement = with;
                std::erase(leftOut, "the thumbnail");
            } else {
                plan.thumbnail = false;
            }
        }
    }
    if (!fits(placement)) {
        return {};
    }

    const std::vector<TiffDataCoreClass*>& blocks = placement.blocks;
    const std::vector<std::int64_t>& at = placement.at;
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
    std::string tiff(static_cast<std::size_t>(placement.end), '\0');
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
            const std::int64_t link = plan.thumbnail ? offsetOf(thumbDirectory.get()) : 0;
            bytes = BlockAsString(*block, offset, static_cast<std::int32_t>(link));
        } else if (block == ExifData.get()) {
            bytes = serialiseBlock(*block, offset, 0, notePin(placement, plan));
        } else if (block == thumbnailBytes) {
            bytes = thumbnail;
        } else if (block == thumbDirectory.get()) {
            thumbDirectory->setJPEGInterchangeFormat(offsetOf(thumbnailBytes));
            bytes = BlockAsString(*block, offset, 0);
        } else {
            bytes = BlockAsString(*block, offset, 0);
        }
        tiff.replace(static_cast<std::size_t>(at[i]), bytes.size(), bytes);
    }
    if (placement.note.size > 0) {
        const std::string kept = note + tail.substr(0, plan.tail);
        tiff.replace(static_cast<std::size_t>(noteAt), kept.size(), kept);
    }
    return tiff;
}

void ImageMetaData::WriteTo(const std::filesystem::path& target, std::int32_t kind,
                            const std::string& imageData) {
    if (target.empty()) {
        return;
    }
    bool exists = false;
    const bool writable = metadata::userMayWrite(target, exists);
    std::string image = imageData;
    // The target's bytes, put back should a write in place fail.
    std::string file;
    if (exists && !writable) {
        ErrorOccured(kCannotOpen, "Unable to open file stream");
        return;
    }
    // A link keeps pointing at the file it named, and the file keeps its permissions.
    const std::filesystem::path path = metadata::resolvedPath(target);
    if (exists && !putBackInterrupted(path)) {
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

    if (kind != 1) {
        if (kind == 0) {
            ErrorOccured(kUnknownFormat, "Unknown File format.");
        }
        writeFailed(metadata::replaceFile(path, image, file), failure);
        return;
    }

    // The thumbnail's bytes may come from the very file that is rewritten: fetch them first.
    const std::string thumbnail = Thumbnail ? Thumbnail->PictureData() : std::string();
    // What a segment's 16-bit length could not hold, told in one error once all is laid out.
    std::vector<std::string> leftOut;
    auto tooLarge = [&](const std::string& part) {
        leftOut.push_back(part);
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
        std::string tiff = tiffBlock(thumbnail, leftOut);
        // A Photoshop thumbnail too large for the segment gives way to the file's own thumbnail
        // of the Exif directories before the segment goes without one.
        const bool noThumbnail =
            std::find(leftOut.begin(), leftOut.end(), "the thumbnail") != leftOut.end();
        if (noThumbnail && exifThumbnail_ && Thumbnail != exifThumbnail_) {
            const std::shared_ptr<ThumbnailHolder> given = Thumbnail;
            Thumbnail = exifThumbnail_;
            const std::string own = Thumbnail->PictureData();
            std::vector<std::string> withOwn;
            std::string retried = own.empty() ? std::string() : tiffBlock(own, withOwn);
            if (!retried.empty() &&
                std::find(withOwn.begin(), withOwn.end(), "the thumbnail") == withOwn.end()) {
                tiff = std::move(retried);
                leftOut = std::move(withOwn);
            }
            Thumbnail = given;
        }
        if (tiff.empty()) {
            // The directories cannot be made again from anything: rather no write than none.
            ErrorOccured(kSegmentTooLarge, "Segment too large: the Exif directories do not fit "
                                           "in one segment; the file was not written");
            return;
        }
        putSegment(out, 0xE1, std::string("Exif\0\0", 6) + tiff);
    }

    if (IPTCData) {
        if (!Photoshop) {
            Photoshop = std::make_shared<PhotoshopDataObject>();
        }
        Photoshop->parent = this;
        const std::string iptc = IPTCData->asRawData();
        Photoshop->setValue("0404", 1, iptc);
        // The digest of the IPTC bytes follows the bytes it describes.
        if (Photoshop->hasKey("0425")) {
            Photoshop->setValue("0425", 1, metadata::md5(iptc));
        }
    }
    if (Photoshop) {
        const std::string data = std::string("Photoshop 3.0\0", 14) + Photoshop->asRawData();
        if (data.size() > kMostSegmentData) {
            tooLarge("the Photoshop resources");
        } else {
            putSegment(out, 0xED, data);
        }
    }
    if (!JPEGComment.empty()) {
        if (JPEGComment.size() > kMostSegmentData) {
            tooLarge("the comment");
        } else {
            putSegment(out, 0xFE, JPEGComment);
        }
    }
    if (XMP) {
        const std::string data = kXmpIdentifier + std::string(1, '\0') + xmpPacket();
        if (data.size() > kMostSegmentData) {
            tooLarge("the XMP packet");
        } else {
            putSegment(out, 0xE1, data);
        }
    }
    if (ColorProfile && !ColorProfile->RawData.empty()) {
        const std::string& profile = ColorProfile->RawData;
        const std::size_t parts = (profile.size() + kMostProfilePart - 1) / kMostProfilePart;
        if (parts > 255) {
            tooLarge("the ICC profile");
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
            tooLarge("the Adobe segment");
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
            tooLarge("a kept " + metadata::hexOf(kept.substr(0, 2)) + " segment");
            continue;
        }
        putSegment(out, static_cast<std::uint8_t>(kept[1]), data);
    }
    out += image;
    if (!leftOut.empty()) {
        std::string parts;
        for (const std::string& part : leftOut) {
            parts += (parts.empty() ? "" : ", ") + part;
        }
        ErrorOccured(kSegmentTooLarge, "Segment too large: left out " + parts);
    }
    writeFailed(metadata::replaceFile(path, out, file), failure);
}

bool ImageMetaData::putBackInterrupted(const std::filesystem::path& path) {
    const int error = metadata::putBackInterruptedRewrite(path);
    if (error == EBUSY) {
        ErrorOccured(kCannotWrite, "Unable to write file stream: another writer is rewriting the "
                                   "file in place");
    } else if (error != 0) {
        ErrorOccured(kCannotWrite, std::string("Unable to write file stream: the old bytes of an "
                                               "interrupted rewrite cannot be put back: ") +
                                       std::strerror(error));
    }
    return error == 0;
}

void ImageMetaData::writeFailed(const metadata::Written& written, std::int32_t notOpened) {
    if (written.error == 0) {
        return;
    }
    if (written.noCopy) {
        ErrorOccured(kCannotWrite,
                     std::string("Unable to write file stream: no copy of the old bytes can be "
                                 "made beside the file or in the user's folder for copies (") +
                         std::strerror(written.error) + "); the file was left as it was");
        return;
    }
    if (!written.opened) {
        ErrorOccured(notOpened, notOpened == kCannotCreate ? "Unable to create file stream"
                                                           : "Unable to open file stream");
        return;
    }
    ErrorOccured(kCannotWrite,
                 std::string("Unable to write file stream: ") + std::strerror(written.error));
}

} // namespace skyloom
