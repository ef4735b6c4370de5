// Reading pictures that ImageMagick and exiftool made: values agree with `exiftool -j -n`.
// IPTC is read from a JPEG's Photoshop segment, from TIFF tag 83BB and from a Photoshop
// document's resources.
// Compared: IFD0 text, Windows and resolution tags; EXIF date, colour space and versions; GPS
// position; IPTC keywords and caption; the thumbnail's bytes; the summary's size, depth and
// density; XMP in TIFF tag 02BC mapped onto TIFF and IPTC tags; a multi-part ICC profile; the
// Adobe segment of a CMYK JPEG; a Photoshop document's header and IPTC.

#include "main/metadata/imagemetadata.h"
#include "main/metadata/picture/thumbnailpicture.h"
#include "tests/main/metadata/bytebuilder.h"
#include "tests/main/metadata/fixtures.h"

#include <QFile>
#include <QJsonArray>
#include <cstdio>
#include <gtest/gtest.h>

using namespace skyloom;
using fixtures::bytes;

namespace {

// exiftool's JSON gives a value that looks like a number as a number, so both kinds become text
// here. A tag that exiftool did not report turns into "0", not into an empty text, and so cannot
// pass for an empty value.
std::string text(const QJsonValue& v) {
    return v.isString() ? v.toString().toStdString() : QString::number(v.toDouble()).toStdString();
}

// Takes off NULs at the end only; one inside the text stays and makes a comparison fail.
std::string withoutNul(std::string s) {
    while (!s.empty() && s.back() == '\0') {
        s.pop_back();
    }
    return s;
}

// Joins degrees, minutes and seconds into one number, without the hemisphere: 48, 30, 0 gives 48 +
// 30 / 60 + 0 = 48.5. Any other count of values gives -1, which no position used in these tests
// equals.
double degrees(GPSDataObject& gps, const std::string& key) {
    const TagValues& v = gps.values(key);
    if (v.size() != 3) {
        return -1;
    }
    return metadata::toDouble(v[0]) + metadata::toDouble(v[1]) / 60 +
           metadata::toDouble(v[2]) / 3600;
}

std::vector<std::string> texts(const TagValues& values) {
    std::vector<std::string> out;
    for (const TagValue& v : values) {
        out.push_back(metadata::toText(v));
    }
    return out;
}

// A tag that occurs once comes as a plain value and a repeated one as an array. Both become a
// list, so that they compare with the reader's values in number and order.
std::vector<std::string> texts(const QJsonValue& v) {
    std::vector<std::string> out;
    if (v.isArray()) {
        for (const QJsonValue& item : v.toArray()) {
            out.push_back(text(item));
        }
    } else {
        out.push_back(text(v));
    }
    return out;
}

// A profile of size bytes with a header, a tag table of one "desc" tag and filler.
QByteArray iccProfile(int size) {
    QByteArray p(size, '\0');
    // ICC numbers are big-endian, whatever the machine's own order.
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) {
            p[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
        }
    };
    put32(0, quint32(size));
    p.replace(4, 4, "lcms");
    put32(8, 0x02100000);
    p.replace(12, 4, "mntr");
    p.replace(16, 4, "RGB ");
    p.replace(20, 4, "XYZ ");
    // The date is six 16-bit numbers, written here in pairs: 2009 and 5, 12 and 14, 30 and 5, for
    // 2009:05:12 14:30:05.
    put32(24, (2009u << 16) | 5u);
    put32(28, (12u << 16) | 14u);
    put32(32, (30u << 16) | 5u);
    p.replace(36, 4, "acsp");
    p.replace(40, 4, "APPL");
    // One tag, whose element starts straight behind the table: 128 + 4 for the count + 12 for the
    // entry = 144.
    put32(128, 1);
    p.replace(132, 4, "desc");
    put32(136, 144);
    put32(140, 40);
    p.replace(144, 4, "desc");
    // Varying filler, so that the comparison of the raw bytes notices a part that is cut short or
    // joined at the wrong place.
    for (int i = 200; i < size; ++i) {
        p[i] = char(i * 7);
    }
    return p;
}

