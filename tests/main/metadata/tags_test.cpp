// The tag objects on their own: the store's rules, TIFF value words and properties, GPS and
// interoperability words, the IPTC reader and writer, Photoshop resources and the ICC profile.

#include "main/metadata/imagemetadata.h"
#include "tests/main/metadata/bytebuilder.h"
#include "tests/main/metadata/iccbuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace skyloom;
using namespace icc;

namespace {

RationalPtr rational(double n, double d) {
    return std::make_shared<Rational>(n, d, false);
}

std::string text(const TagValue& v) {
    return metadata::toText(v);
}

TEST(TagStore, NamesTypesAndPositionalAssignment) {
    TIFFDataObject t;
    EXPECT_EQ(t.TagName("1234"), "unknown TagID: \"1234\"");
    EXPECT_EQ(t.TagName("0107"), "Threshholding");
    EXPECT_EQ(t.TagType("FFF0"), 0);
    // A recorded type wins over the table and outlives the tag.
    EXPECT_EQ(t.TagType("4746"), 1);
    t.AddData("4746", 3, std::int64_t(5));
    EXPECT_EQ(t.TagType("4746"), 3);
    t.Remove("4746", 1);
    EXPECT_FALSE(t.hasKey("4746"));
    EXPECT_EQ(t.TagType("4746"), 3);

    // Setting position 1 does not overwrite in place. It takes out "a" and appends "x", so a, b, c
    // becomes b, c, x. Code that sets several positions in turn has to allow for this shift.
    t.AddData("0111", 4, TagValues{std::string("a"), std::string("b"), std::string("c")});
    t.setValue("0111", 1, std::string("x"));
    ASSERT_EQ(t.ValueCount("0111"), 3);
    EXPECT_EQ(text(t.Value("0111", 1)) + text(t.Value("0111", 2)) + text(t.Value("0111", 3)),
              "bcx");
    // Value positions run from 1 to ValueCount, so 4 is the first position past the end. A missing
    // key is reported with a different exception than a bad position.
    EXPECT_THROW(t.Value("0111", 4), std::out_of_range);
    EXPECT_THROW(t.Value("0999", 1), metadata::KeyNotFound);
    // A value passed in is put into words only if the tag itself is present; for an absent key the
    // result is empty.
    EXPECT_EQ(t.StringValue("0999", std::int64_t(3)), "");
    EXPECT_EQ(TiffDataCoreClass::AsHex(std::string("\x00\x0A\xFF", 3)), "000AFF");

    TIFFDataObject sized;
    EXPECT_EQ(sized.TIFFBlockSize(), 0);
    sized.AddData("0103", 3, std::int64_t(1));
    EXPECT_EQ(sized.TIFFBlockSize(), 12);
    sized.AddData("0100", 4, std::int64_t(1));
    sized.AddData("011A", 5, rational(72, 1));
    sized.AddData("010F", 2, std::string("0123456789"));
    // The total is the sum of what each tag takes: 12 + 16 + 24 + 18 = 70.
    EXPECT_EQ(sized.TIFFBlockSize(), 12 + 16 + 24 + 18);
    EXPECT_EQ(sized.asTIFFData(), "");
}

TEST(TiffValues, WordsPerTagKind) {
    // A case with a type goes in through AddData, which records that type for the tag. One without
    // goes in through setValue and is worded by the type in the tag table.
    struct Case {
        const char* key;
        TagValue value;
        std::string text;
        std::int32_t type = -1; // -1: the table's type
    };
    // A value without a word shows as "Unknown" and the hex of its text: 9 is the character 0x39,
    // and 10 becomes "3130". In 828E the bytes 0, 1 and 2 stand for R, G and B; others are
    // dropped, and "Unknown" appears only if no letter is left. The 9C9x tags hold little-endian
    // UTF-16 ending at a zero unit, and an odd last byte is ignored. Type 1 shows 5 as hex "35",
    // type 3 as "5". Rationals get at most two decimals and no leading zero, so 1/3 gives ".33".
    const Case cases[] = {
        {"0103", std::int64_t(5), "LZW"},
        {"0103", std::int64_t(7), "JPEG"},
        {"0103", std::int64_t(32773),
         "PackBits compression, a simple byte-oriented run length scheme."},
        {"0103", std::int64_t(34712), "Unknown compression (34712)"},
        {"0103", std::int64_t(0), "Unknown compression (0)"},
        {"0112", std::int64_t(1), "Normal (0 deg)"},
        {"0112", std::int64_t(9), "Unknown 39"},
        {"0112", std::int64_t(10), "Unknown 3130"},
        {"0128", std::int64_t(2), "Inch"},
        {"0128", std::int64_t(4), "Unknown 34"},
        {"00FE", std::int64_t(0), "High Resolution Version"},
        {"00FE", std::int64_t(2), "Unknown 32"},
        {"0122", std::int64_t(2), "Number represents hundreths of a unit"},
        {"0107", std::int64_t(2), "An Ordered dither or halftone"},
        {"0153", std::int64_t(2), "two's complement signed integer data"},
        {"C635", std::int64_t(1), "Safe"},
        {"828E", std::string("\x00\x01\x01\x02", 4), "RGGB"},
        {"828e", std::string("\x01\x00\x02\x01", 4), "GRBG"},
        {"828E", std::string("\x00\x05\x02", 3), "RB"},
        {"828E", std::string("\x03"), "Unknown 03"},
        {"02BC", std::string(), "True"},
        {"9C9B", std::string("T\0i\0t\0l\0e\0\0\0", 12), "Title"},
        {"9C9F", std::string("K\0\xFC\0", 4), "K\xC3\xBC"},
        {"9C9C", std::string(), "Unknown "},
        {"9C9E", std::string(2, '\0'), ""},
        {"9C9D", std::string("A\0B", 3), "A"},
        {"C001", std::string(40, '\x11'), std::string(60, '1'), 7},
        {"C001", std::string(), "Unknown ", 7},
        {"4746", std::int64_t(5), "35"},
        {"4746", std::int64_t(5), "5", 3},
        {"0154", std::int64_t(12), "12"},
        {"0131", std::string(), "Unknown "},
        {"011A", rational(72, 1), "72"},
        {"011A", rational(1, 2), ".5"},
        {"011A", rational(-5, 2), "-2.5"},
        {"011A", rational(1, 3), ".33"},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps a recorded type from reaching the next one: 4746
        // appears with the table's type and then with type 3.
        TIFFDataObject t;
        if (c.type >= 0) {
            t.AddData(c.key, c.type, c.value);
        } else {
            t.setValue(c.key, 1, c.value);
        }
        EXPECT_EQ(t.StringValue(c.key), c.text) << c.key;
    }
    TIFFDataObject t;
    t.AddData("C619", 3, TagValues{std::int64_t(1), std::int64_t(1)});
    EXPECT_EQ(t.StringValue("C619"), "[BlackLevelRepeatCols, BlackLevelRepeatCols]");
    // A list shows its first six values. The seventh is replaced by "..." inside the bracket.
    t.AddData("0102", 3, TagValues(7, std::int64_t(8)));
    EXPECT_EQ(t.StringValue("0102"), "[8, 8, 8, 8, 8, 8...]");
    // A tag that holds an empty list is still present and prints as "[]", whereas an absent tag
    // prints as an empty text.
    t.AddData("0150", 3, TagValues{});
    EXPECT_EQ(t.StringValue("0150"), "[]");
}

TEST(TiffProperties, ClearingStoringAndGetForms) {
    TIFFDataObject t;
    EXPECT_EQ(t.Compression(), 0);
    EXPECT_EQ(t.ImageLength(), 0);
    EXPECT_EQ(t.Make(), "");
    EXPECT_FALSE(t.DateTime());
    // This compares pointers. An absent rational is answered with a new object on each call, so
    // changing the returned object does not create the tag.
    EXPECT_NE(t.XResolution(), t.XResolution());
    EXPECT_EQ(t.XResolution()->numerator, 0);
    // The colour matrix differs from the resolution: when it is absent the getter gives null, so
    // callers have to test it before use.
    EXPECT_EQ(t.ColorMatrix1(), nullptr);
    EXPECT_EQ(t.WindowsTitle(), "");
    // None of the getters above may store the default it hands out.
    EXPECT_EQ(t.Count(), 0);

    // Clearing setter: the empty value is stored on an absent tag and removes a present one.
    t.setCompression(0);
    EXPECT_TRUE(t.hasKey("0103"));
    t.setCompression(0);
    EXPECT_FALSE(t.hasKey("0103"));
    // Clearing takes out only the first value: with 10, 20, 30 stored, the getter then answers 20.
    // Negative zero compares equal to zero and so counts as the empty value.
    t.AddData("0117", 4, TagValues{std::int64_t(10), std::int64_t(20), std::int64_t(30)});
    EXPECT_EQ(t.StripByteCounts(), 10);
    t.setStripByteCounts(-0.0);
    EXPECT_EQ(t.StripByteCounts(), 20);
    // NaN is unequal to everything, zero included, so it is stored as an ordinary value and does
    // not clear the tag.
    t.setRowsPerStrip(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(t.RowsPerStrip()));
    // Storing setters never remove.
    t.setPageName("");
    t.setPageName("");
    EXPECT_TRUE(t.hasKey("011D"));
    // Both setters work on tag 010E but treat an empty text differently: setDescription stores it,
    // while setImageDescription removes the tag that is there.
    t.setDescription("d");
    EXPECT_EQ(t.ImageDescription(), "d");
    t.setDescription("");
    EXPECT_TRUE(t.hasKey("010E"));
    t.setImageDescription("");
    EXPECT_FALSE(t.hasKey("010E"));
    t.setWhiteLevel(0);
    t.setWhiteLevel(0);
    EXPECT_TRUE(t.hasKey("C61D"));

    // Rationals are held by reference; a number where a rational belongs reads as n/1.
    const RationalPtr r = rational(300, 1);
    t.setYResolution(r);
    r->numerator = 240;
    EXPECT_EQ(t.YResolution()->Value(), 240);
    // The integer replaces the rational as the tag's value, and the getter wraps it as 72/1.
    t.AddData("011A", 3, std::int64_t(72));
    EXPECT_EQ(t.XResolution()->Value(), 72);
    // A text has no numeric reading, so the rational made from it evaluates to NaN. The getter
    // does not throw.
    t.setValue("C621", 1, std::string("x"));
    EXPECT_TRUE(std::isnan(t.ColorMatrix1()->Value()));
    t.setColorMatrix1(nullptr);
    EXPECT_FALSE(t.hasKey("C621"));
    // Null on an absent tag leaves it absent. The clearing setters for numbers behave otherwise,
    // as Compression shows above: they store the empty value on the first call.
    t.setColorMatrix1(nullptr);
    EXPECT_FALSE(t.hasKey("C621"));

    // The setter writes the date with hyphens, while the EXIF form with colons is accepted on
    // reading as well. Both forms have to stay readable.
    t.setDateTime(Date{2009, 3, 4, 17, 6, 7});
    EXPECT_EQ(text(t.Value("0132", 1)), "2009-03-04 17:06:07");
    t.setValue("0132", 1, std::string("2009:03:04 17:06:07"));
    EXPECT_EQ(t.DateTime(), (Date{2009, 3, 4, 17, 6, 7}));
    t.setDateTime(std::nullopt);
    EXPECT_FALSE(t.hasKey("0132"));

    // The literal is split before "e" because e is a hex digit: "\x9Fe" would be read as one
    // escape that is too large for a char.
    t.setWindowsTitle("Gr\xC3\xBC\xC3\x9F"
                      "e");
    // Five characters become ten bytes, low byte first, and no terminating zero unit is added. The
    // getter turns them back into UTF-8.
    EXPECT_EQ(text(t.Value("9C9B", 1)), std::string("G\0r\0\xFC\0\xDF\0e\0", 10));
    EXPECT_EQ(t.WindowsTitle(), "Gr\xC3\xBC\xC3\x9F"
                                "e");
    // This property hands its bytes through unchanged in both directions. Only StringValue decodes
    // them as UTF-16, which makes "A" of the two bytes.
    t.setMicrosoftDigitalImageProTags(std::string("A\0", 2));
    EXPECT_EQ(t.MicrosoftDigitalImageProTags(), std::string("A\0", 2));
    EXPECT_EQ(t.StringValue("4747"), "A");
}

TEST(GpsAndInteroperability, VersionsAndWords) {
    struct Case {
        const char* key;
        TagValue value;
        std::string text;
    };
    // A version is its bytes joined by dots, for two bytes as well as for four. The status letter
    // is matched without regard to blanks or case, and the measure mode as a number, so "3.0"
    // equals "3". A value without a word gives an empty text here, not "Unknown" as with the TIFF
    // tags. "T" is worded separately for 0017 and 000E, so the capital in "Direction" differs.
    const Case gps[] = {
        {"0000", std::string("\x02\x02\x00\x00", 4), "2.2.0.0"},
        {"0000", std::string("\x02\x03", 2), "2.3"},
        {"0005", std::string("\x00", 1), "Sea level"},
        {"0005", std::string("\x01"), "Sea level reference (negative value)"},
        {"0005", std::string("\x02"), ""},
        {"0009", std::string(" a "), "Measurement in progress"},
        {"0009", std::string("X"), ""},
        {"000A", std::string("3"), "3-dimensional measurement"},
        {"000A", std::string("3.0"), "3-dimensional measurement"},
        {"000A", std::string("4"), ""},
        {"000C", std::string("N"), "Knots"},
        {"0017", std::string("T"), "True Direction"},
        {"000E", std::string("T"), "True direction"},
        {"0019", std::string("M"), "Miles"},
        {"001E", std::int64_t(1), "Differential correction applied"},
        {"001E", std::int64_t(2), ""},
        {"001B", std::string("ASCII\0\0\0GPS", 11), "4153434949000000475053"},
        {"0001", std::string("N"), "N"},
    };
    for (const Case& c : gps) {
        GPSDataObject g;
        // Passing the object's own table type makes 001B show as hex. Stored as type 2 further
        // down, the same tag shows its text.
        g.AddData(c.key, g.TagType(c.key), c.value);
        EXPECT_EQ(g.StringValue(c.key), c.text) << c.key;
    }
    GPSDataObject g;
    // Each rational is worded by itself and the results are joined: 1234/100 gives 12.34.
    g.AddData("0002", 5, TagValues{rational(51, 1), rational(30, 1), rational(1234, 100)});
    EXPECT_EQ(g.StringValue("0002"), "[51, 30, 12.34]");
    g.AddData("001B", 2, std::string("GPS"));
    EXPECT_EQ(g.StringValue("001B"), "GPS");
    EXPECT_EQ(g.TagName("001e"), "GPS differential correction");
    EXPECT_EQ(g.TagName("001F"), "unknown TagID: \"001F\"");

    InteroperabilityDataObject i;
    i.setInteroperabilityVersion("0100");
    EXPECT_EQ(i.InteroperabilityVersion(), "0100");
    // The four digits 0100 are read as a version, two for the major and two for the minor part, so
    // the words differ from the stored text.
    EXPECT_EQ(i.StringValue("0002"), "1.00");
    EXPECT_EQ(i.TagType("0002"), 7);
    // The width follows the clearing rule: zero is stored while the tag is absent, 640 replaces
    // it, and the next zero removes the tag.
    i.setRelatedImageWidth(0);
    EXPECT_TRUE(i.hasKey("1001"));
    i.setRelatedImageWidth(640);
    EXPECT_EQ(i.RelatedImageWidth(), 640);
    i.setRelatedImageWidth(0);
    EXPECT_FALSE(i.hasKey("1001"));
    i.setInteroperabilityIndex("R98");
    EXPECT_EQ(i.StringValue("0001"), "R98");
}

// Builds one IPTC dataset: the marker 1C, record, number, a 16-bit length with its high byte
// first, then the value. dataset(2, 80, "a") is 1C 02 50 00 01 61. The header is five bytes, and a
// value has to be shorter than 65,536 bytes for its length to fit.
std::string dataset(int record, int number, const std::string& value) {
    ByteBuilder b;
    b.u8(0x1C).u8(static_cast<std::uint32_t>(record)).u8(static_cast<std::uint32_t>(number));
    return b.u16(static_cast<std::uint32_t>(value.size())).text(value).bytes;
}

TEST(Iptc, ReaderStoresReportsAndConvertsToUtf8) {
    // The reader also reports and stores into its parent, so the owner is set before reading. It
    // is declared first and therefore outlives the object that points to it.
    ImageMetaData owner;
    IPTCDataObject iptc;
    iptc.parent = &owner;
    // The stream mixes a record version, a dataset of record 1, a repeated dataset, one Latin-1
    // text and one UTF-8 text. It ends in zero bytes, which must not be taken for further
    // datasets.
    const std::string stream = dataset(2, 0, std::string("\x00\x04", 2)) +
                               dataset(1, 90, "\x1B%G") + dataset(2, 80, "a") +
                               dataset(2, 80, "b") + dataset(2, 120, "Caf\xE9") +
                               dataset(2, 90, "Z\xC3\xBCrich") + std::string(5, '\0');
    iptc.ReadRawData(stream);
    // The record version goes to the owner alone. The bylines below are stored in both objects.
    EXPECT_FALSE(iptc.hasKey("0"));
    EXPECT_TRUE(owner.hasKey("0"));
    EXPECT_EQ(text(owner.Value("0", 1)), std::string("\x00\x04", 2));
    EXPECT_EQ(iptc.ValueCount("80"), 2);
    EXPECT_EQ(owner.ValueCount("80"), 2);
    EXPECT_EQ(iptc.Byline(), "a");
    // Setting replaces the first of two values by taking it out and appending the new one, so "b"
    // moves to the front and is what the getter returns.
    iptc.setByline("x");
    EXPECT_EQ(iptc.Byline(), "b");
    // Bytes that are not UTF-8 are taken as Latin-1; UTF-8 stays.
    EXPECT_EQ(iptc.Caption(), "Caf\xC3\xA9");
    // The record 1 dataset has number 90 too. The city is still the first value under "90", so
    // datasets of other records are not stored there.
    EXPECT_EQ(iptc.City(), "Z\xC3\xBCrich");
    EXPECT_EQ(iptc.TagName("103"), "Original Transmission reference");
    EXPECT_EQ(iptc.TagName("221"), "unknown TagID: \"221\"");
    const std::string& report = owner.StringResult;
    EXPECT_NE(report.find("    IPTC Data"), std::string::npos);
    EXPECT_NE(report.find("        Record Version: 4"), std::string::npos);
    // 7169 is the marker and the record number read as one 16-bit value: 0x1C01 = 28 * 256 + 1.
    EXPECT_NE(report.find("        !Unknown TagType:7169, ID:90, Len:3, Value:"),
              std::string::npos);
    EXPECT_NE(report.find("        Byline: a"), std::string::npos);

    // A value declared longer than the block is cut at its end and kept.
    ImageMetaData cutOwner;
    IPTCDataObject cut;
    cut.parent = &cutOwner;
    // The second header announces nine bytes but only three follow, so the value is "abc". The
    // complete dataset before it is unaffected.
    cut.ReadRawData(dataset(2, 25, "k") + std::string("\x1C\x02\x05\x00\x09", 5) + "abc");
    EXPECT_EQ(cut.ObjectName(), "abc");
    EXPECT_EQ(cut.ValueCount("25"), 1);

    // A lone header of five bytes is not read.
    ImageMetaData other;
    IPTCDataObject lone;
    lone.parent = &other;
    lone.ReadRawData(std::string("\x1C\x02\x05\x00\x00", 5));
    EXPECT_EQ(lone.Count(), 0);
}

TEST(Iptc, WriterBytesAndProperties) {
    IPTCDataObject empty;
    // The writer starts with the record version, dataset 0 with a two-byte value of 2, even if no
    // tag is stored.
    EXPECT_EQ(empty.asRawData(), std::string("\x1C\x02\x00\x00\x02\x00\x02", 7));

    IPTCDataObject iptc;
    // An empty name still creates the tag, and the expected bytes below contain it as a dataset of
    // length zero.
    iptc.setObjectName("");
    EXPECT_TRUE(iptc.hasKey("5"));
    EXPECT_EQ(iptc.Keywords(), nullptr);
    TagValues keywords;
    // Naming std::string picks the text alternative of the value directly, without relying on how
    // a character pointer would convert.
    keywords.emplace_back(std::in_place_type<std::string>, "k1");
    keywords.emplace_back(std::in_place_type<std::string>, "k2");
    iptc.setKeywords(keywords);
    // Keywords() gives a pointer to the stored list, so "k3" lands in the tag itself. It is null
    // while the tag is absent, as checked above, and may be followed only once the keywords are
    // set.
    iptc.Keywords()->emplace_back(std::in_place_type<std::string>, "k3");
    iptc.setContact("c");
    EXPECT_EQ(iptc.OwnerID(), "");
    iptc.setCity("\xC3\xA9");
    iptc.useEncoding = 1;
    // Datasets come out by ascending number: 5, 25, 90, 118. That is neither the order of the
    // setters, where the contact precedes the city, nor the order of the keys as text, where "118"
    // would come first. Each keyword gets a dataset of its own.
    const std::string expected = std::string("\x1C\x02\x00\x00\x02\x00\x02", 7) +
                                 dataset(2, 5, "") + dataset(2, 25, "k1") + dataset(2, 25, "k2") +
                                 dataset(2, 25, "k3") + dataset(2, 90, "\xC3\xA9") +
                                 dataset(2, 118, "c");
    EXPECT_EQ(iptc.asRawData(), expected);
    iptc.useEncoding = 0;
    // Without the encoding flag the two UTF-8 bytes of the accented letter become a single "?", so
    // the length in the header is 1 as well.
    EXPECT_NE(iptc.asRawData().find(dataset(2, 90, "?")), std::string::npos);

    // A value too long for the 16-bit length is left out; the rest reads back alike.
    iptc.useEncoding = 1;
    // 40,000 lies above 32,767, the largest signed 16-bit number, though below 65,535. The limit
    // for a caption is thus the signed one.
    iptc.setCaption(std::string(40000, 'c'));
    ImageMetaData owner;
    IPTCDataObject back;
    back.parent = &owner;
    back.ReadRawData(iptc.asRawData());
    EXPECT_FALSE(back.hasKey("120"));
    ASSERT_TRUE(back.Keywords());
    EXPECT_EQ(back.Keywords()->size(), 3u);
    EXPECT_EQ(back.City(), "\xC3\xA9");
    EXPECT_EQ(back.Contact(), "c");
    EXPECT_TRUE(back.hasKey("5"));
    // An empty list leaves no keyword dataset in the output.
    iptc.setKeywords(TagValues());
    EXPECT_EQ(iptc.asRawData().find(dataset(2, 25, "k1")), std::string::npos);
}

TEST(Photoshop, WordsFlagsQualityAndBlocks) {
    PhotoshopDataObject p;
    EXPECT_EQ(p.asRawData(), "");
    EXPECT_FALSE(p.Copyright());
    p.setCopyright(true);
    EXPECT_TRUE(p.Copyright());
    EXPECT_EQ(p.StringValue("040A"), "True");
    // False is stored as a value and does not remove the resource, so "set to no" can be told from
    // "not set" with hasKey.
    p.setCopyright(false);
    EXPECT_TRUE(p.hasKey("040A"));
    EXPECT_EQ(p.StringValue("040a"), "False");
    // An empty value still makes the getter answer true.
    p.AddData("0410", 0, std::string());
    EXPECT_TRUE(p.Watermark());

    EXPECT_EQ(p.JPEGQuality(), 0);
    // The first two bytes hold the quality less 4 as a signed big-endian number. 10 is stored as
    // 00 06, and 2 as FF FE, which is -2.
    p.setJPEGQuality(10);
    EXPECT_EQ(text(p.Value("0406", 1)), std::string("\x00\x06\x00\x00\x01", 5));
    EXPECT_EQ(p.JPEGQuality(), 10);
    EXPECT_EQ(p.StringValue("0406"), "10 (Maximum)");
    p.setValue("0406", 1, std::string("\x00\x00\x01\x02\x03\x04\x05", 7));
    p.setJPEGQuality(2);
    EXPECT_EQ(text(p.Value("0406", 1)), std::string("\xFF\xFE\x03\x04\x05", 5));
    EXPECT_EQ(p.StringValue("0406"), "2 (Low)");
    // A quality of 13 has no level, so the text is "0" with no word behind it.
    p.setJPEGQuality(13);
    EXPECT_EQ(p.StringValue("0406"), "0");
    // These levels sit at the edges of the wording: 4 is still low while 5 is medium. 8 is high,
    // and 10 was the maximum above.
    for (const auto& [level, word] : {std::pair{5, " (Medium)"}, {8, " (High)"}, {4, " (Low)"}}) {
        p.setJPEGQuality(level);
        EXPECT_EQ(p.StringValue("0406"), std::to_string(level) + word);
    }
    // The quality needs two bytes. With one byte the result is 0 and nothing is read past the end.
    EXPECT_EQ(PhotoshopDataObject::convertQualityToInteger(std::string("\xFF", 1)), 0);

    p.setURL("http://x");
    EXPECT_EQ(p.StringValue("040B"), "http://x");
    p.AddData("03EA", 0, std::string("<plist/>"));
    EXPECT_EQ(p.StringValue("03EA"), "plist data");
    // A resource without a word shows the hex of at most its first 30 bytes, so 40 bytes give 60
    // digits.
    p.AddData("2710", 0, std::string(40, '\x01'));
    std::string hex;
    for (int i = 0; i < 30; ++i) {
        hex += "01";
    }
    EXPECT_EQ(p.StringValue("2710"), hex);
    EXPECT_EQ(p.TagName("040b"), "URL");
    EXPECT_EQ(p.TagName("0417"), "Tansparent Index");

    PhotoshopDataObject blocks;
    blocks.AddData("0BB7", 0, std::string("abc"));
    // The second value under the same id is held in the store but is not written: a resource gives
    // one block, made from its first value.
    blocks.AddData("0BB7", 0, std::string("second"));
    blocks.AddData("2710", 0, std::string("abcd"));
    // Each block is "8BIM", the id, an empty name padded to two bytes, a 32-bit length and the
    // data. "abc" is followed by a zero to reach an even size, while its length field still says
    // 3. Both blocks take 12 + 4 bytes, 32 together. The literals are split so that the letters of
    // the data are not read as part of the hex escape before them.
    EXPECT_EQ(blocks.asRawData(), std::string("8BIM\x0B\xB7\0\0\0\0\0\x03"
                                              "abc\0"
                                              "8BIM\x27\x10\0\0\0\0\0\x04"
                                              "abcd",
                                              32));
}

TEST(ColorProfile, HeaderTagsAndTexts) {
    ImageMetaData owner;
    ColorProfileObject c;
    c.parent = &owner;
    // The raw bytes have to be in place before the call, because ProcessColorProfile takes its
    // input from RawData.
    c.RawData = sampleProfile().bytes();
    c.ProcessColorProfile();
    EXPECT_EQ(c.PreferredCMMType, "lcms");
    EXPECT_DOUBLE_EQ(c.ProfileVersion, 4.3);
    EXPECT_EQ(c.ProfileDevice, "Display Device profile");
    EXPECT_EQ(c.ColorSpace, "RGB ");
    EXPECT_EQ(c.PCS, "XYZ ");
    EXPECT_EQ(c.CreatedDate, (Date{1998, 2, 9, 6, 49, 0}));
    EXPECT_EQ(c.PrimaryPlatform, "Microsoft Corporation");
    EXPECT_EQ(c.StringValue("desc"), "sRGB IEC61966-2.1");
    EXPECT_EQ(c.StringValue("cprt"), "Sample");
    // Profile tags are found without regard to case too, although ICC signatures are written in a
    // fixed case.
    EXPECT_EQ(c.StringValue("TECH"), "Cathode Ray Tube Television");
    // A tag type without a decoder gives its element bytes unchanged, type signature and reserved
    // zeros included.
    EXPECT_EQ(c.StringValue("wtpt"), "XYZ " + std::string(4, '\0') + std::string(12, '\x01'));
    // The header's manufacturer code and the description tag share the key "dmnd", so its text is
    // a list with the header's code first.
    EXPECT_EQ(c.StringValue("dmnd"), "[MANU, Maker]");
    EXPECT_EQ(c.TagName("dmnd"), "deviceMfgDesc");
    EXPECT_EQ(c.TagName("rXYZ"), "redmatrixColumn");
    EXPECT_EQ(c.TagName("view"), "ViewingConditions");
    for (const char* line :
         {"ICC Color Profile\n", "    Created Date: 1998-02-09 06:49:00\n",
          "    Profile Version: 4.3\n", "    profileDescription = sRGB IEC61966-2.1\n",
          "    technology = Cathode Ray Tube Television\n", "    Max Parts: 0\n"}) {
        EXPECT_NE(owner.StringResult.find(line), std::string::npos) << line;
    }
    // Processing does not clear the earlier tags. A second call appends each value again, so use a
    // new object to read another profile.
    c.ProcessColorProfile();
    EXPECT_EQ(c.ValueCount("desc"), 2);
}

TEST(ColorProfile, EveryCountOffsetAndSizeIsChecked) {
    // Elements whose own counts point past their data give what lies inside, never more.
    ColorProfileObject c;
    // The tag has to exist, because StringValue gives an empty text for an absent key even with a
    // value passed in. Most cases expect an empty text and would then pass without reaching the
    // decoder. The stored "x" itself is not used.
    c.AddData("cprt", 2, std::string("x"));
    struct Case {
        std::string element;
        std::string text;
    };
    ByteBuilder farMluc;
    // One record whose text should start at offset 0xFFFFFFF0, far outside the element. Read as a
    // signed number the offset would be -16, so a check against the upper end alone would let it
    // through.
    farMluc.text("mluc").u32(0).u32(1).u32(12).text("enUS").u32(4).u32(0xFFFFFFF0u);
    // The cases cover a count of zero, a count of 0x7FFFFFFF with three bytes behind it, and
    // elements that stop right after the signature. The three-byte mluc text holds one whole
    // UTF-16 unit, so "A" is kept and the odd byte dropped.
    const Case cases[] = {
        {"desc" + std::string(4, '\0') + std::string("\x00\x00\x00\x00", 4), ""},
        {"desc" + std::string(4, '\0') + std::string("\x7F\xFF\xFF\xFF", 4) + "abc", ""},
        {"desc", ""},
        {farMluc.bytes, ""},
        {mlucElement(std::string("\0A\0", 3)), "A"},
        {"mluc" + std::string(10, '\0'), ""},
        {"text", ""},
        {textElement("text", std::string(1, '\0')), ""},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.StringValue("cprt", TagValue(k.element)), k.text)
            << TiffDataCoreClass::AsHex(k.element);
    }

