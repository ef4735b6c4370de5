// The writer at the 64 KB limit of the Exif segment: what it leaves out, in what order, and what
// it keeps (every directory and every maker-note value), on camera-like files made by exiftool.

#include "main/metadata/imagemetadata.h"
#include "tests/main/metadata/bytebuilder.h"
#include "tests/main/metadata/fixtures.h"
#include "tests/main/metadata/makernote.h"

#include <QJsonObject>
#include <QJsonValue>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

using namespace skyloom;
using fixtures::bytes;

namespace {

// The length field of the file's Exif segment; 0 when it has none.
std::size_t exifSegmentLength(const std::string& file) {
    std::size_t at = 2;
    while (at + 4 <= file.size() && static_cast<unsigned char>(file[at]) == 0xFF) {
        const std::size_t length = metadata::readNumber(file, at + 2, 2, false);
        if (static_cast<unsigned char>(file[at + 1]) == 0xE1 &&
            file.compare(at + 4, 6, std::string("Exif\0\0", 6)) == 0) {
            return length;
        }
        at += 2 + length;
    }
    return 0;
}

// Where the file's first segment of code ends (behind the start marker when it has none).
std::size_t segmentEnd(const std::string& file, int code) {
    std::size_t at = 2;
    while (at + 4 <= file.size() && static_cast<unsigned char>(file[at]) == 0xFF) {
        const std::size_t next = at + 2 + metadata::readNumber(file, at + 2, 2, false);
        if (static_cast<unsigned char>(file[at + 1]) == code) {
            return next;
        }
        at = next;
    }
    return 2;
}

// The packet of the file's XMP segment; empty when it has none.
std::string xmpPacketOf(const std::string& file) {
    const std::string identifier("http://ns.adobe.com/xap/1.0/\0", 29);
    std::size_t at = 2;
    while (at + 4 <= file.size() && static_cast<unsigned char>(file[at]) == 0xFF) {
        const std::size_t length = metadata::readNumber(file, at + 2, 2, false);
        if (static_cast<unsigned char>(file[at + 1]) == 0xE1 &&
            file.compare(at + 4, identifier.size(), identifier) == 0) {
            return file.substr(at + 4 + identifier.size(), length - 2 - identifier.size());
        }
        at += 2 + length;
    }
    return {};
}

// A JPEG of exactly size bytes: small, with a comment that fills it up.
std::string jpegOfSize(const std::string& small, std::size_t size) {
    ByteBuilder b;
    b.u8(0xFF).u8(0xD8).segment(0xFE, std::string(size - small.size() - 4, 'c'));
    return b.bytes + small.substr(2);
}

// exiftool's tags of the directories and of the maker note: all but the thumbnail's.
std::map<QString, QJsonValue> directoryTags(const QString& file) {
    std::map<QString, QJsonValue> tags;
    const QJsonObject x = fixtures::exif(file);
    for (auto it = x.begin(); it != x.end(); ++it) {
        for (const char* group : {"IFD0:", "ExifIFD:", "InteropIFD:", "GPS:", "Canon:"}) {
            if (it.key().startsWith(QLatin1String(group))) {
                tags[it.key()] = it.value();
            }
        }
    }
    return tags;
}

// A Sanyo-like Exif segment (big-endian): IFD0 with the make, the EXIF directory, IFD1 with
// its resolution and the thumbnail's place, room of slack bytes, then the maker note with a
// value it locates from the TIFF header, and the thumbnail behind the note.
std::string sanyoLike(const std::string& picture, const std::string& thumbnail,
                      std::uint32_t slack) {
    ByteBuilder t;
    constexpr std::uint32_t makeAt = 8 + 2 + 2 * 12 + 4;
    constexpr std::uint32_t exifAt = makeAt + 6;
    constexpr std::uint32_t ifd1At = exifAt + 2 + 2 * 12 + 4;
    constexpr std::uint32_t ifd1Values = ifd1At + 2 + 6 * 12 + 4;
    const std::uint32_t noteAt = ifd1Values + 16 + slack;
    ByteBuilder note;
    note.text(std::string("SANYO\0\1\0", 8));
    note.u16(1).entry(0x0200, 4, 3, noteAt + 8 + 2 + 12 + 4).u32(0);
    note.u32(1).u32(2).u32(3);
    const std::uint32_t thumbnailAt = noteAt + static_cast<std::uint32_t>(note.size());
    t.text("MM").u16(42).u32(8);
    t.u16(2).entry(0x010F, 2, 6, makeAt).entry(0x8769, 4, 1, exifAt).u32(ifd1At);
    t.text(std::string("SANYO\0", 6));
    t.u16(2)
        .entry(0x9000, 7, 4, 0)
        .entry(0x927C, 7, static_cast<std::uint32_t>(note.size()), noteAt);
    t.bytes.replace(t.size() - 24 + 8, 4, "0230");
    t.u32(0);
    t.u16(6).entry(0x0103, 3, 1, 6u << 16).entry(0x011A, 5, 1, ifd1Values);
    t.entry(0x011B, 5, 1, ifd1Values + 8).entry(0x0128, 3, 1, 2u << 16);
    t.entry(0x0201, 4, 1, thumbnailAt)
        .entry(0x0202, 4, 1, static_cast<std::uint32_t>(thumbnail.size()))
        .u32(0);
    t.u32(72).u32(1).u32(72).u32(1).text(std::string(slack, '\0'));
    t.text(note.bytes).text(thumbnail);
    ByteBuilder file;
    file.u8(0xFF).u8(0xD8).segment(0xE1, std::string("Exif\0\0", 6) + t.bytes);
    return file.bytes + picture.substr(2);
}

class SegmentLimit : public ::testing::Test {
protected:
    // A thumbnail of exactly size bytes, in a file of its own.
    QString thumbnail(std::size_t size) {
        const QString small = folder_.convert("small.jpg", {"-size", "8x6", "xc:green"});
        folder_.write("thumb.jpg",
                      QByteArray::fromStdString(jpegOfSize(bytes(folder_.read(small)), size)));
        return folder_.path("thumb.jpg");
    }