// GoogleTest makes a new object for each test, so every test has a folder of its own and file
// names may recur between tests.
class Reader : public ::testing::Test {
protected:
    fixtures::Folder folder_;
};

// Patches only the counts in a finished file, then checks that a text whose count leaves out the
// NUL does not lose its last character.
TEST_F(Reader, AsciiCountsWithoutTheirNulKeepEveryCharacter) {
    // The date's count is patched from 20 to 19 and Make's from 6 to 5 ("Cano" + "n" without NUL):
    // written as some cameras write them.
    for (const char* order : {"MM", "II"}) {
        SCOPED_TRACE(order);
        const QString file =
            folder_.convert(QStringLiteral("n%1.jpg").arg(order), {"-size", "16x16", "xc:red"});
        ASSERT_TRUE(folder_.exiftool(file, {QStringLiteral("-ExifByteOrder=") + order,
                                            "-DateTimeOriginal=2005:08:13 09:47:23", "-Make=Canon",
                                            "-Model=Cam"}));
        const QString name = QStringLiteral("n%1.jpg").arg(order);
        QByteArray data = folder_.read(name);
        const bool little = std::string(order) == "II";
        // The first eight bytes of a directory entry: tag, type 2 (ASCII) and count, in the file's
        // byte order. In "II" the date's entry starts 03 90 02 00 14 00 00 00.
        auto entry = [&](quint16 tag, quint32 count) {
            QByteArray e;
            auto put = [&](quint32 v, int width) {
                for (int i = 0; i < width; ++i) {
                    const int shift = little ? 8 * i : 8 * (width - 1 - i);
                    e.append(char((v >> shift) & 0xFF));
                }
            };
            put(tag, 2);
            put(2, 2);
            put(count, 4);
            return e;
        };
        // The counts as exiftool writes them, NUL included: 19 + 1 for the date and 5 + 1 for
        // "Canon". Lowered by one, both still exceed the four bytes that fit into an entry, so the
        // field behind the count remains an offset.
        for (const auto& [tag, count] : {std::pair<quint16, quint32>{0x9003, 20}, {0x010F, 6}}) {
            const qsizetype at = data.indexOf(entry(tag, count));
            ASSERT_GE(at, 0) << tag;
            // Eight bytes replace eight, so nothing in the file moves and all offsets stay valid.
            data.replace(at, 8, entry(tag, count - 1));
        }
        folder_.write(name, data);
        // Read after the patch, so that exiftool judges the same bytes as the reader.
        const QJsonObject x = fixtures::exif(file);

        ImageMetaData m;
        m.ReadFile(file.toStdString(), false);
        ASSERT_TRUE(m.ExifData && m.TIFFData);
        // A reader that always dropped the last counted byte would give "2005:08:13 09:47:2" here
        // and "Cano" below.
        EXPECT_EQ(metadata::toText(m.ExifData->Value("9003", 1)), "2005:08:13 09:47:23");
        EXPECT_EQ(m.ExifData->DateTimeOriginal(), (Date{2005, 8, 13, 9, 47, 23}));
        EXPECT_EQ(metadata::toText(m.TIFFData->Value("010F", 1)), "Canon");
        // The control: this count still includes the NUL, and the four bytes of "Cam" and its NUL
        // lie in the entry itself.
        EXPECT_EQ(metadata::toText(m.TIFFData->Value("0110", 1)), "Cam");
        EXPECT_EQ(metadata::toText(m.ExifData->Value("9003", 1)),
                  text(x["ExifIFD:DateTimeOriginal"]));
        EXPECT_EQ(metadata::toText(m.TIFFData->Value("010F", 1)), text(x["IFD0:Make"]));
    }
}