    // A profile of 128 bytes is not decoded; a tag ending one byte past the data is taken,
    // two bytes past ends the walk.
    Profile p = sampleProfile();
    ColorProfileObject small;
    // Exactly the header's 128 bytes remain, without even the tag count. Not one header field may
    // be filled in this case.
    small.RawData = p.bytes().substr(0, 128);
    small.ProcessColorProfile();
    EXPECT_EQ(small.Count(), 0);
    EXPECT_EQ(small.PreferredCMMType, "");

    p.tags = {{"cprt", textElement("text", "ab")}};
    // The element of "cprt" is the last data in the profile, so each byte removed from the end
    // shortens this tag and nothing else.
    std::string raw = p.bytes();
    raw.pop_back();
    ColorProfileObject edge;
    edge.RawData = raw;
    edge.ProcessColorProfile();
    // The one missing byte is read as zero, so "ab" comes back as "a" and a NUL. The value keeps
    // its declared length.
    EXPECT_EQ(text(edge.Value("cprt", 1)), textElement("text", std::string("a\0", 2)));
    raw.pop_back();
    ColorProfileObject cut;
    cut.RawData = raw;
    cut.ProcessColorProfile();
    EXPECT_FALSE(cut.hasKey("cprt"));
    // The header was decoded before the tag walk stopped, so its device model is still there.
    EXPECT_TRUE(cut.hasKey("dmdd"));