    // A camera-like file: a maker note (with a value of noteValue bytes) copied by exiftool
    // beside the IFD0, EXIF, interoperability and GPS tags of a camera, and a thumbnail of
    // exiftool's that brings the Exif segment's length to segment bytes (no thumbnail for 0).
    QString camera(std::uint32_t noteValue, std::size_t segment) {
        const QString picture = folder_.convert("camera.jpg", {"-size", "48x32", "plasma:"});
        folder_.write("note.jpg", QByteArray::fromStdString(fixtures::withMakerNote(
                                      bytes(folder_.read(picture)), true, 0, false, noteValue)));
        QStringList tags{"-tagsfromfile",
                         folder_.path("note.jpg"),
                         "-makernotes",
                         "-make",
                         "-Model=Canon EOS 5D",
                         "-Orientation#=1",
                         "-XResolution=72",
                         "-YResolution=72",
                         "-ResolutionUnit=inches",
                         "-DateTime=2009:05:12 14:30:05",
                         "-Artist=A. Photographer",
                         "-Copyright=(c) 2009",
                         "-XPTitle=Title",
                         "-DateTimeOriginal=2009:05:12 14:30:05",
                         "-CreateDate=2009:05:12 14:30:05",
                         "-ExposureTime=1/60",
                         "-FNumber=2.8",
                         "-ISO=100",
                         "-FocalLength=50",
                         "-ExposureProgram=Manual",
                         "-Flash=16",
                         "-ColorSpace=sRGB",
                         "-ExifImageWidth=48",
                         "-ExifImageHeight=32",
                         "-UserComment=user comment",
                         "-InteropIndex=R98",
                         "-InteropVersion=0100",
                         "-GPSLatitude=48.5",
                         "-GPSLatitudeRef=N",
                         "-GPSLongitude=11.25",
                         "-GPSLongitudeRef=E",
                         "-GPSAltitude=512",
                         "-GPSAltitudeRef=0",
                         "-GPSDateStamp=2009:05:12",
                         "-GPSTimeStamp=12:30:05"};
        if (segment > 0) {
            tags << "-ThumbnailImage<=" + thumbnail(1000);
        }
        EXPECT_TRUE(folder_.exiftool(picture, tags));
        if (segment > 0) {
            const std::size_t now = exifSegmentLength(bytes(folder_.read(picture)));
            EXPECT_TRUE(
                folder_.exiftool(picture, {"-ThumbnailImage<=" + thumbnail(1000 + segment - now)}));
            EXPECT_NEAR(double(exifSegmentLength(bytes(folder_.read(picture)))), double(segment),
                        2);
        }
        return picture;
    }