// Separates two readings of a value: StringValue gives the text up to the first NUL, while Value
// gives the stored bytes with what lies behind it.
TEST_F(Reader, TextsEndAtTheirFirstNulAsExiftoolReadsThemAndTheBytesStay) {
    // As cameras write them: a model text with a stray letter behind its NUL, texts padded with
    // NULs, and a Windows author with its UTF-16 terminator.
    const std::string model("Model 5\0x", 9);
    const std::string make("Maker\0\0\0\0", 9);
    const std::string lens("Lens 50\0\0\0\0", 11);
    const std::string author("w\0w\0w\0.\0e\0x\0.\0o\0r\0g\0\0\0", 22);
    ByteBuilder t;
    t.little = true;
    // IFD0 has four entries, so its values start at 8 + 2 + 48 + 4 = 62: Make at 62, Model at 71,
    // the author at 80, and the EXIF directory at 102.
    const std::uint32_t values = 8 + 2 + 4 * 12 + 4;
    const std::uint32_t exif = values + 9 + 9 + 22;
    t.text("II").u16(42).u32(8).u16(4);
    t.entry(0x010F, 2, 9, values).entry(0x0110, 2, 9, values + 9);
    t.entry(0x8769, 4, 1, exif).entry(0x9C9D, 1, 22, values + 18).u32(0);
    t.text(make).text(model).text(author);
    // The EXIF directory of one entry takes 2 + 12 + 4 = 18 bytes, so the lens text follows at 102
    // + 18 = 120.
    t.u16(1).entry(0xA434, 2, 11, exif + 18).u32(0).text(lens);
    folder_.write("padded.tif", QByteArray::fromStdString(t.bytes));
    const QString file = folder_.path("padded.tif");
    const QJsonObject x = fixtures::exif(file);

    ImageMetaData m;
    m.ReadFile(file.toStdString(), false);
    ASSERT_TRUE(m.TIFFData && m.ExifData);
    TIFFDataObject& ifd0 = *m.TIFFData;
    EXPECT_EQ(ifd0.StringValue("010F"), text(x["IFD0:Make"]));
    EXPECT_EQ(ifd0.StringValue("0110"), text(x["IFD0:Model"]));
    EXPECT_EQ(ifd0.StringValue("9C9D"), text(x["IFD0:XPAuthor"]));
    EXPECT_EQ(ifd0.WindowsAuthor(), "www.ex.org");
    EXPECT_EQ(m.ExifData->StringValue("A434"), text(x["ExifIFD:LensModel"]));
    EXPECT_EQ(ifd0.StringValue("0110"), "Model 5");
    // The stored bytes are the file's, its final NUL aside.
    EXPECT_EQ(metadata::toText(ifd0.Value("0110", 1)), model);
    // Of Make's four NULs only the last goes, which leaves eight of nine bytes. The author below
    // is of type 1 (BYTE), not ASCII, and keeps its terminator.
    EXPECT_EQ(metadata::toText(ifd0.Value("010F", 1)), make.substr(0, 8));
    EXPECT_EQ(metadata::toText(ifd0.Value("9C9D", 1)), author);
}

// A little-endian TIFF file whose IFD0, or its EXIF directory, holds the one entry.
std::string tiffWithEntry(std::uint32_t tag, std::uint32_t type, const std::string& value,
                          bool inExif) {
    // The count is the value's size in bytes, so only types of one byte per item fit: 1, 2 and 7
    // in the cases below. directoryEnd is where a value outside its entry goes: 26 for IFD0 alone,
    // 44 when the EXIF directory follows it.
    ByteBuilder t;
    t.little = true;
    t.text("II").u16(42).u32(8).u16(1);
    std::uint32_t directoryEnd = 8 + 2 + 12 + 4;
    if (inExif) {
        // Ends IFD0 with no next directory and opens the EXIF directory, whose single entry is
        // written below.
        t.entry(0x8769, 4, 1, directoryEnd).u32(0).u16(1);
        directoryEnd += 2 + 12 + 4;
    }
    const auto count = static_cast<std::uint32_t>(value.size());
    // TIFF keeps a value of up to four bytes in the entry itself, padded at the end, where a
    // longer one has its offset. An empty value leaves four NULs there with a count of 0.
    if (count <= 4) {
        t.u16(tag).u16(type).u32(count).text(value + std::string(4 - count, '\0')).u32(0);
    } else {
        t.entry(tag, type, count, directoryEnd).u32(0).text(value);
    }
    return t.bytes;
}