    // An empty tag starting on the extra byte is taken as empty.
    p.tags = {{"cprt", ""}};
    raw = p.bytes();
    // The tag table follows the 128-byte header and the 4-byte count. In the first entry the
    // offset fills bytes 4 to 7, so index 139 is its low byte. Header, count and one entry take
    // 144 bytes, so the new offset of 145 still fits in that byte.
    raw[128 + 4 + 7] = static_cast<char>(raw.size() + 1); // the offset's low byte
    ColorProfileObject empty;
    empty.RawData = raw;
    empty.ProcessColorProfile();
    EXPECT_EQ(text(empty.Value("cprt", 1)), "");
}

} // namespace

namespace {

TEST(TagStore, FailuresNameAMissingKeyOrAPositionOutOfRange) {
    TIFFDataObject t;
    t.AddData("0100", 4, TagValues{std::int64_t(1), std::int64_t(2)});
    EXPECT_THROW(t.Remove("0999", 1), metadata::KeyNotFound);
    EXPECT_THROW(t.Remove("0100", 3), std::out_of_range);
    // The calls that throw must leave the tag as it was, which the count of 2 below confirms.
    EXPECT_THROW(t.setValue("0100", 5, std::int64_t(9)), std::out_of_range);
    // Key() counts from 0, unlike value positions, so Count() itself is already out of range.
    EXPECT_THROW(t.Key(t.Count()), std::out_of_range);
    EXPECT_THROW(t.Key(-1), std::out_of_range);
    EXPECT_EQ(t.ValueCount("0100"), 2);
    EXPECT_EQ(t.Key(0), "0100");

    // A stored nil rational reads back as nil; an absent one as a new 0/0.
    EXPECT_TRUE(t.XResolution());
    t.setXResolution(nullptr);
    // Null is kept as a value here, so the tag is present although its getter gives null. hasKey
    // and the getter therefore answer different questions.
    EXPECT_TRUE(t.hasKey("011A"));
    EXPECT_FALSE(t.XResolution());
    EXIFDataObject e;
    e.setExposureTime(nullptr);
    EXPECT_FALSE(e.ExposureTime());
    EXPECT_EQ(EXIFDataObject().FNumber()->denominator, 0);
}

TEST(TagStore, KeysStayInOrderIgnoringCaseThroughInsertsAndRemovals) {
    // Enough keys for several storage blocks, added out of order and in mixed case.
    TIFFDataObject t;
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        // 17 and 40 share no factor, so n takes each value from 0 to 39 once, in scattered order:
        // 0, 17, 34, 11 and so on.
        const int n = (i * 17) % 40;
        char key[5];
        // The keys run from 00A0 to 0115 in steps of 3, in lower case for odd n and upper case for
        // even n. Four digits and the terminator fill the five-byte buffer.
        std::snprintf(key, sizeof key, n % 2 ? "%04x" : "%04X", 0xA0 + n * 3);
        t.AddData(key, 3, std::int64_t(n));
        expected.push_back(key);
    }
    // Both spellings name one key, which keeps the spelling it was first stored with; that is why
    // only "00aB" is expected. 0xAB is 11 above 0xA0, not a multiple of 3, so the loop has not
    // used it.
    t.AddData("00aB", 3, std::int64_t(1));
    t.AddData("00Ab", 3, std::int64_t(2));
    expected.push_back("00aB");
    // Keys beyond seven characters, and ones that differ from others only in length.
    for (const char* key : {"ABCDEFGh1", "abcdefgH0", "ABCDEFG", "ABCDEF", "ABCDEFG\x01"}) {
        t.AddData(key, 3, std::int64_t(0));
        expected.push_back(key);
    }
    // Removes every third of the first 40 keys, 14 in all. Each of them has one value, so removing
    // position 1 removes the key.
    for (int i = 0; i < 40; i += 3) {
        t.Remove(expected[static_cast<std::size_t>(i)], 1);
    }
    // Freed places are taken again.
    t.setValue("0001", 1, std::int64_t(7));
    t.setValue("FFFF", 1, std::int64_t(8));
    std::vector<std::string> kept = {"0001", "FFFF"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Repeats the removal rule above: the six keys from index 40 on were not touched. 46 keys
        // less 14 plus the two new ones make 34.
        if (i % 3 != 0 || i >= 40) {
            kept.push_back(expected[i]);
        }
    }
    // KeyLess is the store's own order. No two of the kept keys are equal under it, so the sorted
    // list has just one possible order.
    std::sort(kept.begin(), kept.end(), metadata::KeyLess());
    ASSERT_EQ(t.Count(), static_cast<std::int32_t>(kept.size()));
    for (std::int32_t i = 0; i < t.Count(); ++i) {
        EXPECT_EQ(t.Key(i), kept[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(t.ValueCount("00AB"), 2);
    EXPECT_EQ(text(t.Value("00ab", 2)), "2");
    EXPECT_FALSE(t.hasKey(expected[0]));

    // A recorded type stays with the key through removal, an untyped store and a new type.
    t.AddData("4746", 3, std::int64_t(1));
    t.Remove("4746", 1);
    t.setValue("4746", 1, std::int64_t(2));
    EXPECT_EQ(t.TagType("4746"), 3);
    t.AddData("4746", 4, std::int64_t(3));
    // The tag holds two values by now, so it takes two removals to make it go. The type 4 given
    // last applies to the whole key, not just to the value added with it.
    t.Remove("4746", 1);
    t.Remove("4746", 1);
    EXPECT_FALSE(t.hasKey("4746"));
    EXPECT_EQ(t.TagType("4746"), 4);
    // This call empties the tags but keeps the recorded types, so the type 3 stored for 00AB still
    // answers.
    t.Constructor();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.TagType("00AB"), 3);

    // A value list handed out stays valid while other tags come and go.
    IPTCDataObject iptc;
    TagValues first;
    first.emplace_back(std::string("one"));
    iptc.setKeywords(first);
    // The pointer is taken before 30 inserts and a removal. Appending through it afterwards has to
    // reach the stored tag, so the store may not move a value list while its tag exists.
    TagValues* keywords = iptc.Keywords();
    for (int i = 0; i < 30; ++i) {
        iptc.setValue(std::to_string(100 + i), 1, std::string("v"));
    }
    iptc.Remove("100", 1);
    keywords->emplace_back(std::string("two"));
    EXPECT_EQ(iptc.ValueCount("25"), 2);
    EXPECT_EQ(text(iptc.Value("25", 2)), "two");
}

TEST(ColorProfile, SharedDataCountsOnceAndTablesAreBoundedByTheData) {
    // sRGB's three curves share one element; together with the other tags they copy more than
    // twice the profile, yet each is kept.
    Profile srgb = sampleProfile();
    // Equal elements are written once and their tag entries point to the same offset.
    srgb.shareEqual = true;
    ByteBuilder curve;
    curve.text("curv").u32(0).u32(1024);
    for (std::uint32_t i = 0; i < 1024; ++i) {
        // The largest entry is 1023 * 64 = 65,472, which still fits in 16 bits.
        curve.u16(i * 64);
    }
    for (const char* trc : {"rTRC", "gTRC", "bTRC"}) {
        srgb.tags.emplace_back(trc, curve.bytes);
    }
    ColorProfileObject shared;
    shared.RawData = srgb.bytes();
    // Makes sure the sharing took place. The curve has 8 + 4 + 2048 = 2060 bytes and three copies
    // make 6180, so the profile has to be smaller than 3090 bytes. Without sharing the test would
    // not exercise the case it is meant for.
    ASSERT_LT(shared.RawData.size() * 2, 3 * curve.size());
    shared.ProcessColorProfile();
    for (const char* trc : {"rTRC", "gTRC", "bTRC"}) {
        ASSERT_TRUE(shared.hasKey(trc)) << trc;
        EXPECT_EQ(text(shared.Value(trc, 1)), curve.bytes) << trc;
    }

    // More than 1,024 entries are all read; a count far past the table reads what fits.
    Profile many = sampleProfile();
    many.tags.clear();
    for (int i = 0; i < 1100; ++i) {
        // All the entries have the same signature, so they collect as 1,100 values of one tag. The
        // different numbers show that the order of the table is kept: position 1100 holds "1099".
        many.tags.emplace_back("wtpt", textElement("XYZ ", std::to_string(i)));
    }
    ColorProfileObject manyTags;
    manyTags.RawData = many.bytes();
    manyTags.ProcessColorProfile();
    EXPECT_EQ(manyTags.ValueCount("wtpt"), 1100);
    EXPECT_EQ(text(manyTags.Value("wtpt", 1100)), textElement("XYZ ", "1099"));

    std::string overCounted = sampleProfile().bytes();
    // Overwrites the tag count that follows the 128-byte header with 2,147,483,647, the largest
    // signed 32-bit number. The bytes behind it stay, so the real tags have to come out as usual
    // and the walk has to end with the data.
    overCounted.replace(128, 4, "\x7F\xFF\xFF\xFF");
    ColorProfileObject bounded;
    bounded.RawData = overCounted;
    bounded.ProcessColorProfile();
    EXPECT_EQ(bounded.StringValue("cprt"), "Sample");
    EXPECT_TRUE(bounded.hasKey("wtpt"));
}

} // namespace