    fixtures::Folder folder_;
};

TEST_F(SegmentLimit, TheThumbnailIsLeftOutFirstAndEveryDirectoryAndNoteValueKept) {
    struct Case {
        const char* name;
        std::uint32_t noteValue;   // bytes of the note's own large value
        std::size_t segment;       // the Exif segment's length as exiftool wrote it
        std::size_t description;   // an image description the caller gives before writing
        std::size_t photoshop = 0; // a thumbnail of this size in APP13, behind the Exif segment
        std::uint32_t noteAt = 0;  // an offset the note is told it had, past one segment
        const char* leftOut = nullptr;
        std::size_t xmpTitle = 0; // an XMP packet whose title holds this many ">"
    };
    const Case cases[] = {
        {"a small note, room to spare", 0, 30000, 0},
        {"a small note, a segment of about 65,400 bytes", 0, 65400, 0},
        {"a small note, a segment of about 65,400 bytes grown by an edit", 0, 65400, 600, 0, 0,
         "the thumbnail"},
        {"a 20,000-byte note, a segment of about 65,400 bytes grown by an edit", 20000, 65400, 600,
         0, 0, "the thumbnail"},
        {"a 40,000-byte note, a 20,000-byte thumbnail", 40000, 62000, 0},
        {"a 40,000-byte note, a segment of about 65,400 bytes grown by an edit", 40000, 65400, 600,
         0, 0, "the thumbnail"},
        {"a 60,000-byte note, a segment of about 65,400 bytes", 60000, 65400, 0},
        {"a 65,000-byte Photoshop thumbnail in one APP13", 0, 0, 0, 65000, 0, "the thumbnail"},
        {"a 65,000-byte Photoshop thumbnail and the picture's own in the Exif segment", 0, 6700, 0,
         65000},
        {"an XMP packet of 64,394 bytes, 64,000 of them \">\" in its title", 0, 30000, 0, 0, 0,
         nullptr, 64000},
        {"a note that cannot keep its offset in one segment", 0, 30000, 0, 0, 65500,
         "the maker note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString source = camera(c.noteValue, c.segment);
        std::string xmpPacket;
        if (c.xmpTitle > 0) {
            // exiftool writes ">" as "&gt;", so the packet is made here; XML holds it plain.
            const std::string head =
                "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/"
                "1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" xmlns:dc=\"http://"
                "purl.org/dc/elements/1.1/\"><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">";
            const std::string tail = "</rdf:li></rdf:Alt></dc:title></rdf:Description></rdf:RDF>"
                                     "</x:xmpmeta>";
            const std::string end = "<?xpacket end=\"w\"?>";
            xmpPacket = head + std::string(c.xmpTitle, '>') + tail;
            xmpPacket += std::string(64394 - xmpPacket.size() - end.size(), ' ') + end;
            ByteBuilder app1;
            app1.segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) + xmpPacket);
            ASSERT_TRUE(folder_.exiftool(source, {"-XMP:all="}));
            std::string file = bytes(folder_.read(source));
            file.insert(segmentEnd(file, 0xE1), app1.bytes);
            folder_.write("camera.jpg", QByteArray::fromStdString(file));
            ASSERT_EQ(fixtures::exif(source)["XMP-dc:Title"].toString().size(),
                      static_cast<int>(c.xmpTitle));
        }
        std::string ownThumbnail;
        if (c.segment > 0) {
            ImageMetaData own;
            own.ReadFile(source.toStdString(), false);
            ASSERT_TRUE(own.Thumbnail);
            ownThumbnail = own.Thumbnail->PictureData();
        }
        std::string photoshopThumbnail;
        if (c.photoshop > 0) {
            // A thumbnail resource (040C): a 28-byte header, then the JPEG bytes.
            photoshopThumbnail = bytes(folder_.read(thumbnail(c.photoshop)));
            ByteBuilder resource;
            resource.text("8BIM").u16(0x040C).u16(0);
            resource.u32(static_cast<std::uint32_t>(28 + photoshopThumbnail.size()));
            resource.u32(1).u32(8).u32(6).u32(24).u32(144).u32(
                static_cast<std::uint32_t>(photoshopThumbnail.size()));
            resource.u16(24).u16(1).text(photoshopThumbnail);
            if (photoshopThumbnail.size() % 2 == 1) {
                resource.u8(0);
            }
            ByteBuilder app13;
            app13.segment(0xED, std::string("Photoshop 3.0\0", 14) + resource.bytes);
            std::string file = bytes(folder_.read(source));
            file.insert(segmentEnd(file, 0xE1), app13.bytes);
            folder_.write("camera.jpg", QByteArray::fromStdString(file));
        }
        const auto before = directoryTags(source);
        ASSERT_GE(before.size(), 35u);
        ASSERT_EQ(std::count_if(before.begin(), before.end(),
                                [](const auto& tag) { return tag.first.startsWith("Canon:"); }),
                  3);

        ImageMetaData m;
        m.ReadFile(source.toStdString(), false);
        ASSERT_TRUE(m.TIFFData && m.ExifData && m.GPSData && m.Interoperability && m.Thumbnail);
        std::string thumb = m.Thumbnail->PictureData();
        ASSERT_FALSE(thumb.empty());
        if (c.photoshop > 0) {
            ASSERT_EQ(thumb, photoshopThumbnail);
            // The picture's own thumbnail takes the place of one too large for the segment.
            if (!ownThumbnail.empty()) {
                thumb = ownThumbnail;
            }
        }
        const auto note = m.ExifData->values("927C");
        auto expected = before;
        if (c.description > 0) {
            const std::string description(c.description, 'd');
            m.TIFFData->setImageDescription(description);
            expected["IFD0:ImageDescription"] = QString::fromStdString(description);
        }
        if (c.noteAt > 0) {
            m.ExifData->makerNoteOffset = c.noteAt;
            std::erase_if(expected, [](const auto& tag) { return tag.first.startsWith("Canon:"); });
        }
        std::vector<std::string> errors;
        m.onError = [&](std::int32_t id, const std::string& text) {
            errors.push_back(std::to_string(id) + " " + text);
        };
        const QString target = folder_.convert("target.jpg", {"-size", "48x32", "xc:blue"});
        m.WriteTo(target.toStdString(), 1, std::string());

        const std::string written = bytes(folder_.read(target));
        if (c.leftOut) {
            EXPECT_EQ(errors, std::vector<std::string>{std::string("10 Segment too large: "
                                                                   "left out ") +
                                                       c.leftOut});
        } else {
            EXPECT_EQ(errors, std::vector<std::string>{});
        }
        EXPECT_LE(exifSegmentLength(written), 65535u);
        if (c.xmpTitle > 0) {
            const std::string packet = xmpPacketOf(written);
            EXPECT_TRUE(packet == xmpPacket) << packet.size() << " bytes written";
        }
        EXPECT_EQ(directoryTags(target), expected);
        ImageMetaData back;
        back.ReadFile(target.toStdString(), false);
        ASSERT_TRUE(back.TIFFData && back.ExifData && back.GPSData && back.Interoperability);
        if (c.noteAt == 0) {
            EXPECT_EQ(back.ExifData->values("927C"), note);
            EXPECT_EQ(back.ExifData->makerNoteOffset, m.ExifData->makerNoteOffset);
        }
        const bool thumbnailLeftOut = c.leftOut && std::string(c.leftOut) == "the thumbnail";
        const QJsonObject x = fixtures::exif(target);
        if (thumbnailLeftOut) {
            EXPECT_FALSE(x.contains("IFD1:ThumbnailLength"));
            EXPECT_FALSE(back.Thumbnail && !back.Thumbnail->PictureData().empty());
        } else {
            EXPECT_EQ(x["IFD1:ThumbnailLength"].toInt(), static_cast<int>(thumb.size()));
            ASSERT_TRUE(back.Thumbnail);
            EXPECT_EQ(back.Thumbnail->PictureData(), thumb);
        }
        const QStringList known = fixtures::validationWarnings(source);
        for (const QString& warning : fixtures::validationWarnings(target)) {
            EXPECT_TRUE(known.contains(warning)) << warning.toStdString();
        }
    }
}

