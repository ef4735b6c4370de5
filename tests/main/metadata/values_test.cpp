// The value objects and value texts: EXIF value words, accessors and dates, rational texts, list
// forms of StringValue, the summary's aspect ratio and megapixels, the Adobe segment values, the
// XMP mapping's edge cases, and the Photoshop 4 preview's colour exchange.

#include "main/metadata/hooks.h"
#include "main/metadata/imagemetadata.h"
#include "main/metadata/picture/thumbnailpicture.h"
#include "platform/pictures/codecs.h"
#include "tests/main/metadata/bytebuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace skyloom;

namespace {

// Each call makes a fresh shared object, so a test may change one through its pointer without
// touching the values of other cases.
RationalPtr rational(double n, double d) {
    return std::make_shared<Rational>(n, d, false);
}

TEST(Values, PairsReadAsHexInTheStreamsByteOrder) {
    for (const bool little : {false, true}) {
        metadata::Stream s(metadata::Source::fromBytes(std::string("\x4D\x4D\x00\x2A", 4)));
        s.littleEndian = little;
        // A read of zero bytes gives empty text and leaves the position at 0, so the reads below
        // still start with the first pair.
        EXPECT_EQ(s.readAsHex(0), "");
        EXPECT_EQ(s.position(), 0u);
        EXPECT_EQ(s.readAsHex(2), "4D4D");
        // Only this pair tells the byte orders apart: 4D 4D reads the same both ways, while 00 2A
        // becomes 2A00 when the low byte comes first.
        EXPECT_EQ(s.readAsHex(2), little ? "2A00" : "002A");
        // Past the end a read gives zeros and never fails.
        EXPECT_EQ(s.readAsHex(2), "0000");
        EXPECT_EQ(s.u32(), 0u);
        // Unlike the numeric reads, which fill up with zeros, a read of bytes past the end comes
        // back empty rather than 100 zeros long.
        EXPECT_EQ(s.bytes(100), "");
    }
}

TEST(Values, FileBytesReadInScatteredRunsAreTheFilesBytes) {
    // The process number in the name keeps test processes running at the same time from
    // overwriting each other's file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("skyloom-runs-" + std::to_string(::getpid()) + ".bin");
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The low byte of i * 131 repeats every 256 bytes, so the block number is mixed in to make
        // data from a neighbouring block show as wrong. Offset 1 holds 131, while offset 257 holds
        // 131 ^ 1 = 130.
        bytes[i] = static_cast<char>((i * 131) ^ (i >> 8));
    }
    {
        // The stream lives in its own block so that it is closed, and its bytes written out,
        // before the source opens the file.
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const auto source = metadata::Source::fromRegularFile(path.string());
    // The name goes before the first view is taken, so the views must work from what the source
    // already holds and cannot reopen the path. Removing it ahead of the assertion also leaves no
    // file behind when opening fails.
    std::filesystem::remove(path);
    ASSERT_TRUE(source);
    // Runs far apart, one just behind another, one that joins two, one reaching the end.
    const std::pair<std::uint64_t, std::uint64_t> reads[] = {
        {100000, 10},   {0, 2},      {30, 20000},  {150000, 3}, {20100, 100},
        {99990, 60000}, {1, 180000}, {199990, 50}, {200000, 1},
    };
    // All reads go to one source in this order, so later runs meet whatever the earlier ones left
    // loaded; reordering the list changes what is exercised.
    for (const auto& [start, n] : reads) {
        const std::string_view view = source->view(start, n);
        // A run is cut at the end of the file: 50 bytes from 199990 give 10, and a start of 200000
        // gives none. The first test keeps the subtraction from wrapping below zero.
        const std::size_t expected =
            start >= bytes.size() ? 0 : std::min<std::size_t>(n, bytes.size() - start);
        ASSERT_EQ(view.size(), expected) << start;
        // Comparing inside EXPECT_TRUE keeps a failure from printing up to 180000 bytes. The start
        // is capped at the size because substr throws for a position beyond it.
        EXPECT_TRUE(view == std::string_view(bytes).substr(
                                std::min<std::size_t>(start, bytes.size()), expected))
            << start;
    }
}

TEST(Values, ExifValueTexts) {
    struct Case {
        const char* key;
        TagValue value;
        std::string text;
        bool little = false;
    };
    // Values with zero bytes inside carry an explicit length, or the string would end at the first
    // zero. A number without a known meaning shows the hex of its decimal digits: 50 is the
    // characters 5 and 0, hence Unknown 3530. A UNICODE comment has an 8-byte prefix, then
    // two-byte units in the object's byte order, and its text stops at the first zero unit, so the
    // x after it is dropped.
    const Case cases[] = {
        {"829A", rational(1, 60), ".01667 (1/60)"},
        {"9000", std::string("0220"), "2.2"},
        {"9000", std::string("0221"), "2.21"},
        {"A000", std::string("0100"), "1."},
        {"A001", std::int64_t(1), "sRGB"},
        {"A001", std::int64_t(65535), "Uncalibrated"},
        {"A001", std::int64_t(2), "Other (2)"},
        {"9101", std::string("\x01\x02\x03\x00", 4), "YCbCr"},
        {"9286", std::string("ASCII\0\0\0hello", 13), "hello"},
        {"9286", std::string("UNICODE\0h\0i\0", 12), "hi", true},
        {"9286", std::string("UNICODE\0\0h\0i", 12), "hi", false},
        {"9286", std::string("UNICODE\0h\0i\0\0\0x\0", 16), "hi", true},
        {"9286", std::string("UNICODE\0\0\0\0\0", 12), "", true},
        {"9286", std::string("ABC"), "414243"},
        {"9206", rational(35, 10), "3.5 meters"},
        {"920A", rational(50, 1), "50 mm"},
        {"920A", std::int64_t(50), "Unknown 3530"},
        {"9209", std::int64_t(25), "Flash Fired, Auto Mode"},
        {"9209", std::int64_t(89), "Flash Fired, Auto Mode, Red-eye reduction supported"},
        {"9209", std::int64_t(32), "No flash function"},
        {"9209", std::int64_t(0), "Unknown 30"},
        {"A300", std::string("\x03"), "DSC"},
        {"A300", std::string("\x02"), "Unknown 02"},
        {"A210", std::int64_t(3), "cm"},
        {"A210", std::int64_t(2), "Inch"},
        {"8822", std::int64_t(9), "reserved"},
        {"9207", std::int64_t(7), "Unknown 37"},
        {"9208", std::int64_t(15), "White fluorescent (WW 3200 \xE2\x80\x93 3700K)"},
        {"829D", rational(28, 10), "2.8"},
        {"8827", std::int64_t(100), "100"},
        {"927C", std::string(), "Unknown "},
        {"a001", std::int64_t(1), "sRGB"},
    };
    for (const Case& c : cases) {
        // A new object for each case is needed because AddData appends to a key that is already
        // there, which would turn repeated tags such as 9286 into lists.
        EXIFDataObject exif;
        exif.littleEndian = c.little;
        // The type comes from the object's own lookup by key, so the table need not state it. The
        // last case also shows that a lower-case key works for storing and reading alike.
        exif.AddData(c.key, exif.TagType(c.key), c.value);
        EXPECT_EQ(exif.StringValue(c.key), c.text) << c.key;
    }
    EXIFDataObject exif;
    EXPECT_EQ(exif.TagName("9101"), "Components Confirguration");
    EXPECT_EQ(exif.TagType("a002"), 4);
    EXPECT_EQ(exif.TagName("FFFF"), "unknown TagID: \"FFFF\"");
    // Before any value is stored TagType answers 4 for this tag; once a value is added with type
    // 3, the stored type takes precedence.
    exif.AddData("A002", 3, std::int64_t(5));
    EXPECT_EQ(exif.TagType("A002"), 3);
}

TEST(Values, ExifAccessorsReadAndWriteTheFirstValue) {
    EXIFDataObject exif;
    EXPECT_EQ(exif.UserComment(), "");
    EXPECT_EQ(exif.ColorSpace(), 0);
    // A missing rational still yields an object, with NaN as its value, so it can be dereferenced
    // without a null check. The missing date below is an empty optional instead.
    EXPECT_TRUE(std::isnan(exif.ExposureTime()->Value()));
    EXPECT_FALSE(exif.DateTimeOriginal());

    // Setting 0 on a missing tag stores it, while setting 0 again on the present tag removes the
    // key, so the same call has opposite effects on hasKey.
    exif.setColorSpace(0);
    EXPECT_TRUE(exif.hasKey("A001"));
    exif.setColorSpace(0);
    EXPECT_FALSE(exif.hasKey("A001"));

    exif.AddData("9214", 3, TagValues{std::int64_t(10), std::int64_t(20)});
    EXPECT_EQ(exif.SubjectArea(), 10);
    // The setter drops the old first value, and the new one does not take its place: 10 goes, 20
    // moves to the front and the count stays 2.
    exif.setSubjectArea(5);
    EXPECT_EQ(exif.SubjectArea(), 20);
    EXPECT_EQ(exif.ValueCount("9214"), 2);

    const RationalPtr time = rational(1, 60);
    exif.setExposureTime(time);
    // The object keeps the pointer it was given rather than a copy, so a change made through the
    // caller's pointer shows in the next read, here as 1/125.
    time->denominator = 125;
    EXPECT_DOUBLE_EQ(exif.ExposureTime()->Value(), 1.0 / 125);
    // A number where a rational belongs reads as n/1, never failing.
    exif.setValue("829D", 1, std::int64_t(4));
    EXPECT_DOUBLE_EQ(exif.FNumber()->Value(), 4);

    exif.setDateTimeOriginal(Date{2009, 5, 12, 14, 30, 5});
    EXPECT_EQ(metadata::toText(exif.Value("9003", 1)), "2009:05:12 14:30:05");
    // A text of only the date part is accepted, and the hour, minute and second become 0.
    exif.setValue("9003", 1, std::string("2009:05:12"));
    EXPECT_EQ(exif.DateTimeOriginal(), (Date{2009, 5, 12, 0, 0, 0}));
    // Blank fields between the colons give a date that is present but all zeros and not valid.
    // That differs from a missing tag, which gives no date at all; setting an empty optional
    // removes the tag.
    exif.setValue("9003", 1, std::string("    :  :     :  :  "));
    EXPECT_EQ(exif.DateTimeOriginal(), Date{});
    EXPECT_FALSE(exif.DateTimeOriginal()->valid());
    exif.setDateTimeOriginal(std::nullopt);
    EXPECT_FALSE(exif.hasKey("9003"));
}

TEST(Values, RationalAndListTexts) {
    struct Case {
        double n;
        double d;
        std::string text;
    };
    // The text has at most two decimals, drops the zero before the point and omits the point for
    // whole numbers. Zero itself and a zero denominator both give empty text.
    for (const Case& c : {Case{0, 1, ""}, Case{1, 2, ".5"}, Case{72, 1, "72"}, Case{-5, 2, "-2.5"},
                          Case{1, 3, ".33"}, Case{1, 0, ""}, Case{0, 0, ""}}) {
        EXPECT_EQ(Rational(c.n, c.d, false).StringValue(), c.text) << c.n << "/" << c.d;
    }
    // A value too large is held at the largest 32-bit integer, since converting an out-of-range
    // double to int is undefined in C++. A zero denominator converts to 0.
    EXPECT_EQ(Rational(1e300, 1, false).Operator_Convert(), 2147483647);
    EXPECT_EQ(Rational(1, 0, false).Operator_Convert(), 0);

    TIFFDataObject tiff;
    tiff.AddData("0129", 3, TagValues{std::int64_t(1), std::int64_t(2)});
    EXPECT_EQ(tiff.StringValue("0129"), "[1, 2]");
    TagValues six(6, std::int64_t(9));
    tiff.AddData("0140", 3, six);
    EXPECT_EQ(tiff.StringValue("0140"), "[9, 9, 9, 9, 9, 9]");
    // This appends a seventh value. Six are still listed in full; from the seventh on the list is
    // cut after six and ends in three dots.
    tiff.AddData("0140", 3, std::int64_t(9));
    EXPECT_EQ(tiff.StringValue("0140"), "[9, 9, 9, 9, 9, 9...]");
    // An empty list still creates the key and reads as a pair of brackets, while the key 0151,
    // which was not added, reads as empty text.
    tiff.AddData("0150", 3, TagValues{});
    EXPECT_EQ(tiff.StringValue("0150"), "[]");
    EXPECT_EQ(tiff.StringValue("0151"), "");
    // The 12 bytes are five letters and a closing zero, each two bytes with the low byte first.
    // They decode without the test setting a byte order, and the closing zero is dropped.
    tiff.AddData("9C9B", 1, std::string("T\0i\0t\0l\0e\0\0\0", 12));
    EXPECT_EQ(tiff.StringValue("9C9B"), "Title");
    tiff.AddData("0106", 3, std::int64_t(2));
    EXPECT_EQ(tiff.StringValue("0106"), "RGB");
    tiff.AddData("0128", 3, std::int64_t(7));
    EXPECT_EQ(tiff.StringValue("0128"), "Unknown 37");
}

// Sets the C library's numeric conventions for a scope, as Qt does from the environment.
class CLocaleScope {
public:
    // The name is copied into a string at once because the pointer from setlocale may be
    // overwritten by the next call, which follows in the body.
    explicit CLocaleScope(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
        // setlocale returns null and leaves the locale as it was when the name is not installed;
        // callers must ask active() before relying on the change.
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~CLocaleScope() { std::setlocale(LC_ALL, saved_.c_str()); }
    // A copy would restore the saved locale a second time when destroyed, perhaps in the middle of
    // another scope.
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;
    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

TEST(Values, FixedTextsRoundTheBinaryValueWithTiesToEven) {
    // Ties, values just off a tie, the smallest and largest of the fast range and beyond it.
    const std::pair<double, int> cases[] = {
        {0.125, 2},    {0.375, 2},
        {2.5, 0},      {3.5, 0},
        {1.005, 2},    {-0.0, 2},
        {-0.001, 2},   {1e-300, 3},
        {1.0 / 60, 5}, {999999999.5, 0},
        {1e9, 2},      {123.456, 9},
        {0.1, 10},     {4503599627370497.0, 1},
        {-7.25, 1},    {0.0, 0},
        {5e-324, 9},   {0.999999999999, 9},
    };
    for (const auto& [value, digits] : cases) {
        char expected[400];
        // to_chars serves as the reference because it rounds the exact binary value and ignores
        // the C locale. It writes no closing zero, so the text is built from the buffer up to
        // end.ptr.
        const auto end = std::to_chars(expected, expected + sizeof expected, value,
                                       std::chars_format::fixed, digits);
        EXPECT_EQ(metadata::formatFixed(value, digits), std::string(expected, end.ptr))
            << value << " " << digits;
    }
    EXPECT_EQ(metadata::formatPattern(0.125, 2, "."), ".12");
    // A value that rounds to zero loses its sign as well as its digits, and only the separator
    // remains.
    EXPECT_EQ(metadata::formatPattern(-0.004, 2, "."), ".");
    EXPECT_EQ(Rational(-1, 8, true).StringValue(), "-.12");
}

TEST(Values, NumbersDoNotFollowTheCLocale) {
    CLocaleScope comma("de_DE.UTF-8");
    // Without an installed comma locale the checks below would pass without showing anything, so
    // the test is skipped. The separator is checked too, as the name alone does not prove it is a
    // comma.
    if (!comma.active() || std::localeconv()->decimal_point[0] != ',') {
        GTEST_SKIP() << "no comma-decimal locale";
    }
    EXPECT_EQ(Rational(72, 1, false).StringValue(), "72");
    EXPECT_EQ(Rational(-5, 2, false).StringValue(), "-2.5");
    EXPECT_EQ(metadata::toText(TagValue(2.5)), "2.5");
    // Leading spaces are skipped and reading stops at the first character that does not fit. The
    // comma on the next line ends the number in the same way, giving 3 even though this locale
    // writes decimals with one.
    EXPECT_DOUBLE_EQ(metadata::toDouble(TagValue(std::string(" 3.25x"))), 3.25);
    EXPECT_DOUBLE_EQ(metadata::toDouble(TagValue(std::string("3,25"))), 3);
    EXPECT_EQ(dateFromExifText("2005:08:13 09:47:23"), (Date{2005, 8, 13, 9, 47, 23}));
    EXPECT_EQ(Date({2005, 8, 13, 9, 47, 3}).isoText(), "2005-08-13 09:47:03");

    EXIFDataObject exif;
    exif.AddData("829A", 5, rational(1, 60));
    exif.AddData("9000", 7, std::string("0220"));
    exif.AddData("A404", 5, rational(3, 2));
    EXPECT_EQ(exif.StringValue("829A"), ".01667 (1/60)");
    EXPECT_EQ(exif.StringValue("9000"), "2.2");
    EXPECT_EQ(exif.StringValue("A404"), "1.5");

    ImageMetaData owner;
    ColorProfileObject icc;
    icc.parent = &owner;
    ByteBuilder header;
    // The first field states the length of the whole block: 4 + 4 + 1 + 1 + 2 + 117 = 129 bytes.
    // The minor version sits in the high half of its byte, so 2 and 0x10 read as 2.1.
    header.u32(129).text("lcms").u8(2).u8(0x10).u16(0).text(std::string(117, '\0'));
    icc.RawData = header.bytes;
    icc.ProcessColorProfile();
    EXPECT_NE(owner.StringResult.find("    Profile Version: 2.1\n"), std::string::npos);
}

TEST(Values, NumberPatternsWriteTheUsersDecimalSeparatorAndNothingElseChanges) {
    EXPECT_EQ(metadata::formatPattern(2.5, 2, ","), "2,5");
    // The separator is a text, not one character: this one takes two bytes in UTF-8. The literal
    // is split because the hex escape would otherwise swallow the digits 25 that follow.
    EXPECT_EQ(metadata::formatPattern(-0.25, 2, "\xD9\xAB"), "-\xD9\xAB"
                                                             "25");

    // The separator is a setting shared by the whole process. The destructor puts the point back
    // on every way out of the test, or later tests that expect a point would fail.
    struct Separator {
        explicit Separator(const char* s) { metadata::setDecimalSeparator(s); }
        ~Separator() { metadata::setDecimalSeparator("."); }
    } comma(",");
    EXIFDataObject exif;
    exif.AddData("829A", 5, rational(1, 60));
    exif.AddData("9000", 7, std::string("0221"));
    exif.AddData("A000", 7, std::string("0100"));
    exif.AddData("920A", 5, rational(45, 2));
    exif.AddData("A002", 4, std::int64_t(72));
    InteroperabilityDataObject interop;
    interop.setInteroperabilityVersion("0100");
    TIFFDataObject tiff;
    tiff.AddData("011A", 5, rational(72, 1));
    tiff.AddData("0102", 3, TagValues{std::int64_t(8), std::int64_t(8)});
    // The report's profile line, for profiles of versions 2.1 and 4.0.
    auto profileVersion = [](std::uint32_t major, std::uint32_t minor) {
        // The profile writes its report into its parent, so the owner must outlive the call. A
        // fresh one each time keeps the search below from finding the line of an earlier profile.
        ImageMetaData owner;
        ColorProfileObject icc;
        icc.parent = &owner;
        ByteBuilder header;
        header.u32(129).text("lcms").u8(major).u8(minor).u16(0).text(std::string(117, '\0'));
        icc.RawData = header.bytes;
        icc.ProcessColorProfile();
        const std::string line = "    Profile Version: ";
        const std::size_t at = owner.StringResult.find(line);
        return at == std::string::npos
                   ? std::string("(no line)")
                   : owner.StringResult.substr(at + line.size(), owner.StringResult.find('\n', at) -
                                                                     at - line.size());
    };
    // These texts are made while the comma is in force. Whole numbers gain no separator, the comma
    // between list items stays as it is, and toText keeps the point whatever the setting.
    const std::pair<std::string, std::string> cases[] = {
        {profileVersion(2, 0x10), "2,1"},
        {profileVersion(4, 0x00), "4,0"},
        {Rational(5, 2, false).StringValue(), "2,5"},
        {Rational(4, 2, false).StringValue(), "2"},
        {Rational(-1, 4, true).StringValue(), "-,25"},
        {Rational(0, 5, false).StringValue(), ""},
        {tiff.StringValue("011A"), "72"},
        {tiff.StringValue("0102"), "[8, 8]"},
        {exif.StringValue("829A"), ",01667 (1/60)"},
        {exif.StringValue("9000"), "2,21"},
        {exif.StringValue("A000"), "1,"},
        {exif.StringValue("920A"), "22,5 mm"},
        {exif.StringValue("A002"), "72"},
        {interop.StringValue("0002"), "1,00"},
        {metadata::toText(TagValue(2.5)), "2.5"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(text, expected);
    }
}

TEST(Values, SummaryAspectRatioAndMegapixels) {
    struct Case {
        int w;
        int h;
        const char* ratio;
    };
    // The answer is not the reduced fraction: 100 by 50 gives 14:7, while 10 by 5, with the same
    // proportions, gives 1:1. A zero width or height must still yield a text and not a division by
    // zero.
    for (const Case& c :
         {Case{1600, 1200, "4:3"}, Case{1920, 1080, "16:9"}, Case{1920, 1200, "3:2"},
          Case{1200, 1600, "3:4"}, Case{1000, 1000, "1:1"}, Case{100, 50, "14:7"},
          Case{10, 5, "1:1"}, Case{0, 100, "1:7"}, Case{1000, 599, "18:11"}, Case{0, 0, "1:1"}}) {
        ImageSummaryObject s;
        s.Width = c.w;
        s.Height = c.h;
        EXPECT_EQ(s.AspectRatio(), c.ratio) << c.w << "x" << c.h;
    }
    ImageSummaryObject s;
    EXPECT_EQ(s.Megapixel(), 0);
    EXPECT_FALSE(s.isGreyScale());
    // The product is 2,500,000,000, more than a signed 32-bit integer can hold, so it must be
    // computed in a wider type to give 2500.
    s.Width = s.Height = 50000;
    EXPECT_EQ(s.Megapixel(), 2500);
    s.ColorSpace = "grayscale";
    EXPECT_TRUE(s.isGreyScale());
    // The grey state is read from the ColorSpace text, and setting it to false leaves that text
    // untouched.
    s.setIsGreyScale(false);
    EXPECT_EQ(s.ColorSpace, "grayscale");
}

TEST(Values, AdobeSegmentAndJfifUnits) {
    DCTProfileObject dct;
    dct.fromRawData("");
    EXPECT_EQ(dct.asRawData(), "");
    // After the five letters come three 16-bit numbers, high byte first, and one byte: 00 65 is
    // 101, 80 00 is -32768 because the field is signed, then flags 0 and code 2. The tail stands
    // for extra bytes after the known fields.
    const std::string body = std::string("Adobe\x00\x65\x80\x00\x00\x00\x02", 12) + "tail";
    dct.fromRawData(body);
    EXPECT_EQ(dct.Version, 101);
    EXPECT_EQ(dct.EncoderUsed, -32768);
    EXPECT_EQ(dct.Flags, 0);
    EXPECT_EQ(dct.ColorTransformationCode, 2);
    EXPECT_EQ(dct.Kind, "Adobe");
    dct.Version = 7;
    // The raw data is what was read in, tail included; it is not rebuilt from the fields, so the
    // changed Version does not appear in it.
    EXPECT_EQ(dct.asRawData(), body);
    DCTProfileObject shortBody;
    // A body too short to hold the fields is accepted and leaves the version at 0.
    shortBody.fromRawData("Ado");
    EXPECT_EQ(shortBody.Version, 0);

    JFIFDataObject jfif;
    EXPECT_EQ(jfif.unitsText(), "no units");
    jfif.units = 3;
    EXPECT_EQ(jfif.unitsText(), "");
}

// A TIFF whose tag 02BC holds the packet.
std::string tiffWithPacket(const std::string& packet) {
    // The packet starts at 26: 8 bytes of header, 2 for the entry count, 12 for the one entry and
    // 4 for the zero offset that ends the directories. Adding an entry would move it by 12. The
    // packet must exceed 4 bytes, since TIFF keeps shorter values inside the entry.
    ByteBuilder t;
    t.text("MM").u16(42).u32(8).u16(1).entry(0x02BC, 7, static_cast<std::uint32_t>(packet.size()),
                                             26);
    t.u32(0).text(packet);
    return t.bytes;
}

std::string packet(const std::string& descriptions, const std::string& meta = "x:xmpmeta") {
    // The meta name is used for both the opening and closing tag so they match, and it needs the x
    // prefix that is bound here. The descriptions go in as they are, so each caller escapes its
    // own text.
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n<" + meta +
           " xmlns:x=\"adobe:ns:meta/\">\n<rdf:RDF xmlns:rdf=\"r\">" + descriptions +
           "</rdf:RDF></" + meta + ">\n<?xpacket end=\"w\"?>";
}

TEST(Values, XmpMapping) {
    struct Case {
        const char* what;
        std::string packet;
        std::string title;      // TIFF 010D, "-" for none
        std::string keywords;   // IPTC 25, joined by ","
        std::string reportLine; // a line the report must hold
    };
    // When an element occurs twice the later one sets the tag, yet the report still holds a line
    // for the earlier one. In the case that is not RDF, both names are seven characters long, so
    // the closing tag's position, found in an unchanged packet, still fits after the first
    // replacement.
    const Case cases[] = {
        {"bag, alternative and sequence",
         packet("<rdf:Description><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">T1</rdf:li>"
                "<rdf:li xml:lang=\"de\">T2</rdf:li></rdf:Alt></dc:title><dc:subject><rdf:Bag>"
                "<rdf:li>a</rdf:li><rdf:li>b &amp; c</rdf:li><rdf:li>d</rdf:li></rdf:Bag>"
                "</dc:subject></rdf:Description>"),
         "T1", "a,b & c,d", "    dc:subject 3 item(s); first=a"},
        {"later wins, capital prefix, empty element skipped",
         packet("<rdf:Description><DC:title>old</DC:title><dc:rights/></rdf:Description>"
                "<rdf:Description><dc:title>new</dc:title></rdf:Description>"),
         "new", "", "    DC:title 1 item(s); first=old"},
        {"xapmeta accepted",
         packet("<rdf:Description><dc:title>t</dc:title></rdf:Description>", "x:xapmeta"), "t", "",
         "Processing XMP Data"},
        {"no xpacket first",
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description><dc:title>t</dc:title>"
         "</rdf:Description></rdf:RDF></x:xmpmeta>",
         "-", "", "XMP: Unable to find XMP Meta Data Stream"},
        {"not RDF",
         packet("")
             .replace(packet("").find("rdf:RDF"), 7, "rdf:XYZ")
             .replace(packet("").rfind("rdf:RDF"), 7, "rdf:XYZ"),
         "-", "", "XMP: RDF header incorrect: rdf:XYZ"},
        {"a document type is refused",
         "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" +
             packet("<rdf:Description><dc:title>&e;</dc:title></rdf:Description>"),
         "-", "", "Failed to decode XML"},
        {"unknown entity", packet("<rdf:Description><dc:title>&e;</dc:title></rdf:Description>"),
         "-", "", "Failed to decode XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageMetaData m;
        m.ReadFileBytes(tiffWithPacket(c.packet), false, "x.tif");
        // The TIFF data must exist even when the packet is refused; the assertion also guards the
        // pointer used just below.
        ASSERT_TRUE(m.TIFFData);
        const bool titled = m.TIFFData->hasKey("010D");
        // The dash keeps a missing title apart from one that is present but empty.
        EXPECT_EQ(titled ? metadata::toText(m.TIFFData->Value("010D", 1)) : "-", c.title);
        std::string keywords;
        // The IPTC object may be absent when a packet has no keywords; the joined text then stays
        // empty, as those cases expect.
        if (m.IPTCData) {
            for (const TagValue& v : m.IPTCData->values("25")) {
                keywords += (keywords.empty() ? "" : ",") + metadata::toText(v);
            }
        }
        EXPECT_EQ(keywords, c.keywords);
        // The added line break makes the match reach the end of the line, so an expected text
        // cannot pass as the mere beginning of a longer one.
        EXPECT_NE(m.StringResult.find(c.reportLine + "\n"), std::string::npos) << m.StringResult;
    }
}

TEST(Values, PhotoshopFourPreviewHasRedAndBlueExchanged) {
    fw::Picture source(4, 4);
    // One flat colour survives JPEG with little change, and red and blue differ by 20, far more
    // than the tolerance of 3, so an exchange cannot be mistaken for compression loss.
    source.image().fill(QColor(10, 20, 30));
    const QByteArray jpeg = fw::jpegBytes(source, 100);
    for (const bool old : {true, false}) {
        ThumbnailHolder thumbnail;
        thumbnail.PhotoShop4Thumbnail = old;
        thumbnail.setPictureData(std::string(jpeg.constData(), std::size_t(jpeg.size())));
        const fw::PicturePtr picture = thumbnailpicture::PIcture(thumbnail);
        ASSERT_TRUE(picture);
        const QColor pixel = picture->Pixel(1, 1);
        // With the flag set, the stored red of 10 comes out as blue and the blue of 30 as red,
        // while green stays 20 in both runs.
        EXPECT_NEAR(pixel.red(), old ? 30 : 10, 3);
        EXPECT_NEAR(pixel.green(), 20, 3);
        EXPECT_NEAR(pixel.blue(), old ? 10 : 30, 3);
    }
    ThumbnailHolder none;
    EXPECT_FALSE(thumbnailpicture::PIcture(none));
    thumbnailpicture::setPIcture(none, fw::Picture::create(3, 2));
    EXPECT_TRUE(thumbnailpicture::PIcture(none));
    // A null picture clears the stored bytes. Storing and clearing pictures leaves the holder
    // without TIFF data, as the last check shows.
    thumbnailpicture::setPIcture(none, nullptr);
    EXPECT_EQ(none.PictureData(), "");
    EXPECT_FALSE(none.TIFFData);
}

} // namespace
