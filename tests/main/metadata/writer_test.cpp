// Writing metadata: the tag-block serialisation byte for byte, every field type through the
// writer and back, a JPEG rewritten with everything a read found (read back equal, exiftool's
// validation finding no new fault), the writer's refusals and errors, and preserving and
// restoring raw metadata.

#include "main/metadata/fileio.h"
#include "main/metadata/imagemetadata.h"
#include "platform/core/atomicreplace.h"
#include "tests/main/metadata/bytebuilder.h"
#include "tests/main/metadata/fixtures.h"
#include "tests/main/metadata/makernote.h"
#include "tests/main/metadata/targets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace skyloom;
using fixtures::bytes;
using fixtures::commentedJpeg;
using fixtures::kFirmware;
using fixtures::makerNoteTags;
using fixtures::OpenFolder;
using fixtures::withMakerNote;

namespace {

// Checks the metadata writer from both ends. Cases build an ImageMetaData in memory or fill it
// from a generated JPEG, write it to a file, and compare the result with fixed hex or with what a
// second ImageMetaData and exiftool read from that file. Small helpers turn bytes and tag blocks
// into text, so that a failed comparison shows the content. Both ways of writing are covered:
// WriteTo serialises the fields, while RestoreData puts back raw segments that an earlier
// PreserveData call on the same object must have collected. The later cases vary owner, mode,
// access list and free space, and check that a failed write leaves the old bytes and that no
// temporaries stay behind.
std::string hex(const std::string& data) {
    return metadata::hexOf(data);
}

// Values are compared as texts because a TagValue may hold a rational through a shared pointer,
// and comparing two of those would compare addresses and not numbers.
std::vector<std::string> texts(const TagValues& values) {
    std::vector<std::string> out;
    for (const TagValue& v : values) {
        out.push_back(metadata::toText(v));
    }
    return out;
}

// The values of every tag, as texts (rationals as numerator/denominator).
std::map<std::string, std::vector<std::string>> contents(TiffDataCoreClass& block) {
    // Keys map to their values in stored order, so two blocks match when they hold the same tags
    // with equal values, in whatever order the tags were added. The field type is not part of the
    // result.
    std::map<std::string, std::vector<std::string>> out;
    for (std::int32_t i = 0; i < block.Count(); ++i) {
        const std::string key = block.Key(i);
        for (const TagValue& v : block.values(key)) {
            // Numerator and denominator are written out separately, so the comparison sees the
            // stored pair and not just its quotient.
            if (const auto* r = std::get_if<RationalPtr>(&v)) {
                out[key].push_back(std::to_string((*r)->numerator) + "/" +
                                   std::to_string((*r)->denominator));
            } else {
                out[key].push_back(metadata::toText(v));
            }
        }
    }
    return out;
}

// GoogleTest builds a new fixture for each test, so tests do not share folder_. Within a test the
// loops reuse file names such as t.jpg and write them afresh on each pass.
class Writer : public ::testing::Test {
protected:
    // Makes a 48 by 32 gradient and has exiftool add the tags, if there are some. Failure is
    // recorded with EXPECT because the ASSERT macros return without a value and so cannot stand in
    // a function that returns a path.
    QString jpeg(const QString& name, const QStringList& tags = {}) {
        const QString file = folder_.convert(name, {"-size", "48x32", "gradient:red-blue"});
        if (!tags.isEmpty()) {
            EXPECT_TRUE(folder_.exiftool(file, tags));
        }
        return file;
    }
    fixtures::Folder folder_;
};

// Expected blocks are big-endian: a two-byte entry count, twelve bytes per entry, four bytes for
// the offset of the next directory, then the values that do not fit into an entry.
TEST(TagBlocks, SerialisedByteForByte) {
    ImageMetaData m;
    TIFFDataObject empty;
    // An empty block still has its count and its link: 0000 followed by the third argument,
    // 01020304, six bytes in all.
    EXPECT_EQ(hex(m.BlockAsString(empty, 8, 0x01020304)), "000001020304");

    TIFFDataObject orientation;
    orientation.AddData("0112", 3, std::int64_t(1));
    // The entry reads tag 0112, type 0003, count 00000001, value 0001 0000. A short fills the left
    // half of the four-byte value field and zeros fill the rest.
    EXPECT_EQ(hex(m.BlockAsString(orientation, 8, 0)), "0001"
                                                       "011200030000000100010000"
                                                       "00000000");

    struct Case {
        const char* what;
        std::int32_t type;
        TagValues values;
        // The twelve-byte directory entry in hex: tag, type, count, then the value itself or its
        // offset.
        std::string entry;
        // Bytes expected behind the directory, empty when the value fits into the entry's four
        // bytes.
        std::string area;
    };
    // The offset 00000012 is 18, which is 2 for the count, 12 for the entry and 4 for the link, as
    // the block starts at 0. Text counts its closing zero: abc takes 4 bytes and stays in line,
    // abcd takes 5, moves out and gets a pad byte that the count leaves out. Type 0 is written as
    // type 7 holding the number's text, so 12 becomes 3132 with count 2.
    const Case cases[] = {
        {"two shorts in line",
         3,
         {std::int64_t(2), std::int64_t(1)},
         "C000000300000002"
         "00020001",
         ""},
        {"three shorts out of line",
         3,
         {std::int64_t(1), std::int64_t(2), std::int64_t(3)},
         "C00000030000000300000012",
         "000100020003"},
        {"ascii abc", 2, {std::string("abc")}, "C00000020000000461626300", ""},
        {"ascii abcd, padded to even",
         2,
         {std::string("abcd")},
         "C00000020000000500000012",
         "616263640000"},
        {"no known type", 0, {std::int64_t(12)}, "C00000070000000231320000", ""},
        {"sbyte kept as its bytes",
         6,
         {std::string("\xFF\x01", 2)},
         "C00000060000000"
         "2FF010000",
         ""},
        {"float as its raw word", 11, {std::int64_t(0x3F800000)}, "C000000B000000013F800000", ""},
        {"signed rational",
         10,
         {std::make_shared<Rational>(-5, 2, true)},
         "C000000A0000000100000012",
         "FFFFFFFB00000002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TIFFDataObject block;
        block.AddData("C000", c.type, c.values);
        std::string expected = "0001" + c.entry + "00000000" + c.area;
        expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
        EXPECT_EQ(hex(m.BlockAsString(block, 0, 0)), expected);
        // The size must be known without serialising and must not depend on where the block starts
        // or what it links to, hence the different arguments 100 and 7. Three shorts, for example,
        // give 18 + 6 = 24 either way.
        EXPECT_EQ(m.BlockSize(block),
                  static_cast<std::int32_t>(m.BlockAsString(block, 100, 7).size()));
    }

    // Entries go in ascending tag order and out-of-line values start on even offsets.
    TIFFDataObject two;
    // The tags are added out of order, and one key is in lower case, so that the ascending order
    // found below has to come from the writer.
    two.AddData("011B", 5, std::make_shared<Rational>(72, 1, false));
    two.AddData("83bb", 1, std::string("odd"));
    two.AddData("011A", 5, std::make_shared<Rational>(300, 1, false));
    const std::string block = m.BlockAsString(two, 8, 0);
    // Entries are twelve bytes long and follow the two-byte count, so they start at 2, 14 and 26.
    EXPECT_EQ(hex(block.substr(2, 2)), "011A");
    EXPECT_EQ(hex(block.substr(14, 2)), "011B");
    EXPECT_EQ(hex(block.substr(26, 2)), "83BB");
    // The value field lies 8 bytes into an entry. With the block at 8 the first out-of-line value
    // goes to 8 + 2 + 36 + 4 = 50, and the second to 58, since a rational takes 8 bytes.
    EXPECT_EQ(metadata::readNumber(block, 2 + 8, 4, false), 8u + 2 + 36 + 4);
    EXPECT_EQ(metadata::readNumber(block, 14 + 8, 4, false), 8u + 2 + 36 + 4 + 8);
    // Three bytes of type 1 fit in line, so they take no room behind the directory and are filled
    // up with one zero.
    EXPECT_EQ(hex(block.substr(26 + 8, 4)), "6F646400");

    std::string out;
    // Despite its name, writeAsHex turns hex digits into the bytes they stand for: eight digits
    // give four bytes in out.
    ImageMetaData::writeAsHex(out, "FFD84D4D");
    EXPECT_EQ(hex(out), "FFD84D4D");
}

// Each field type is given values at or near the ends of its range, so that a wrong sign, width or
// byte order on either the writing or the reading side changes the text that contents returns.
TEST_F(Writer, EveryFieldTypeRoundTrips) {
    const QString source = jpeg("src.jpg");
    ImageMetaData m;
    m.TIFFData = std::make_shared<TIFFDataObject>();
    TIFFDataObject& t = *m.TIFFData;
    // The length is passed explicitly because the data starts with a zero byte, at which a plain C
    // string would end. The undefined value below needs its 15 for the same reason: 9 + 1 + 5.
    t.AddData("C001", 1, std::string("\x00\x01\xFE\xFF\x10", 5));
    t.AddData("C002", 2, std::string("some text"));
    t.AddData("C003", 3, TagValues{std::int64_t(0), std::int64_t(65535), std::int64_t(7)});
    t.AddData("C004", 4, TagValues{std::int64_t(4294967295), std::int64_t(1)});
    // The numerator is the largest unsigned 32-bit number, which would come back negative if the
    // pair were read as signed.
    t.AddData("C005", 5, std::make_shared<Rational>(4294967295.0, 7, false));
    t.AddData("C006", 6, std::string("\x80\x7F\xFF", 3));
    t.AddData("C007", 7, std::string("undefined\0bytes", 15));
    t.AddData("C008", 8, TagValues{std::int64_t(-32768), std::int64_t(32767)});
    t.AddData("C009", 9, TagValues{std::int64_t(-2147483648LL), std::int64_t(5)});
    t.AddData("C00A", 10,
              TagValues{std::make_shared<Rational>(-1, 3, true),
                        std::make_shared<Rational>(2147483647, -2147483648.0, true)});
    // Floats travel as their raw 32-bit words: 0x3F800000 is 1.0, and 0xC0490FDB has its sign bit
    // set.
    t.AddData("C00B", 11, TagValues{std::int64_t(0x3F800000), std::int64_t(0xC0490FDB)});
    m.ExifData = std::make_shared<EXIFDataObject>();
    m.ExifData->setDateTimeOriginal(Date{2009, 5, 12, 14, 30, 5});
    m.GPSData = std::make_shared<GPSDataObject>();
    m.GPSData->AddData("0000", 1, std::string("\x02\x02\x00\x00", 4));
    m.Interoperability = std::make_shared<InteroperabilityDataObject>();
    m.Interoperability->AddData("0001", 2, std::string("R98"));
    // Taken before WriteTo, because writing stores the pointer tags of the sub-directories in the
    // block, and the reader does not give those back.
    const auto before = contents(t);

    const QString target = folder_.path("new.jpg");
    ImageMetaData image;
    image.ReadFile(source.toStdString(), false);
    // The first two bytes, FFD8, are dropped because WriteTo puts its own in front of a new file.
    // The rest of the source follows the written segments as image data.
    const std::string picture = bytes(folder_.read(source)).substr(2);
    m.WriteTo(target.toStdString(), 1, picture);
    EXPECT_EQ(m.ErrorID, 0);

    ImageMetaData back;
    back.ReadFile(target.toStdString(), false);
    ASSERT_TRUE(back.TIFFData && back.ExifData && back.GPSData && back.Interoperability);
    auto after = contents(*back.TIFFData);
    EXPECT_EQ(after, before);
    EXPECT_EQ(back.ExifData->DateTimeOriginal(), (Date{2009, 5, 12, 14, 30, 5}));
    // The four version bytes 02 02 00 00 come back as numbers joined by dots.
    EXPECT_EQ(back.GPSData->StringValue("0000"), "2.2.0.0");
    EXPECT_EQ(metadata::toText(back.Interoperability->Value("0001", 1)), "R98");
    // The size comes from the picture's frame header, so the reader must have got past all the
    // written segments to find it.
    EXPECT_EQ(back.ImageSummary->Width, 48);
    EXPECT_EQ(back.ImageSummary->Height, 32);
}

// Source and target are separate files: the metadata of one must arrive in the other, whose
// picture has to survive the rewrite byte for byte.
TEST_F(Writer, ARewrittenJpegReadsBackEqualAndValidates) {
    const QString thumb = folder_.convert("t.jpg", {"-size", "8x6", "xc:green"});
    const QString original = jpeg(
        "orig.jpg", {"-XPTitle=Title", "-XPKeywords=k1;k2", "-DateTimeOriginal=2009:05:12 14:30:05",
                     "-ExposureTime=1/60", "-FNumber=2.8", "-GPSLatitude=48.5", "-GPSLatitudeRef=N",
                     "-IPTC:Keywords=one", "-IPTC:Keywords=two", "-IPTC:Caption-Abstract=Cap",
                     "-Comment=A comment", "-XMP-dc:Title=X title", "-ThumbnailImage<=" + thumb,
                     "-InteropIndex=R98"});
    const QString target = jpeg("target.jpg");
    ImageMetaData m;
    m.ReadFile(original.toStdString(), false);
    ASSERT_TRUE(m.TIFFData && m.ExifData && m.GPSData && m.IPTCData && m.XMP && m.Thumbnail);
    // Copied before the write, so that the comparison below does not depend on what WriteTo does
    // to m.
    const std::string thumbBytes = m.Thumbnail->PictureData();
    const std::string targetBefore = bytes(folder_.read(target));
    // With empty image data, WriteTo keeps the picture that is already in the target. The 0 is
    // enough here because the target exists and shows its own format.
    m.WriteTo(target.toStdString(), 0, std::string());
    EXPECT_EQ(m.ErrorID, 0) << m.ErrorMessage;

    ImageMetaData back;
    back.ReadFile(target.toStdString(), false);
    ASSERT_TRUE(back.TIFFData && back.ExifData && back.GPSData && back.IPTCData && back.XMP &&
                back.Thumbnail && back.JFIFData);
    // The pointer tags that the writer stored are followed on reading, not stored.
    auto withoutPointers = [](TiffDataCoreClass& block) {
        auto c = contents(block);
        // In IFD0, 8769 and 8825 point to the EXIF and GPS directories; in the EXIF directory,
        // A005 points to the interoperability one. Their values are file offsets, which may change
        // with each write. The erasing works on the copy that contents returned, so m keeps its
        // tags.
        for (const char* key : {"8769", "8825", "A005"}) {
            c.erase(key);
        }
        return c;
    };
    EXPECT_EQ(contents(*back.TIFFData), withoutPointers(*m.TIFFData));
    EXPECT_EQ(contents(*back.ExifData), withoutPointers(*m.ExifData));
    EXPECT_EQ(contents(*back.GPSData), contents(*m.GPSData));
    ASSERT_TRUE(back.Interoperability);
    EXPECT_EQ(contents(*back.Interoperability), contents(*m.Interoperability));
    // Keywords repeat, so the comparison covers the number and order of the values as well as
    // their text.
    EXPECT_EQ(texts(back.IPTCData->values("25")), texts(m.IPTCData->values("25")));
    EXPECT_EQ(texts(back.IPTCData->values("120")), texts(m.IPTCData->values("120")));
    EXPECT_EQ(back.JPEGComment, m.JPEGComment);
    EXPECT_EQ(back.XMP->text(), m.XMP->text());
    EXPECT_EQ(back.Thumbnail->PictureData(), thumbBytes);
    EXPECT_EQ(back.ImageSummary->Width, 48);
    // The picture itself is the target's own, from its quantisation tables on.
    const std::string after = bytes(folder_.read(target));
    // FFDB marks the first quantisation table. The search runs on the bytes saved before the
    // write, as the rewritten file has a different length in front of it.
    const std::size_t tables = targetBefore.find("\xFF\xDB");
    ASSERT_NE(tables, std::string::npos);
    EXPECT_TRUE(after.ends_with(targetBefore.substr(tables)));

    // exiftool reads the same values and finds no fault the original did not have.
    const QJsonObject x = fixtures::exif(target);
    EXPECT_EQ(x["IFD0:XPTitle"].toString(), "Title");
    EXPECT_EQ(x["ExifIFD:DateTimeOriginal"].toString(), "2009:05:12 14:30:05");
    EXPECT_DOUBLE_EQ(x["ExifIFD:FNumber"].toDouble(), 2.8);
    EXPECT_DOUBLE_EQ(x["GPS:GPSLatitude"].toDouble(), 48.5);
    // The thumbnail's length is read by exiftool from IFD1, which checks the written directory
    // independently of this program's own reader.
    EXPECT_EQ(x["IFD1:ThumbnailLength"].toInt(), static_cast<int>(thumbBytes.size()));
    EXPECT_EQ(x["XMP-dc:Title"].toString(), "X title");
    const QStringList known = fixtures::validationWarnings(original);
    // A warning that the original already caused is accepted, and so is one about a missing
    // required tag; whatever else turns up fails the test.
    for (const QString& warning : fixtures::validationWarnings(target)) {
        EXPECT_TRUE(known.contains(warning) || warning.contains("Missing required"))
            << warning.toStdString();
    }
}

// A maker note can hold offsets that count from the TIFF header. The writer does not interpret
// them, so it must put the note back at the offset it was read from and lay out the directories
// around it.
TEST_F(Writer, AMakerNoteKeepsItsOffsetsFromTheTiffHeader) {
    const std::string picture = bytes(folder_.read(jpeg("picture.jpg")));
    struct Case {
        const char* name;
        // Byte order of the source file's TIFF data.
        bool little;
        // Bytes between the EXIF directory and the note; with 0 the note follows directly.
        std::uint32_t gap;
        // A description that makes IFD0 too long to lie before the note.
        std::size_t description;
        // The note carried by exiftool into a camera-like file: full EXIF, GPS, a thumbnail.
        bool camera;
        // The note's last value lies past its stated size.
        bool outside = false;
    };
    const Case cases[] = {
        {"little-endian, behind a gap", true, 40, 0, false},
        {"big-endian, right behind the EXIF directory", false, 0, 0, false},
        {"IFD0 grown past the note", true, 0, 300, false},
        {"in a camera-like file", true, 0, 0, true},
        {"its last value past its stated size", true, 0, 0, false, true},
        {"its last value past its stated size, IFD0 grown past the note", false, 8, 300, false,
         true},
    };
    const QString thumb = folder_.convert("thumb.jpg", {"-size", "8x6", "xc:green"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source is built by hand so that byte order, gap and the place of the last value are
        // known, which a file tagged by exiftool alone would not give.
        folder_.write("source.jpg", QByteArray::fromStdString(
                                        withMakerNote(picture, c.little, c.gap, c.outside)));
        QString source = folder_.path("source.jpg");
        if (c.camera) {
            const QString camera = jpeg("camera.jpg");
            // Two exiftool runs: the first moves the note and the make into a fresh JPEG, the
            // second adds the other tags and the thumbnail around them. From here on the camera
            // file is the source, so the comparisons below use its layout.
            ASSERT_TRUE(
                folder_.exiftool(camera, {"-tagsfromfile", source, "-makernotes", "-make"}));
            ASSERT_TRUE(folder_.exiftool(
                camera, {"-Model=Canon EOS 5D", "-DateTimeOriginal=2009:05:12 14:30:05",
                         "-ExposureTime=1/60", "-FNumber=2.8", "-ISO=100", "-GPSLatitude=48.5",
                         "-GPSLatitudeRef=N", "-XPTitle=Title", "-ThumbnailImage<=" + thumb}));
            source = camera;
        }
        const auto before = makerNoteTags(source);
        // Guards the comparison after the write: without it, two files whose notes could not be
        // read would both give an empty list and pass as equal.
        ASSERT_EQ(before.size(), 3u);

        ImageMetaData m;
        m.ReadFile(source.toStdString(), false);
        ASSERT_TRUE(m.TIFFData && m.ExifData && m.ExifData->hasKey("927C"));
        // The tail holds bytes behind the note's stated size that its last value still refers to.
        // They have to travel with the note, or its firmware text would be lost.
        if (c.outside) {
            // Up to IFD0's software text, which begins where the note's last text ends.
            EXPECT_EQ(m.ExifData->makerNoteTail, kFirmware);
        }
        // 300 characters do not fit in front of the note, so the writer has to find another place
        // for IFD0's data while the note itself stays put.
        if (c.description > 0) {
            m.TIFFData->setImageDescription(std::string(c.description, 'd'));
        }
        const QString target = jpeg("target.jpg");
        m.WriteTo(target.toStdString(), 1, std::string());
        EXPECT_EQ(m.ErrorID, 0) << m.ErrorMessage;

        EXPECT_EQ(makerNoteTags(target), before);
        const QStringList known = fixtures::validationWarnings(source);
        // Stricter than the check in the test above: here a warning about a missing required tag
        // counts as well, unless the source already caused it.
        for (const QString& warning : fixtures::validationWarnings(target)) {
            EXPECT_TRUE(known.contains(warning)) << warning.toStdString();
        }
        ImageMetaData back;
        back.ReadFile(target.toStdString(), false);
        ASSERT_TRUE(back.ExifData && back.ExifData->makerNoteOffset);
        // Both the position and the bytes have to match. Equal bytes at another offset would leave
        // the note's inner offsets pointing at the wrong data.
        EXPECT_EQ(back.ExifData->makerNoteOffset, m.ExifData->makerNoteOffset);
        EXPECT_EQ(back.ExifData->values("927C"), m.ExifData->values("927C"));
        EXPECT_EQ(back.TIFFData->Make(), "Canon");
        // In the cases with a value outside the note, the software text lies right behind that
        // value, so this shows that keeping the tail did not damage its neighbour.
        EXPECT_EQ(fixtures::exif(target)["IFD0:Software"], fixtures::exif(source)["IFD0:Software"]);
    }

    // A note that its offset would put past one segment is left out; the rest is written.
    folder_.write("source.jpg", QByteArray::fromStdString(withMakerNote(picture, true, 0)));
    ImageMetaData far;
    far.ReadFile(folder_.path("source.jpg").toStdString(), false);
    ASSERT_TRUE(far.ExifData);
    // A segment's length is at most 65535 and counts its own 2 bytes and the 6 of the Exif header.
    // A note at 65500 would have 65535 - 8 - 65500 = 27 bytes left, fewer than a directory of
    // three entries needs (2 + 36 + 4 = 42).
    far.ExifData->makerNoteOffset = 65500;
    const QString target = jpeg("far.jpg");
    far.WriteTo(target.toStdString(), 1, std::string());
    EXPECT_EQ(far.ErrorID, ImageMetaData::kSegmentTooLarge);
    EXPECT_EQ(far.ErrorMessage, "Segment too large: left out the maker note");
    // The error does not stop the write: the note is gone, but the make in IFD0 and the EXIF
    // version are in the file.
    EXPECT_TRUE(makerNoteTags(target).empty());
    EXPECT_EQ(fixtures::exif(target)["IFD0:Make"].toString(), "Canon");
    EXPECT_EQ(fixtures::exif(target)["ExifIFD:ExifVersion"].toString(), "0230");
}

// IPTC text of a record that declares UTF-8 keeps its bytes, the declaration and the record's
// version, through WriteTo and through RestoreData, and the IPTC digest follows the bytes it
// describes; a record that declares nothing is written in ASCII as version 2.
TEST_F(Writer, IptcTextDeclaredUtf8KeepsItsBytesAndTheDigestFollowsThem) {
    struct Case {
        const char* name;
        bool declared;
        const char* city;
        const char* keyword;
        const char* characterSet; // as exiftool -n shows it; empty: none
        int version;
    };
    const Case cases[] = {
        {"a record declaring UTF-8", true, "Köln", "Grüße", "\x1B%G", 4},
        {"a record declaring nothing", false, "K?ln", "Gr??e", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList tags{"-IPTC:City=Köln", "-IPTC:Keywords=Grüße", "-XMP-dc:Title=T",
                         "-IPTCDigest=new"};
        if (c.declared) {
            tags.prepend("-IPTC:CodedCharacterSet=UTF8");
        }
        const QString original = jpeg("iptc.jpg", tags);
        const QJsonObject before = fixtures::exif(original);
        // The starting point must have a digest that matches its IPTC bytes and a readable city.
        // Otherwise a mismatch found later could not be put down to the write.
        ASSERT_EQ(before["Photoshop:IPTCDigest"], before["File:CurrentIPTCDigest"]);
        ASSERT_EQ(before["IPTC:City"].toString(), "Köln");
        const QStringList known = fixtures::validationWarnings(original);

        ImageMetaData m;
        m.ReadFile(original.toStdString(), false);
        const QString written = jpeg("written.jpg");
        m.WriteTo(written.toStdString(), 1, std::string());
        EXPECT_EQ(m.ErrorID, 0) << m.ErrorMessage;
        // The restored file gets its segments from the written one, not from the original. That is
        // why both are held to the same expected values, question marks included.
        ImageMetaData keep;
        keep.PreserveData(written.toStdString());
        const QString restored = jpeg("restored.jpg");
        keep.RestoreData(restored.toStdString());

        for (const QString& file : {written, restored}) {
            SCOPED_TRACE(file.toStdString());
            const QJsonObject x = fixtures::exif(file);
            EXPECT_EQ(x["IPTC:City"].toString(), QString::fromUtf8(c.city));
            EXPECT_EQ(x["IPTC:Keywords"].toString(), QString::fromUtf8(c.keyword));
            // A missing key gives an empty string here, which matches the empty expectation of the
            // record that declares nothing.
            EXPECT_EQ(x["IPTC:CodedCharacterSet"].toString(), QString::fromUtf8(c.characterSet));
            EXPECT_EQ(x["IPTC:ApplicationRecordVersion"].toInt(), c.version);
            // The stored digest has to equal the one exiftool computes from the bytes now in the
            // file. A digest merely carried over would fail where the text was rewritten.
            EXPECT_EQ(x["Photoshop:IPTCDigest"], x["File:CurrentIPTCDigest"]);
            for (const QString& warning : fixtures::validationWarnings(file)) {
                EXPECT_TRUE(known.contains(warning)) << warning.toStdString();
            }
        }
    }
}

// One object goes through several failing writes in turn, so these checks also show that each call
// reports its own outcome in ErrorID.
TEST_F(Writer, RefusesTargetsItHasNoLayoutForAndReportsWhatItLeavesOut) {
    ImageMetaData m;
    m.JPEGComment = "c";
    std::vector<std::int32_t> errors;
    // The callback collects ids across calls; the two refusals must give exactly two reports, and
    // both files must keep their bytes.
    m.onError = [&](std::int32_t id, const std::string&) {
        errors.push_back(id);
    };

    const QString tiff = folder_.convert("x.tif", {"-size", "4x4", "xc:red"});
    const QByteArray tiffBytes = folder_.read(tiff);
    m.WriteTo(tiff.toStdString(), 1, "ignored");
    EXPECT_EQ(folder_.read(tiff), tiffBytes);
    const QString psd = folder_.convert("x.psd", {"-size", "4x4", "xc:red"});
    const QByteArray psdBytes = folder_.read(psd);
    m.WriteTo(psd.toStdString(), 1, "ignored");
    EXPECT_EQ(folder_.read(psd), psdBytes);
    EXPECT_EQ(errors, (std::vector<std::int32_t>{9, 9}));

    // The folder does not exist, so the failure is one of creating a file, distinct from not being
    // able to open one that is there.
    m.WriteTo("/nonexistent-folder/x.jpg", 1, "D");
    EXPECT_EQ(m.ErrorID, ImageMetaData::kCannotCreate);

    // A new file of unknown kind gets the image data alone.
    m.WriteTo(folder_.path("raw.bin").toStdString(), 0, "DATA");
    EXPECT_EQ(m.ErrorID, ImageMetaData::kUnknownFormat);
    EXPECT_EQ(folder_.read("raw.bin"), QByteArray("DATA"));

    // A segment that a 16-bit length cannot hold is left out; the rest is written.
    ImageMetaData big;
    // 70000 bytes exceed the 65533 that one segment can carry, since its 16-bit length also counts
    // itself.
    big.JPEGComment = std::string(70000, 'x');
    big.JFIFData = std::make_shared<JFIFDataObject>();
    big.JFIFData->Xdensity = big.JFIFData->Ydensity = 72;
    big.WriteTo(folder_.path("big.jpg").toStdString(), 1, "\xFF\xD9");
    EXPECT_EQ(big.ErrorID, ImageMetaData::kSegmentTooLarge);
    EXPECT_EQ(big.ErrorMessage, "Segment too large: left out the comment");
    // The JFIF segment's length 0010 is 16: 2 for itself, 5 for JFIF with its zero, 2 for the
    // version, 1 for the unit, 4 for two densities of 0048 (72) and 2 for the absent thumbnail.
    EXPECT_EQ(hex(bytes(folder_.read("big.jpg"))), "FFD8FFE000104A46494600010101004800480000FFD9");

    ImageMetaData empty;
    empty.WriteTo(folder_.path("empty.jpg").toStdString(), 1, "IMAGE");
    EXPECT_EQ(folder_.read("empty.jpg"), QByteArray("\xFF\xD8IMAGE"));

    // Rewriting through a link writes the file it names, keeping its permissions.
    QFile::setPermissions(folder_.path("empty.jpg"), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::link(folder_.path("empty.jpg"), folder_.path("link.jpg")));
    empty.JPEGComment = "c";
    empty.WriteTo(folder_.path("link.jpg").toStdString(), 1, std::string());
    // Renaming a new file over the link's own path would have turned the link into a regular file
    // and left empty.jpg unchanged.
    EXPECT_TRUE(QFileInfo(folder_.path("link.jpg")).isSymLink());
    // The literal is split after \x03 because c is a hex digit and would be read as part of the
    // escape. The 12 is needed because of the zero byte: 2 for FFD8, 5 for the comment segment
    // with its length 0003, and 5 for IMAGE.
    EXPECT_EQ(folder_.read("empty.jpg"), QByteArray("\xFF\xD8\xFF\xFE\x00\x03"
                                                    "cIMAGE",
                                                    12));
    // Besides the owner's flags, Qt reports the same rights as those of the current user, so both
    // sets are expected.
    EXPECT_EQ(QFile::permissions(folder_.path("empty.jpg")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// Both ways of writing must report the same error, once, and leave content and mode alone.
TEST_F(Writer, AReadOnlyTargetIsLeftAsItWasWithError7) {
    folder_.write("s.jpg", QByteArray::fromStdString(commentedJpeg("kept", "q1")));
    const std::string target = commentedJpeg("own", "q2");
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;

    const std::function<void(ImageMetaData&, const std::string&)> writes[] = {
        [](ImageMetaData& m, const std::string& file) { m.WriteTo(file, 1, std::string()); },
        [](ImageMetaData& m, const std::string& file) { m.RestoreData(file); },
    };
    for (const auto& write : writes) {
        folder_.write("t.jpg", QByteArray::fromStdString(target));
        ASSERT_TRUE(QFile::setPermissions(folder_.path("t.jpg"), readOnly));
        ImageMetaData m;
        m.JPEGComment = "new";
        // PreserveData gives RestoreData something to write, as JPEGComment does for WriteTo.
        // Otherwise an unchanged target would prove nothing.
        m.PreserveData(folder_.path("s.jpg").toStdString());
        std::vector<std::int32_t> errors;
        m.onError = [&](std::int32_t id, const std::string& text) {
            errors.push_back(id);
            EXPECT_EQ(text, "Unable to open file stream");
        };
        write(m, folder_.path("t.jpg").toStdString());
        EXPECT_EQ(errors, std::vector<std::int32_t>{ImageMetaData::kCannotOpen});
        EXPECT_EQ(hex(bytes(folder_.read("t.jpg"))), hex(target));
        // The mask takes out the flags Qt adds for the current user, leaving owner, group and
        // others to compare with readOnly.
        EXPECT_EQ(QFile::permissions(folder_.path("t.jpg")) & ~QFile::Permissions(0x0F00),
                  readOnly);
        // Made writable again so that the next pass can write t.jpg anew.
        QFile::setPermissions(folder_.path("t.jpg"), readOnly | QFile::WriteOwner);
    }
}

// With no temporary possible, the target has to be overwritten in place. A write that fails
// halfway would then destroy it, so the old bytes are first copied elsewhere and put back on
// failure.
TEST_F(Writer, ATargetInAFolderThatRefusesTemporariesIsWrittenInPlaceOrReportsItsFailure) {
    folder_.write("s.jpg", QByteArray::fromStdString(commentedJpeg("kept", "q1")));
    const std::string target = commentedJpeg("own", "q2");
    const QString folder = folder_.path("closed");
    ASSERT_TRUE(QDir().mkdir(folder));
    const std::string file = QString(folder + "/t.jpg").toStdString();

    struct Case {
        const char* name;
        std::function<void(ImageMetaData&)> write;
        std::string written;
    };
    // Both results keep the target's table segment with q2 and replace its comment own. WriteTo
    // puts in new (length 0005 = 2 + 3), RestoreData the preserved kept (length 0006 = 2 + 4).
    const Case cases[] = {
        {"WriteTo", [&](ImageMetaData& m) { m.WriteTo(file, 1, std::string()); },
         "FFD8FFFE00056E6577FFDB00047132FFD9"},
        {"RestoreData", [&](ImageMetaData& m) { m.RestoreData(file); },
         "FFD8FFFE00066B657074FFDB00047132FFD9"},
    };
    // The copy of the old bytes that a folder refusing temporaries cannot hold goes into the
    // user's own folder for copies, and is gone once the write ends.
    const QString state = folder_.path("state");
    ::setenv("XDG_STATE_HOME", state.toLocal8Bit().constData(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool diskFull : {false, true}) {
            SCOPED_TRACE(diskFull ? "disk full" : "room");
            // The folder has to be writable while the target is put in place; it is closed again
            // before the write under test.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            folder_.write("closed/t.jpg", QByteArray::fromStdString(target));
            // The folder may not be written into; the superuser may all the same, so the
            // temporaries are refused as well.
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            const fw::testseams::ScopedTemporaryRefusal refusal(EACCES);
            // Held in an optional because the fault has to exist in the disk-full pass alone and
            // must end before the object would go out of scope.
            std::optional<fw::testseams::ScopedWriteFault> fault;
            if (diskFull) {
                fault.emplace(10);
            }
            ImageMetaData m;
            m.JPEGComment = "new";
            m.PreserveData(folder_.path("s.jpg").toStdString());
            c.write(m);
            // Lifted straight after the write, so that the checks and the next pass's setup run
            // without the simulated full disk.
            fault.reset();
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            const std::string after = bytes(folder_.read("closed/t.jpg"));
            if (diskFull) {
                // The file opened: the error names the write.
                EXPECT_EQ(m.ErrorID, ImageMetaData::kCannotWrite);
                EXPECT_EQ(m.ErrorMessage, "Unable to write file stream: No space left on device");
                // The write had begun in place when it failed, so the old content can only be
                // there because it was put back from the copy.
                EXPECT_EQ(hex(after), hex(target));
            } else {
                EXPECT_EQ(m.ErrorID, 0) << m.ErrorMessage;
                EXPECT_EQ(hex(after), c.written);
            }
            EXPECT_EQ(
                QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList{"t.jpg"});
            // The copy has to be removed in both outcomes, after it was used to restore the file
            // as well as when it was not needed.
            EXPECT_EQ(QDir(state + "/skyloom/rewrites")
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{});
        }
    }
    ::unsetenv("XDG_STATE_HOME");
}

// In a shared folder of mode 1777 the temporary is made but its rename over a file of another
// owner is refused. The superuser is never refused, so the write runs in a child process as a
// user that is neither the file's owner nor the folder's.
TEST_F(Writer, AFileOfAnotherOwnerInAStickyFolderIsWrittenInPlaceWhenTheUserMayWriteIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser can give a file to another owner and write as a third";
    }
    // Both ids differ from the superuser's 0. The test process creates the shared folder, so the
    // writer owns neither the folder nor the file, which is what makes the sticky bit refuse the
    // rename.
    constexpr uid_t kOwner = 1;
    constexpr uid_t kWriter = 65534;
    folder_.write("s.jpg", QByteArray::fromStdString(commentedJpeg("kept", "q1")));
    const std::string target = commentedJpeg("own", "q2");
    const OpenFolder shared(01777);
    ASSERT_FALSE(shared.path.empty());
    const std::string file = shared.path + "/t.jpg";

    struct Case {
        const char* name;
        std::function<void(ImageMetaData&)> write;
        // With 0666 the writer may still open the file and write in place; with 0644 it may only
        // read.
        mode_t mode;
        std::string written; // empty: the file stays as it was, with error 7
    };
    const Case cases[] = {
        {"WriteTo", [&](ImageMetaData& m) { m.WriteTo(file, 1, std::string()); }, 0666,
         "FFD8FFFE00056E6577FFDB00047132FFD9"},
        {"RestoreData", [&](ImageMetaData& m) { m.RestoreData(file); }, 0666,
         "FFD8FFFE00066B657074FFDB00047132FFD9"},
        {"WriteTo, a file the user may not write",
         [&](ImageMetaData& m) { m.WriteTo(file, 1, std::string()); }, 0644, ""},
        {"RestoreData, a file the user may not write",
         [&](ImageMetaData& m) { m.RestoreData(file); }, 0644, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.write("t.jpg", QByteArray::fromStdString(target));
        ::unlink(file.c_str());
        // QFile::copy does not overwrite, which is why the previous pass's file is unlinked first.
        // Starting from a new file also resets owner, mode and content.
        ASSERT_TRUE(QFile::copy(folder_.path("t.jpg"), QString::fromStdString(file)));
        ASSERT_EQ(::chown(file.c_str(), kOwner, kOwner), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        ImageMetaData m;
        m.JPEGComment = "new";
        // Done in the parent, while it is still the superuser, so the child need not be able to
        // read the test's own folder.
        m.PreserveData(folder_.path("s.jpg").toStdString());

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, so it runs neither the fixture's cleanup nor the
        // remaining tests. A failed expectation in it would not reach the parent, so it hands over
        // ErrorID as its exit status; 100 stands for not having been able to change user.
        if (child == 0) {
            // Groups first, then group id, then user id: once setuid has given up the superuser's
            // rights, the other two calls would be refused.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kWriter) != 0 || ::setuid(kWriter) != 0) {
                ::_exit(100);
            }
            c.write(m);
            ::_exit(m.ErrorID);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 100) << "cannot run as user " << kWriter;
        std::string after;
        ASSERT_TRUE(metadata::readWholeFile(file, after));
        if (c.written.empty()) {
            EXPECT_EQ(WEXITSTATUS(status), ImageMetaData::kCannotOpen);
            EXPECT_EQ(hex(after), hex(target));
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(hex(after), c.written);
        }
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        // The owner shows how the file was written: one renamed into place would belong to the
        // writer. Owner and mode unchanged mean that the existing file was overwritten.
        EXPECT_EQ(info.st_uid, kOwner);
        // The mask drops the file type and keeps the permission bits along with set-user,
        // set-group and sticky.
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        EXPECT_EQ(QDir(QString::fromStdString(shared.path))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"t.jpg"});
    }
}

// The system decides who may write a file: an access-list entry for the user, or the superuser,
// on a file of another owner. The file is written where it is, so it keeps its owner, its mode
// and its access list; an entry that grants only reading still gives error 7.
TEST_F(Writer, AFileTheSystemLetsTheUserWriteIsWrittenAndStaysItsOwners) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser can give a file to another owner";
    }
    constexpr uid_t kOwner = 1;
    constexpr uid_t kWriter = 65534;
    constexpr uid_t kRoot = 0;
    folder_.write("s.jpg", QByteArray::fromStdString(commentedJpeg("kept", "q1")));
    const std::string target = commentedJpeg("own", "q2");
    // Owned by the superuser with mode 0755, so the third user can reach the file but cannot
    // create anything next to it.
    const OpenFolder folder(0755);
    ASSERT_FALSE(folder.path.empty());
    const std::string file = folder.path + "/t.jpg";
    // The folder takes no copy of the old bytes from the user: they go to the user's own.
    const OpenFolder state(0700);
    ASSERT_FALSE(state.path.empty());
    // With mode 0700 the folder admits its owner alone, so it has to be handed to the writer
    // before the child can keep a copy there.
    ASSERT_EQ(::chown(state.path.c_str(), kWriter, kWriter), 0);
    // Returns false when setfacl cannot be started, crashes or reports an error, which the loop
    // below takes as a reason to skip.
    const auto acl = [&](const char* option, const QString& entry) {
        QProcess setfacl;
        setfacl.start(QStringLiteral("setfacl"),
                      {QLatin1String(option), entry, QString::fromStdString(file)});
        return setfacl.waitForFinished() && setfacl.exitStatus() == QProcess::NormalExit &&
               setfacl.exitCode() == 0;
    };
    // The options leave out the comment header and accept an absolute path, so what is left is the
    // bare list of entries, which can be compared as text before and after.
    const auto entries = [&] {
        QProcess getfacl;
        getfacl.start(QStringLiteral("getfacl"),
                      {QStringLiteral("-cp"), QString::fromStdString(file)});
        getfacl.waitForFinished();
        return QString::fromUtf8(getfacl.readAllStandardOutput());
    };

    const std::function<void(ImageMetaData&)> writes[] = {
        [&](ImageMetaData& m) { m.WriteTo(file, 1, std::string()); },
        [&](ImageMetaData& m) { m.RestoreData(file); },
    };
    // Runs parallel to writes: index w picks the call and the bytes expected from it, so the two
    // arrays must stay in the same order.
    const std::string written[] = {"FFD8FFFE00056E6577FFDB00047132FFD9",
                                   "FFD8FFFE00066B657074FFDB00047132FFD9"};
    struct Case {
        const char* name;
        uid_t writer;
        const char* entry; // an access-list entry given to the writer; none when empty
        bool writes;
    };
    // Mode 0640 gives others nothing, and the writer is neither owner nor in the file's group, so
    // in the last two cases the access-list entry alone decides. The superuser needs no entry.
    const Case cases[] = {
        {"the superuser on a file of mode 0640", kRoot, "", true},
        {"an entry that lets the user write", kWriter, "u:65534:rw-", true},
        {"an entry that lets the user only read", kWriter, "u:65534:r--", false},
    };
    for (const Case& c : cases) {
        for (std::size_t w = 0; w < std::size(writes); ++w) {
            SCOPED_TRACE(std::string(c.name) + (w == 0 ? ", WriteTo" : ", RestoreData"));
            ::unlink(file.c_str());
            {
                // The inner block closes the file and so flushes it before its owner is changed
                // and the child opens it.
                QFile f(QString::fromStdString(file));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(target.data(), static_cast<qint64>(target.size()));
            }
            ASSERT_EQ(::chown(file.c_str(), kOwner, kOwner), 0);
            // The mode is set before the entry is added. On a file with an access list the group
            // bits act as its mask, so a chmod to 0640 afterwards would cut rw- down to r--.
            ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
            // Cases without an entry need no setfacl, so those for the superuser have already run
            // when a missing tool ends the test here.
            if (*c.entry != '\0' && !acl("-m", QLatin1String(c.entry))) {
                GTEST_SKIP() << "setfacl is missing, or the file system keeps no access lists";
            }
            const QString before = entries();
            ImageMetaData m;
            m.JPEGComment = "new";
            m.PreserveData(folder_.path("s.jpg").toStdString());
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            // The variable that names the folder for copies is set in the child, so the parent's
            // environment stays as it is. For the superuser case the child keeps its rights.
            if (child == 0) {
                if (c.writer != kRoot && (::setgroups(0, nullptr) != 0 || ::setgid(c.writer) != 0 ||
                                          ::setuid(c.writer) != 0)) {
                    ::_exit(100);
                }
                ::setenv("XDG_STATE_HOME", state.path.c_str(), 1);
                writes[w](m);
                ::_exit(m.ErrorID);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_NE(WEXITSTATUS(status), 100) << "cannot run as user " << c.writer;
            std::string after;
            ASSERT_TRUE(metadata::readWholeFile(file, after));
            EXPECT_EQ(WEXITSTATUS(status), c.writes ? 0 : ImageMetaData::kCannotOpen);
            EXPECT_EQ(hex(after), c.writes ? written[w] : hex(target));
            struct stat info {};
            ASSERT_EQ(::stat(file.c_str(), &info), 0);
            EXPECT_EQ(info.st_uid, kOwner);
            EXPECT_EQ(info.st_gid, kOwner);
            // A file replaced by a new one would have lost the extra entry, so equal lists show,
            // like the owner and group above, that the same file was written.
            EXPECT_EQ(entries(), before);
            EXPECT_EQ(QDir(QString::fromStdString(folder.path))
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"t.jpg"});
            EXPECT_EQ(QDir(QString::fromStdString(state.path + "/skyloom/rewrites"))
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{});
        }
    }
}

// The three objects each carry one kind of metadata, so their bytes can be written down in full,
// and a change in layout shows up at the place where it happens.
TEST_F(Writer, SegmentsByteForByte) {
    ImageMetaData exif;
    exif.TIFFData = std::make_shared<TIFFDataObject>();
    exif.TIFFData->AddData("0112", 3, std::int64_t(1));
    exif.WriteTo(folder_.path("exif.jpg").toStdString(), 1, "\xFF\xD9");
    // The length 0022 is 34: 2 for itself, 6 for the Exif header, 8 for the TIFF header and 18 for
    // a directory of one entry, which starts at offset 8 as the header says.
    EXPECT_EQ(hex(bytes(folder_.read("exif.jpg"))), "FFD8"
                                                    "FFE10022"
                                                    "457869660000"
                                                    "4D4D002A00000008"
                                                    "0001011200030000000100010000"
                                                    "00000000"
                                                    "FFD9");

    ImageMetaData iptc;
    iptc.IPTCData = std::make_shared<IPTCDataObject>();
    iptc.IPTCData->setCity("Oslo");
    iptc.WriteTo(folder_.path("iptc.jpg").toStdString(), 1, "\xFF\xD9");
    // 1C 02 00 00 02 00 02, then 1C 02 5A 00 04 "Oslo": 16 bytes of IIM.
    EXPECT_EQ(hex(bytes(folder_.read("iptc.jpg"))), "FFD8"
                                                    "FFED002C"
                                                    "50686F746F73686F7020332E3000"
                                                    "3842494D"
                                                    "0404"
                                                    "0000"
                                                    "00000010"
                                                    "1C02000002000"
                                                    "2"
                                                    "1C025A00044F736C6F"
                                                    "FFD9");
    // The test never set Photoshop; writing creates it, because in a JPEG the IPTC record lies
    // inside resource 0404. One value means that the record was stored once.
    ASSERT_TRUE(iptc.Photoshop);
    EXPECT_EQ(iptc.Photoshop->ValueCount("0404"), 1);

    ImageMetaData kept;
    // A kept segment is stored as its marker, one further byte and the payload. The writer drops
    // that byte and puts the real length in its place: 0005 = 2 + 3 for PAY. The explicit 6 keeps
    // the zero from ending the string.
    kept.OtherMarker.push_back(std::string("\xFF\xEC\x00PAY", 6));
    kept.WriteTo(folder_.path("kept.jpg").toStdString(), 1, "\xFF\xD9");
    EXPECT_EQ(hex(bytes(folder_.read("kept.jpg"))), "FFD8"
                                                    "FFEC0005"
                                                    "504159"
                                                    "FFD9");
}

// Removing everything up to the first quantisation table would also take a Huffman table in front
// of it, and the picture could no longer be decoded.
TEST_F(Writer, TablesBeforeTheQuantisationTablesStayInPlace) {
    ByteBuilder b;
    b.u8(0xFF).u8(0xD8).segment(0xE1, "old app1").segment(0xC4, "huffman");
    b.segment(0xDB, "quant").u8(0xFF).u8(0xD9);
    folder_.write("t.jpg", QByteArray::fromStdString(b.bytes));
    ImageMetaData m;
    m.JPEGComment = "new";
    m.WriteTo(folder_.path("t.jpg").toStdString(), 1, std::string());
    ByteBuilder e;
    // The old APP1 segment is gone although m has no EXIF data: the file's metadata is replaced as
    // a whole, not merged. The new comment goes directly behind FFD8.
    e.u8(0xFF).u8(0xD8).segment(0xFE, "new").segment(0xC4, "huffman");
    e.segment(0xDB, "quant").u8(0xFF).u8(0xD9);
    EXPECT_EQ(hex(bytes(folder_.read("t.jpg"))), hex(e.bytes));
}

// The segments of a JPEG before its scan, as marker codes in file order.
std::vector<int> segmentCodes(const std::string& file) {
    // Starts at 2 to skip FFD8 and moves on by 2 + length, because the length counts itself but
    // not the marker: a segment at 2 with length 16 leads to 20. Stops behind DA, as the
    // compressed data that follows has no such structure, or at a byte that is not FF.
    std::vector<int> codes;
    std::size_t at = 2;
    while (at + 4 <= file.size() && static_cast<unsigned char>(file[at]) == 0xFF) {
        const int code = static_cast<unsigned char>(file[at + 1]);
        codes.push_back(code);
        if (code == 0xDA) {
            break;
        }
        at += 2 + metadata::readNumber(file, at + 2, 2, false);
    }
    return codes;
}

TEST_F(Writer, AnXmpSegmentAfterTheImageTablesIsWrittenOnce) {
    // exiftool writes the XMP packet in front; some cameras write it after the tables and frame.
    jpeg("made.jpg", {"-XMP-dc:Title=Late", "-Comment=note"});
    std::string file = bytes(folder_.read("made.jpg"));
    const std::size_t xmp = file.find("http://ns.adobe.com/xap/1.0/");
    ASSERT_NE(xmp, std::string::npos);
    // The identifier follows the two marker bytes and the two length bytes, so the segment starts
    // 4 in front of it.
    const std::size_t start = xmp - 4;
    const std::string segment =
        file.substr(start, 2 + metadata::readNumber(file, start + 2, 2, false));
    file.erase(start, segment.size());
    // The search for the scan runs after the erase, so the position it finds fits the shortened
    // string.
    file.insert(file.find("\xFF\xDA"), segment);
    folder_.write("late.jpg", QByteArray::fromStdString(file));
    const std::vector<int> before = segmentCodes(file);
    // The list ends with the scan's DA, so the code before it has to be the moved segment. This
    // proves that the file really has the late layout.
    ASSERT_EQ(before.end()[-2], 0xE1);

    auto withoutMetadata = [](std::vector<int> codes) {
        // Drops the codes E0 to EF and the comment FE; what remains are the tables, the frame and
        // the scan.
        std::erase_if(codes, [](int c) { return (c >= 0xE0 && c <= 0xEF) || c == 0xFE; });
        return codes;
    };
    const std::function<void(ImageMetaData&, const std::string&)> writes[] = {
        [](ImageMetaData& m, const std::string& target) { m.WriteTo(target, 0, std::string()); },
        [](ImageMetaData& m, const std::string& target) {
            // Source and target are the same file here, so the late segment is both collected as
            // metadata and present in the part of the file that is kept.
            m.PreserveData(target);
            m.RestoreData(target);
        },
    };
    for (const auto& write : writes) {
        folder_.write("t.jpg", QByteArray::fromStdString(file));
        const std::string target = folder_.path("t.jpg").toStdString();
        ImageMetaData m;
        m.ReadFile(target, false);
        ASSERT_TRUE(m.XMP);
        write(m, target);
        const std::string after = bytes(folder_.read("t.jpg"));
        const std::vector<int> codes = segmentCodes(after);
        // A count of 2 would mean that the packet was written in front while the late copy stayed
        // behind the tables.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 0xE1), 1);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 0xFE), 1);
        // Tables and frame keep their order; the scan and what follows are the file's own.
        EXPECT_EQ(withoutMetadata(codes), withoutMetadata(before));
        EXPECT_TRUE(after.ends_with(file.substr(file.find("\xFF\xDA"))));
        ImageMetaData back;
        back.ReadFile(target, false);
        ASSERT_TRUE(back.XMP);
        EXPECT_EQ(back.XMP->text(), m.XMP->text());
        for (const QString& warning : fixtures::validationWarnings(folder_.path("t.jpg"))) {
            EXPECT_FALSE(warning.contains("Duplicate")) << warning.toStdString();
        }
    }
}

// Next to its 2 length bytes each part carries a 12-byte identifier, its number and the total,
// which leaves 65535 - 16 = 65519 bytes of profile. 140000 bytes therefore need three parts, and
// the reader has to join them in order.
TEST_F(Writer, AProfileTooLargeForOneSegmentIsSplitIntoNumberedParts) {
    ImageMetaData m;
    m.ColorProfile = std::make_shared<ColorProfileObject>();
    m.ColorProfile->RawData = std::string(140000, '\x5A');
    m.WriteTo(folder_.path("icc.jpg").toStdString(), 1, "\xFF\xD9");
    ImageMetaData back;
    back.ReadFile(folder_.path("icc.jpg").toStdString(), false);
    ASSERT_TRUE(back.ColorProfile);
    EXPECT_EQ(back.ColorProfile->RawData, m.ColorProfile->RawData);
    EXPECT_EQ(back.ColorProfile->MaxParts, 3);
}

// Preserved segments take the place of the target's own metadata, but the tables and the picture
// stay the target's: dht and q2 are kept, while other and the source's q1 do not appear.
TEST_F(Writer, PreservedJpegSegmentsGoIntoAnotherJpegAndNowhereElse) {
    ByteBuilder source;
    source.u8(0xFF).u8(0xD8).segment(0xE0, "jfif").segment(0xE1, "exif").segment(0xFE, "note");
    source.segment(0xDB, "q1").u8(0xFF).u8(0xD9);
    folder_.write("s.jpg", QByteArray::fromStdString(source.bytes));
    ImageMetaData m;
    // Nothing is held until PreserveData has run on the object.
    EXPECT_FALSE(m.PreservedData());
    m.PreserveData(folder_.path("s.jpg").toStdString());
    ASSERT_TRUE(m.PreservedData());

    ByteBuilder target;
    target.u8(0xFF).u8(0xD8).segment(0xE0, "other").segment(0xC4, "dht");
    target.segment(0xDB, "q2").u8(0xFF).u8(0xD9);
    folder_.write("t.jpg", QByteArray::fromStdString(target.bytes));
    m.RestoreData(folder_.path("t.jpg").toStdString());
    ByteBuilder expected;
    expected.u8(0xFF).u8(0xD8).segment(0xE0, "jfif").segment(0xE1, "exif").segment(0xFE, "note");
    expected.segment(0xC4, "dht").segment(0xDB, "q2").u8(0xFF).u8(0xD9);
    EXPECT_EQ(hex(bytes(folder_.read("t.jpg"))), hex(expected.bytes));

    // Into its own file it changes nothing.
    m.RestoreData(folder_.path("s.jpg").toStdString());
    EXPECT_EQ(hex(bytes(folder_.read("s.jpg"))), hex(source.bytes));

    // Into a TIFF or a Photoshop document it writes nothing.
    for (const char* name : {"x.tif", "x.psd"}) {
        const QString other = folder_.convert(name, {"-size", "4x4", "xc:red"});
        const QByteArray before = folder_.read(other);
        m.RestoreData(other.toStdString());
        EXPECT_EQ(folder_.read(other), before) << name;
    }

    // A PNG keeps nothing.
    const QString png = folder_.convert("x.png", {"-size", "4x4", "xc:red"});
    // The object still holds the JPEG's segments at this point, so PreserveData has to discard
    // them and not just fail to add new ones.
    m.PreserveData(png.toStdString());
    EXPECT_FALSE(m.PreservedData());
}

TEST_F(Writer, PreservedPhotoshopResourcesReplaceTheTargetsAndTiffTargetsStay) {
    // Builds a minimal document: a 26-byte header, an empty colour mode section, the resources
    // behind their length, and a text standing for layers and image. Both documents share that
    // text, so they differ just in length and fill of the resources.
    auto psd = [](std::uint32_t resources, char fill) {
        ByteBuilder b;
        b.text("8BPS").u16(1).text(std::string(6, '\0')).u16(3).u32(2).u32(2).u16(8).u16(3);
        b.u32(0).u32(resources).text(std::string(resources, fill)).text("LAYERS+IMAGE");
        return QByteArray::fromStdString(b.bytes);
    };
    folder_.write("a.psd", psd(1000, 'a'));
    folder_.write("b.psd", psd(300, 'b'));
    ImageMetaData m;
    m.PreserveData(folder_.path("a.psd").toStdString());
    ASSERT_TRUE(m.PreservedData());
    m.RestoreData(folder_.path("b.psd").toStdString());
    // Going from 300 to 1000 bytes means that the stored length has to change and the part behind
    // the resources has to move, with its content intact.
    EXPECT_EQ(folder_.read("b.psd"), psd(1000, 'a'));

    ByteBuilder v2;
    // Version 2 is the large-document format. Nothing is preserved from it, although the signature
    // is the same.
    v2.text("8BPS").u16(2).text(std::string(30, '\0'));
    folder_.write("v2.psd", QByteArray::fromStdString(v2.bytes));
    ImageMetaData none;
    none.PreserveData(folder_.path("v2.psd").toStdString());
    EXPECT_FALSE(none.PreservedData());

    const QString source = folder_.convert("s.tif", {"-size", "4x4", "xc:red"});
    const QString target = folder_.convert("t.tif", {"-size", "6x6", "xc:blue"});
    const QByteArray before = folder_.read(target);
    ImageMetaData tiff;
    tiff.PreserveData(source.toStdString());
    // Preserving from a TIFF does succeed; it is restoring that leaves a TIFF target alone, even
    // when the data comes from the same format.
    ASSERT_TRUE(tiff.PreservedData());
    tiff.RestoreData(target.toStdString());
    EXPECT_EQ(folder_.read(target), before);
}

} // namespace