// Where the camera put IFD1 between the EXIF directory and a maker note that keeps its place,
// the room it left there takes IFD1 again, grown by the software text the writer adds: the
// segment grows by no more than that, and at the limit the thumbnail stays.
TEST_F(SegmentLimit, TheRoomBeforeAPinnedNoteTakesIfd1AndTheSegmentGrowsNoMoreThanTheWriterAdds) {
    const std::string picture =
        bytes(folder_.read(folder_.convert("p.jpg", {"-size", "48x32", "xc:red"})));
    const std::string small = bytes(folder_.read(thumbnail(2000)));
    // The software entry and its text: what the writer adds to IFD1.
    constexpr std::size_t kAdded = 12 + 24;
    struct Case {
        const char* name;
        std::size_t segment; // the Exif segment's length; 0 for one with a 2,000-byte thumbnail
    };
    const Case cases[] = {{"a 2,000-byte thumbnail", 0},
                          {"a thumbnail that brings the segment to 65,445 bytes", 65445}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The camera left the room that its own larger layout of the directories took.
        constexpr std::uint32_t kSlack = 52;
        std::string thumb = small;
        if (c.segment > 0) {
            const std::size_t now = exifSegmentLength(sanyoLike(picture, small, kSlack));
            thumb = bytes(folder_.read(thumbnail(small.size() + c.segment - now)));
        }
        const std::string source = sanyoLike(picture, thumb, kSlack);
        if (c.segment > 0) {
            ASSERT_EQ(exifSegmentLength(source), c.segment);
        }
        folder_.write("sanyo.jpg", QByteArray::fromStdString(source));
        const QString file = folder_.path("sanyo.jpg");
        ImageMetaData m;
        m.ReadFile(file.toStdString(), false);
        ASSERT_TRUE(m.ExifData && m.ExifData->makerNoteOffset && m.Thumbnail);
        ASSERT_EQ(m.Thumbnail->PictureData(), thumb);
        const auto note = m.ExifData->values("927C");
        const QStringList known = fixtures::validationWarnings(file);

        const QString target = folder_.convert("target.jpg", {"-size", "48x32", "xc:blue"});
        m.WriteTo(target.toStdString(), 1, std::string());
        EXPECT_EQ(m.ErrorID, 0) << m.ErrorMessage;
        const std::string written = bytes(folder_.read(target));
        const auto grown = static_cast<long long>(exifSegmentLength(written)) -
                           static_cast<long long>(exifSegmentLength(source));
        EXPECT_GE(grown, 0);
        EXPECT_LE(grown, static_cast<long long>(kAdded));
        std::printf("%s: the segment grew by %lld bytes\n", c.name, grown);

        ImageMetaData back;
        back.ReadFile(target.toStdString(), false);
        ASSERT_TRUE(back.ExifData && back.Thumbnail);
        EXPECT_EQ(back.ExifData->makerNoteOffset, m.ExifData->makerNoteOffset);
        EXPECT_EQ(back.ExifData->values("927C"), note);
        EXPECT_EQ(back.Thumbnail->PictureData(), thumb);
        const QJsonObject x = fixtures::exif(target);
        EXPECT_EQ(x["IFD1:ThumbnailLength"].toInt(), static_cast<int>(thumb.size()));
        EXPECT_EQ(x["IFD1:Software"].toString(), "Skyloom metadata writer");
        // IFD1 lies in the room before the note.
        const std::size_t tiff = written.find(std::string("Exif\0\0MM", 8)) + 6;
        const std::size_t ifd1 = metadata::readNumber(
            written, tiff + 8 + 2 + 12 * metadata::readNumber(written, tiff + 8, 2, false), 4,
            false);
        EXPECT_LT(ifd1, *m.ExifData->makerNoteOffset);
        for (const QString& warning : fixtures::validationWarnings(target)) {
            EXPECT_TRUE(known.contains(warning)) << warning.toStdString();
        }
    }
}