// Tells a text that is present but blank, which reads as "", from a value with no text bytes at
// all, which reads as "Unknown " and the hex of whatever bytes there are.
TEST_F(Reader, TextsOfNulsReadEmptyAndOnlyAValueWithoutBytesAsUnknown) {
    const std::string nuls(256, '\0');
    const std::string ascii("ASCII\0\0\0", 8);
    struct Case {
        const char* name;
        std::uint32_t tag;
        std::uint32_t type;
        std::string bytes;
        bool inExif;
        std::string text;
        const char* exiftool; // the same text as exiftool reads it; nullptr: not compared
    };
    // A user comment starts with eight bytes that name its character code, and its text begins
    // behind them. With the code alone no text bytes are left, so the expected text is the code in
    // hex: 41 53 43 49 49 for "ASCII" and three times 00.
    const Case cases[] = {
        {"Windows keywords of their terminator only", 0x9C9E, 1, std::string(4, '\0'), false, "",
         "IFD0:XPKeywords"},
        {"an ASCII text of NUL padding", 0x0131, 2, nuls.substr(0, 12), false, "", "IFD0:Software"},
        {"an empty ASCII text", 0x013B, 2, "", false, "Unknown ", nullptr},
        {"a text with a NUL and stray letters after it", 0x0110, 2, std::string("Cam 5\0xy\0", 9),
         false, "Cam 5", "IFD0:Model"},
        {"a user comment of its code and NUL padding", 0x9286, 7, ascii + nuls, true, "",
         "ExifIFD:UserComment"},
        {"a user comment padded with NULs", 0x9286, 7, ascii + "Hi" + nuls, true, "Hi",
         "ExifIFD:UserComment"},
        {"a user comment of blanks and a NUL, in no code", 0x9286, 7,
         nuls.substr(0, 8) + std::string(117, ' ') + nuls.substr(0, 1), true, std::string(117, ' '),
         nullptr},
        {"a user comment of its code alone", 0x9286, 7, ascii, true, "Unknown 4153434949000000",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.write("texts.tif",
                      QByteArray::fromStdString(tiffWithEntry(c.tag, c.type, c.bytes, c.inExif)));
        const QString file = folder_.path("texts.tif");
        ImageMetaData m;
        m.ReadFile(file.toStdString(), false);
        ASSERT_TRUE(m.TIFFData);
        // Both directories share this base class, so the checks below run unchanged on the one
        // that holds the entry.
        TiffDataCoreClass* block = m.TIFFData.get();
        if (c.inExif) {
            ASSERT_TRUE(m.ExifData);
            block = m.ExifData.get();
        }
        char key[5];
        // Keys of TIFF and EXIF tags are four upper-case hex digits with leading zeros, so 0x0131
        // becomes "0131".
        std::snprintf(key, sizeof key, "%04X", c.tag);
        EXPECT_EQ(block->StringValue(key), c.text);
        if (c.exiftool) {
            EXPECT_EQ(block->StringValue(key), text(fixtures::exif(file)[c.exiftool]));
        }
        // The stored bytes stay as the file holds them (an ASCII text without its final NUL).
        std::string stored = c.bytes;
        // Just one NUL goes: twelve become eleven, and "Cam 5", NUL, "xy", NUL keeps its inner
        // NUL. The empty text has nothing to take off, and pop_back on an empty string is
        // undefined.
        if (c.type == 2 && !stored.empty()) {
            stored.pop_back();
        }
        EXPECT_EQ(metadata::toText(block->Value(key, 1)), stored);
    }
}

// Sets known tags of each kind with exiftool and compares the reader's view block by block, once
// per byte order. The picture is 120x80 and its thumbnail 16x12, so neither swapped sides nor a
// mix-up of the two can pass.
TEST_F(Reader, JpegTagsInBothByteOrdersAgreeWithExiftool) {
    const QString thumb = folder_.convert("t.jpg", {"-size", "16x12", "xc:blue"});
    ASSERT_FALSE(thumb.isEmpty());
    for (const char* order : {"MM", "II"}) {
        SCOPED_TRACE(order);
        const QString file = folder_.convert(QStringLiteral("a%1.jpg").arg(order),
                                             {"-size", "120x80", "xc:red", "-quality", "90"});
        // "-IPTC:Keywords" given twice makes a list of two, and "<=" takes the thumbnail's value
        // from the file of that name.
        ASSERT_TRUE(folder_.exiftool(
            file, {QStringLiteral("-ExifByteOrder=") + order, "-XPTitle=Title", "-XPComment=Cmt",
                   "-XPKeywords=k1;k2", "-XPSubject=K", "-DateTimeOriginal=2009:05:12 14:30:05",
                   "-Artist=Ann", "-XResolution=300", "-ResolutionUnit=inches", "-GPSLatitude=48.5",
                   "-GPSLatitudeRef=N", "-GPSLongitude=2.25", "-GPSLongitudeRef=E",
                   "-IPTC:Keywords=one", "-IPTC:Keywords=two", "-IPTC:Caption-Abstract=A caption",
                   "-ThumbnailImage<=" + thumb}));
        const QJsonObject x = fixtures::exif(file);
        // Without this check, an order that exiftool did not apply would make both rounds test the
        // same one unnoticed.
        ASSERT_EQ(x["File:ExifByteOrder"].toString(), order);

        ImageMetaData m;
        m.ReadFile(file.toStdString(), false);
        ASSERT_TRUE(m.TIFFData && m.ExifData && m.GPSData && m.IPTCData && m.ImageSummary);
        TIFFDataObject& ifd0 = *m.TIFFData;
        EXPECT_EQ(ifd0.StringValue("9C9B"), text(x["IFD0:XPTitle"]));
        EXPECT_EQ(ifd0.StringValue("9C9C"), text(x["IFD0:XPComment"]));
        EXPECT_EQ(ifd0.StringValue("9C9E"), text(x["IFD0:XPKeywords"]));
        EXPECT_EQ(ifd0.StringValue("9C9F"), text(x["IFD0:XPSubject"]));
        EXPECT_EQ(ifd0.TagName("9C9B"), "Windows\u00ae Title");
        EXPECT_EQ(metadata::toText(ifd0.Value("013B", 1)), text(x["IFD0:Artist"]));
        EXPECT_DOUBLE_EQ(ifd0.XResolution()->Value(), x["IFD0:XResolution"].toDouble());
        EXPECT_EQ(ifd0.ResolutionUnit(), x["IFD0:ResolutionUnit"].toInt());

        EXIFDataObject& exifData = *m.ExifData;
        ASSERT_TRUE(exifData.DateTimeOriginal());
        EXPECT_EQ(exifData.DateTimeOriginal()->exifText(), text(x["ExifIFD:DateTimeOriginal"]));
        EXPECT_EQ(exifData.ColorSpace(), x["ExifIFD:ColorSpace"].toInt());
        EXPECT_EQ(exifData.FlashpixVersion(), text(x["ExifIFD:FlashpixVersion"]));
        // The same tag has two readings: FlashpixVersion() equals exiftool's text, while the value
        // text is a shortened form that exiftool does not give and so is spelled out here.
        EXPECT_EQ(exifData.StringValue("A000"), "1.");

        // The file holds 48.5 and 2.25 as degrees, minutes and seconds; adding them up again can
        // differ in the last digits, hence the tolerance.
        EXPECT_NEAR(degrees(*m.GPSData, "0002"), x["GPS:GPSLatitude"].toDouble(), 1e-9);
        EXPECT_NEAR(degrees(*m.GPSData, "0004"), x["GPS:GPSLongitude"].toDouble(), 1e-9);
        EXPECT_EQ(withoutNul(metadata::toText(m.GPSData->Value("0001", 1))),
                  text(x["GPS:GPSLatitudeRef"]));

        // IPTC keys are decimal dataset numbers without leading zeros, unlike the hex keys of the
        // TIFF tags: 25 for keywords, 120 for the caption.
        EXPECT_EQ(texts(m.IPTCData->values("25")), texts(x["IPTC:Keywords"]));
        EXPECT_EQ(texts(m.IPTCData->values("120")), texts(x["IPTC:Caption-Abstract"]));
        // The IPTC reader also fills the metadata object's own store.
        EXPECT_EQ(texts(m.values("25")), texts(x["IPTC:Keywords"]));

        EXPECT_EQ(m.ImageSummary->FileFormat, "JPEG");
        EXPECT_EQ(m.ImageSummary->Width, x["File:ImageWidth"].toInt());
        EXPECT_EQ(m.ImageSummary->Height, x["File:ImageHeight"].toInt());
        EXPECT_EQ(m.ImageSummary->Depth, x["File:BitsPerSample"].toInt());
        EXPECT_EQ(m.ImageSummary->ColorSpace, "RGB");
        // From the XResolution of 300 set above, with inches as its unit.
        EXPECT_EQ(m.ImageSummary->DPI, 300);

        ASSERT_TRUE(m.Thumbnail);
        const QByteArray expected = fixtures::run("exiftool", {"-b", "-ThumbnailImage", file});
        EXPECT_EQ(m.Thumbnail->PictureData(), bytes(expected));
        const fw::PicturePtr picture = thumbnailpicture::PIcture(*m.Thumbnail);
        ASSERT_TRUE(picture);
        // The size shows that the thumbnail itself was decoded and not the main picture.
        EXPECT_EQ(picture->Width(), 16);
        EXPECT_EQ(picture->Height(), 12);
    }
}

// Looks for each line anywhere in the report, so neither order nor repeats are checked. The
// leading blanks count: they show how deep a finding is nested, as with City below the IPTC block.
TEST_F(Reader, TheReportHoldsOneLinePerFindingUnlessSwitchedOff) {
    const QString file = folder_.convert("r.jpg", {"-size", "12x10", "xc:red"});
    // The blanks round the comment are deliberate. The expected "note" is followed at once by the
    // line end, so a blank left behind it would fail the search.
    ASSERT_TRUE(folder_.exiftool(file, {"-XPTitle=Title", "-Comment= note ", "-IPTC:City=Oslo",
                                        "-DateTimeOriginal=2009:05:12 14:30:05"}));
    ImageMetaData m;
    m.ReadFile(file.toStdString(), false);
    for (const char* line : {"Reading file: ",
                             "TagID: FFD8 at (0)",
                             "JFIF Data",
                             "    Units: ",
                             "EXIF Marker, Exif Data is next",
                             "TIFFHeaderOffSet: ",
                             "TIFF Data (",
                             "    Windows\u00ae Title: Title",
                             "    !EXIF Offset:",
                             "EXIF Data (",
                             "    Original Date: 2009:05:12 14:30:05, t2c1",
                             "Photoshop Block",
                             "    IPTC Data",
                             "        City: Oslo",
                             "JPEG Comment",
                             "    note\n",
                             "startOfFrameMarker",
                             "    Width: 12",
                             "    height: 10",
                             "Last Tag: FFDA",
                             "Completed in "}) {
        EXPECT_NE(m.StringResult.find(line), std::string::npos) << line << "\n" << m.StringResult;
    }
    ImageMetaData quiet;
    // Has to be set before ReadFile, which writes the report as it reads.
    quiet.DisableStringReport = true;
    quiet.ReadFile(file.toStdString(), false);
    EXPECT_EQ(quiet.StringResult, "");
    // Only the report is switched off; the tags are still read.
    ASSERT_TRUE(quiet.TIFFData && quiet.IPTCData);
}

// Has exiftool put XMP and IPTC into a TIFF file and checks where the reader files them, then
// reads the same structure again under the conditions that change the reported format.
TEST_F(Reader, TiffInBothByteOrdersWithXmpInItsDirectory) {
    for (const char* endian : {"LSB", "MSB"}) {
        SCOPED_TRACE(endian);
        const QString file =
            folder_.convert(QStringLiteral("x%1.tif").arg(endian),
                            {"-size", "40x30", "xc:green", "-endian", endian, "-compress", "none"});
        ASSERT_TRUE(folder_.exiftool(file, {"-XMP-dc:Title=The title", "-XMP-dc:Subject=a",
                                            "-XMP-dc:Subject=b", "-XMP-dc:Creator=Me",
                                            "-XMP-photoshop:City=Paris",
                                            "-IPTC:Caption-Abstract=In TIFF"}));
        const QJsonObject x = fixtures::exif(file);
        ImageMetaData m;
        m.ReadFile(file.toStdString(), false);
        ASSERT_TRUE(m.TIFFData && m.ImageSummary);
        EXPECT_EQ(m.ImageSummary->FileFormat, "TIFF");
        EXPECT_EQ(m.ImageSummary->Width, x["IFD0:ImageWidth"].toInt());
        EXPECT_EQ(m.ImageSummary->Height, x["IFD0:ImageHeight"].toInt());
        // exiftool gives the depths of all samples in one text such as "8 8 8"; stoi stops at the
        // first blank and returns 8.
        EXPECT_EQ(m.ImageSummary->Depth, std::stoi(texts(x["IFD0:BitsPerSample"])[0]));
        EXPECT_EQ(m.ImageSummary->ColorSpace, "RGB");
        // The packet of tag 02BC is mapped onto the TIFF and IPTC tags.
        ASSERT_TRUE(m.XMP && m.IPTCData);
        // One XMP title lands in two places: TIFF tag 010D here and IPTC dataset 5 below. The
        // subjects become IPTC keywords, one for each item.
        EXPECT_EQ(metadata::toText(m.TIFFData->Value("010D", 1)), text(x["XMP-dc:Title"]));
        EXPECT_EQ(metadata::toText(m.TIFFData->Value("013B", 1)), text(x["XMP-dc:Creator"]));
        EXPECT_EQ(texts(m.IPTCData->values("5")), texts(x["XMP-dc:Title"]));
        EXPECT_EQ(texts(m.IPTCData->values("25")), texts(x["XMP-dc:Subject"]));
        EXPECT_EQ(texts(m.IPTCData->values("90")), texts(x["XMP-photoshop:City"]));
        // IPTC of tag 83BB.
        EXPECT_EQ(texts(m.IPTCData->values("120")), texts(x["IPTC:Caption-Abstract"]));

        // The same structure named as a Canon raw file, and with a DNG version.
        const QString raw = folder_.path(QStringLiteral("scan%1.Cr2").arg(endian));
        // Only the name differs from the TIFF file, so the extension alone makes the format "Canon
        // CR2". QFile::copy does not overwrite, hence a name for each byte order.
        ASSERT_TRUE(QFile::copy(file, raw));
        ImageMetaData canon;
        canon.ReadFile(raw.toStdString(), false);
        EXPECT_EQ(canon.ImageSummary->FileFormat, "Canon CR2");
        // The reverse case: the name still ends in .tif, and the added version tag makes it a DNG.
        ASSERT_TRUE(folder_.exiftool(file, {"-DNGVersion=1.4.0.0"}));
        ImageMetaData dng;
        dng.ReadFile(file.toStdString(), false);
        EXPECT_EQ(dng.ImageSummary->FileFormat, "Adobe DNG");
    }
}

// A JPEG segment's length field has two bytes, which leaves at most 65519 bytes of profile behind
// the ICC header of 14. So 150000 bytes need three segments: two full ones and one of 18962.
TEST_F(Reader, ProfileInThreePartsIsJoinedAndDecodedOnce) {
    const QByteArray profile = iccProfile(150000);
    folder_.write("p.icc", profile);
    const QString file = folder_.convert("icc.jpg", {"-size", "20x20", "xc:white"});
    ASSERT_TRUE(folder_.exiftool(file, {"-ICC_Profile<=" + folder_.path("p.icc")}));
    const QJsonObject x = fixtures::exif(file);

    ImageMetaData m;
    m.ReadFile(file.toStdString(), false);
    ASSERT_TRUE(m.ColorProfile);
    // Equal only if the parts were joined in order and without their segment headers.
    EXPECT_EQ(m.ColorProfile->RawData, bytes(profile));
    EXPECT_EQ(m.ColorProfile->MaxParts, 3);
    EXPECT_EQ(m.ColorProfile->PartCount, 3);
    EXPECT_EQ(m.ColorProfile->Stored, "In FFE2 marker");
    EXPECT_EQ(m.ColorProfile->ColorSpace, text(x["ICC-header:ColorSpaceData"]));
    EXPECT_EQ(m.ColorProfile->PCS, text(x["ICC-header:ProfileConnectionSpace"]));
    EXPECT_EQ(m.ColorProfile->ProfileDevice, "Display Device profile");
    EXPECT_EQ(m.ColorProfile->PrimaryPlatform, "Apple Computer, Inc.");
    ASSERT_TRUE(m.ColorProfile->CreatedDate);
    EXPECT_EQ(m.ColorProfile->CreatedDate->exifText() + "", text(x["ICC-header:ProfileDateTime"]));
    EXPECT_TRUE(m.ColorProfile->hasKey("desc"));
    for (const std::string& kept : m.OtherMarker) {
        // kept[1] is the marker's second byte. Segments that went into the profile must not be
        // kept as unknown ones too. The cast matters where char is signed, as 0xE2 would then be
        // negative and never equal.
        EXPECT_NE(static_cast<unsigned char>(kept[1]), 0xE2);
    }
}

// The three files differ in what the frame header tells: a progressive frame has another marker
// than a baseline one, and the number of components, three, four or one, goes with the colour
// space.
TEST_F(Reader, ProgressiveAndCmykFramesGiveTheSummary) {
    const QString progressive =
        folder_.convert("p.jpg", {"-size", "64x48", "xc:orange", "-interlace", "Plane"});
    const QString cmyk =
        folder_.convert("c.jpg", {"-size", "30x20", "xc:cyan", "-colorspace", "CMYK"});
    const QString grey =
        folder_.convert("g.jpg", {"-size", "10x9", "xc:gray", "-colorspace", "Gray"});
    struct Case {
        QString file;
        std::string space;
    };
    for (const Case& c : {Case{progressive, "RGB"}, Case{cmyk, "CMYK"}, Case{grey, "Grayscale"}}) {
        SCOPED_TRACE(c.file.toStdString());
        const QJsonObject x = fixtures::exif(c.file);
        ImageMetaData m;
        m.ReadFile(c.file.toStdString(), false);
        ASSERT_TRUE(m.ImageSummary);
        EXPECT_EQ(m.ImageSummary->Width, x["File:ImageWidth"].toInt());
        EXPECT_EQ(m.ImageSummary->Height, x["File:ImageHeight"].toInt());
        EXPECT_EQ(m.ImageSummary->ColorSpace, c.space);
        // Not every file has this segment, so exiftool's reading decides whether it is checked.
        if (x.contains("Adobe:ColorTransform")) {
            ASSERT_TRUE(m.DCT);
            EXPECT_EQ(m.DCT->Kind, "Adobe");
            EXPECT_EQ(m.DCT->ColorTransformationCode, x["Adobe:ColorTransform"].toInt());
            EXPECT_EQ(m.DCT->Version, x["Adobe:DCTEncodeVersion"].toInt());
        }
    }
    // Makes sure that the branch above ran for at least the CMYK file and the test did not pass by
    // skipping it.
    EXPECT_TRUE(fixtures::exif(cmyk).contains("Adobe:ColorTransform"));
}

// Here the size comes from the document's own header, which stores the height before the width;
// 50x40 would show a swap. The IPTC values come from the image resources, yet are found under the
// same keys as in a JPEG.
TEST_F(Reader, PhotoshopDocumentHeaderAndResources) {
    const QString file = folder_.convert("d.psd", {"-size", "50x40", "xc:orange"});
    ASSERT_TRUE(folder_.exiftool(file, {"-IPTC:Keywords=psd", "-IPTC:City=Oslo"}));
    const QJsonObject x = fixtures::exif(file);
    ImageMetaData m;
    m.ReadFile(file.toStdString(), false);
    ASSERT_TRUE(m.ImageSummary && m.IPTCData && m.Photoshop);
    EXPECT_EQ(m.ImageSummary->FileFormat, "Photoshop");
    EXPECT_EQ(m.ImageSummary->Width, x["Photoshop:ImageWidth"].toInt());
    EXPECT_EQ(m.ImageSummary->Height, x["Photoshop:ImageHeight"].toInt());
    EXPECT_EQ(m.ImageSummary->Depth, x["Photoshop:BitDepth"].toInt());
    EXPECT_EQ(m.ImageSummary->ColorSpace, "RGB");
    EXPECT_EQ(texts(m.IPTCData->values("25")), texts(x["IPTC:Keywords"]));
    EXPECT_EQ(texts(m.IPTCData->values("90")), texts(x["IPTC:City"]));
}

} // namespace