// Metadata grown a few bytes at a time past what one segment holds: what the writer leaves out
// comes in its order (the thumbnail, then the bytes kept behind the note, then the note), the
// note keeps every byte while it is written, and once the directories alone do not fit the
// file is not written at all.
TEST_F(SegmentLimit, GrownStepByStepItLeavesOutTheThumbnailThenTheBytesBehindTheNoteThenTheNote) {
    const std::string picture =
        bytes(folder_.read(folder_.convert("p.jpg", {"-size", "48x32", "xc:red"})));
    folder_.write("source.jpg",
                  QByteArray::fromStdString(fixtures::withMakerNote(picture, true, 0, true)));
    ImageMetaData m;
    m.ReadFile(folder_.path("source.jpg").toStdString(), false);
    ASSERT_TRUE(m.ExifData && m.ExifData->makerNoteOffset);
    ASSERT_EQ(m.ExifData->makerNoteTail, fixtures::kFirmware);
    m.ExifData->makerNoteTail += std::string(400, 't');
    const auto note = m.ExifData->values("927C");
    m.Thumbnail = std::make_shared<ThumbnailHolder>();
    m.Thumbnail->setPictureData(bytes(folder_.read(thumbnail(2000))));
    const std::string target = folder_.path("target.jpg").toStdString();

    std::vector<std::string> messages;
    for (std::size_t description = 62400; description < 66000; description += 16) {
        SCOPED_TRACE(description);
        m.TIFFData->setImageDescription(std::string(description, 'd'));
        m.ErrorMessage.clear();
        std::filesystem::remove(target);
        m.WriteTo(target, 1, picture.substr(2));
        if (messages.empty() || messages.back() != m.ErrorMessage) {
            messages.push_back(m.ErrorMessage);
        }
        if (!std::filesystem::exists(target)) {
            break;
        }
        ImageMetaData back;
        back.ReadFile(target, false);
        ASSERT_TRUE(back.TIFFData && back.ExifData);
        EXPECT_EQ(back.TIFFData->Make(), "Canon");
        EXPECT_EQ(back.TIFFData->ImageDescription().size(), description);
        const bool noteLeftOut = m.ErrorMessage.ends_with(" the maker note") &&
                                 !m.ErrorMessage.ends_with("behind the maker note");
        if (noteLeftOut) {
            EXPECT_FALSE(back.ExifData->hasKey("927C"));
        } else {
            EXPECT_EQ(back.ExifData->values("927C"), note);
        }
    }
    // Leaving out every byte behind the note, but not the note, needs the one size in between.
    std::erase(messages, "Segment too large: left out the thumbnail, the bytes behind the maker "
                         "note");
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "", "Segment too large: left out the thumbnail",
                  "Segment too large: left out the thumbnail, part of the bytes behind the maker "
                  "note",
                  "Segment too large: left out the thumbnail, the maker note",
                  "Segment too large: the Exif directories do not fit in one segment; the file "
                  "was not written"}));
}

} // namespace
