// Hostile and malformed pictures: every walk ends, keeps what it read before the fault, and never
// reads outside the data. Directory loops, counts and offsets that do not fit, negative resource
// sizes, short segments, markers inside compressed data, the IPTC extended form.

#include "main/metadata/imagemetadata.h"
#include "tests/main/metadata/bytebuilder.h"
#include "tests/main/metadata/iccbuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace skyloom;

namespace {

// The explicit length 6 keeps the two zero bytes that end the identifier; a plain literal would
// stop at the first of them. Offsets inside tiff count from its own first byte, behind these six.
std::string exifSegment(const std::string& tiff) {
    ByteBuilder b;
    return b.segment(0xE1, std::string("Exif\0\0", 6) + tiff).bytes;
}

// A JPEG: start marker, the given segments, a 100 x 50 frame, start of scan, scan bytes, end.
std::string jpeg(const std::string& segments, const std::string& scan = "\x12\x34") {
    ByteBuilder b;
    b.u8(0xFF).u8(0xD8).text(segments);
    b.segment(0xC0, frameHeader(100, 50));
    // Ten bytes given by length, since the text holds zeros: three components with two bytes each,
    // then the three closing bytes of a scan header.
    b.segment(0xDA, std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10));
    b.text(scan).u8(0xFF).u8(0xD9);
    return b.bytes;
}

// Reads from memory, so no test needs a file for it. The TIFF tests pass a name of their own, as
// the default ends in .jpg.
std::unique_ptr<ImageMetaData> read(const std::string& bytes, std::string name = "x.jpg") {
    auto m = std::make_unique<ImageMetaData>();
    m->ReadFileBytes(bytes, false, name);
    return m;
}

// A walk that kept no record of the directories it had read would go round here without end.
TEST(Robustness, DirectoryLoopsAreWalkedOnce) {
    // IFD0 links to itself as IFD1, and its EXIF pointer leads back to IFD0 as well.
    for (bool little : {false, true}) {
        ByteBuilder t;
        t.little = little;
        t.text(little ? "II" : "MM").u16(42).u32(8);
        // A SHORT lies at the front of the four-byte value field. Little-endian 77 is 4D 00 00 00,
        // big-endian it must be 00 4D 00 00, which is 77 << 16 as a 32-bit number. The EXIF
        // pointer 8 is the offset of this same directory.
        t.u16(3).entry(0x0100, 3, 1, little ? 77 : 77u << 16).entry(0x8769, 4, 1, 8);
        // The GPS pointer and the link to the next directory name offset 8 too, so one directory
        // is reached in three further ways.
        t.entry(0x8825, 4, 1, 8).u32(8);
        ImageMetaData m;
        m.ReadFileBytes(t.bytes, false, "loop.tif");
        ASSERT_TRUE(m.TIFFData);
        EXPECT_EQ(m.ImageSummary->Width, 77);
        // A directory already read is not taken a second time under another role, so neither
        // object is made and the report says why.
        EXPECT_FALSE(m.ExifData);
        EXPECT_FALSE(m.GPSData);
        EXPECT_NE(m.StringResult.find("was read before"), std::string::npos);
    }
}

TEST(Robustness, EntriesThatDoNotFitAreSkippedAndTheRestKept) {
    struct Case {
        const char* what;
        std::uint32_t type;
        std::uint32_t count;
        std::uint32_t value;
    };
    // Each case fails a different sum. 0x7FFFFFFF SHORTs take 0xFFFFFFFE bytes, which is -2 as a
    // signed 32-bit number; the offset 0xFFFFFFF0 is -16 in the same way. 0x20000001 rationals of
    // 8 bytes take 0x100000008 bytes, which wraps to 8 and would seem to fit at offset 8, so the
    // product needs more than 32 bits.
    const Case cases[] = {
        {"count 0x7FFFFFFF", 3, 0x7FFFFFFF, 8},
        {"offset past the end", 1, 100, 0x7FFF0000},
        {"rational offset past the end", 5, 1, 0xFFFFFFF0},
        {"count x size wrapping 32 bits", 5, 0x20000001, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteBuilder t;
        t.text("MM").u16(42).u32(8);
        // The bad entry stands between two good ones: 0101 is found only if the walk goes on
        // behind it.
        t.u16(3).entry(0x0100, 4, 1, 640).entry(0x0111, c.type, c.count, c.value);
        t.entry(0x0101, 4, 1, 480).u32(0);
        const auto mp = read(jpeg(exifSegment(t.bytes)));
        const ImageMetaData& m = *mp;
        ASSERT_TRUE(m.TIFFData);
        EXPECT_FALSE(m.TIFFData->hasKey("0111"));
        EXPECT_TRUE(m.TIFFData->hasKey("0100"));
        EXPECT_TRUE(m.TIFFData->hasKey("0101"));
        // The frame after the Exif segment is still read.
        EXPECT_EQ(m.ImageSummary->Width, 100);
    }
}

TEST(Robustness, EntriesSharingOneLargeRunDoNotMultiplyIt) {
    // 1,000 entries each copying the same 100,000 bytes: far more than the file holds.
    constexpr std::uint32_t kEntries = 1000;
    constexpr std::uint32_t kRun = 100000;
    ByteBuilder t;
    t.text("MM").u16(42).u32(8).u16(kEntries);
    // The run starts right behind the directory: 8 bytes of header, 2 of count, 12,000 of entries
    // and 4 of next link put it at 12,014.
    const std::uint32_t run = 8 + 2 + 12 * kEntries + 4;
    for (std::uint32_t i = 0; i < kEntries; ++i) {
        // Type 7 has one byte per value, so the count is the length of the run. Every entry has
        // its own tag and the same offset.
        t.entry(0xC000 + i, 7, kRun, run);
    }
    t.u32(0).text(std::string(kRun, 'x'));
    ImageMetaData m;
    m.ReadFileBytes(t.bytes, false, "shared.tif");
    ASSERT_TRUE(m.TIFFData);
    std::uint64_t copied = 0;
    for (std::int32_t i = 0; i < m.TIFFData->Count(); ++i) {
        // Keys count from 0 and the values of a key from 1.
        copied += metadata::toText(m.TIFFData->Value(m.TIFFData->Key(i), 1)).size();
    }
    EXPECT_GT(m.TIFFData->Count(), 0);
    // The data is 112,014 bytes long, so the bound is 224,028 + 1,048,576 = 1,272,604 bytes, room
    // for 12 copies of the run. Copying it for all entries would take 100,000,000.
    EXPECT_LE(copied, 2 * t.size() + (1u << 20));
}

// A part is the identifier with its closing zero, the part's number counted from 1, the number of
// parts in the set, and a slice of the profile.
std::string iccPart(int sequence, int parts, const std::string& bytes) {
    ByteBuilder b;
    return b.segment(0xE2, std::string("ICC_PROFILE\0", 12) + char(sequence) + char(parts) + bytes)
        .bytes;
}

TEST(Robustness, EachCompleteSetOfIccPartsIsDecodedOnce) {
    icc::Profile first = icc::sampleProfile();
    first.tags = {{"desc", icc::descElement("first")}};
    icc::Profile second = icc::sampleProfile();
    second.tags = {{"desc", icc::descElement("second")}};
    // Bytes 16 to 19 of an ICC header name the colour space. The change tells at the end which of
    // the two headers was taken last.
    second.header.bytes.replace(16, 4, "GRAY");
    const std::string a = first.bytes();
    // The cut at byte 100 falls inside the 128-byte header, so the first profile can be decoded
    // only once both its parts are joined. The second is a complete set in a single part.
    const auto mp = read(jpeg(iccPart(1, 2, a.substr(0, 100)) + iccPart(2, 2, a.substr(100)) +
                              iccPart(1, 1, second.bytes())));
    ASSERT_TRUE(mp->ColorProfile);
    const ColorProfileObject& c = *mp->ColorProfile;
    EXPECT_EQ(c.RawData, a + second.bytes());
    // Exactly two: decoding the joined data again from its start when the second set completes
    // would add "first" once more.
    ASSERT_EQ(c.ValueCount("desc"), 2);
    EXPECT_EQ(mp->ColorProfile->StringValue("desc", c.Value("desc", 2)), "second");
    EXPECT_EQ(c.ColorSpace, "GRAY");
}

TEST(Robustness, IccPartsHoldNoMoreThanTheFileAllows) {
    // Every part is a whole profile of its own whose tags name ever larger runs from its start:
    // decoded from the start of all parts joined, each part would make more of them fit.
    constexpr int kParts = 30;
    constexpr std::uint32_t kPart = 60000;
    ByteBuilder profile;
    profile.text(icc::sampleProfile().header.bytes).u32(kParts);
    for (std::uint32_t i = 1; i <= kParts; ++i) {
        // Each entry names a run from offset 0, of 60,000 bytes, 120,000 and so on. Within one
        // profile of 60,000 bytes only the first of them fits.
        profile.text("desc").u32(0).u32(kPart * i);
    }
    profile.text(std::string(kPart - profile.size(), 'x'));
    std::string segments;
    for (int i = 0; i < kParts; ++i) {
        // Numbered 1 of 1, each part completes a set and is decoded at once.
        segments += iccPart(1, 1, profile.bytes);
    }
    const std::string file = jpeg(segments);
    const auto mp = read(file);
    ASSERT_TRUE(mp->ColorProfile);
    std::uint64_t held = 0;
    for (std::int32_t i = 1; i <= mp->ColorProfile->ValueCount("desc"); ++i) {
        held += metadata::toText(mp->ColorProfile->Value("desc", i)).size();
    }
    EXPECT_GE(mp->ColorProfile->ValueCount("desc"), kParts);
    // The file has about 1.8 MB, and one run of 60,000 bytes from each of 30 profiles comes to the
    // same, well inside the bound. If part k were decoded with all parts before it, k entries
    // would fit, and the sum over 30 parts would be 4,960 runs, or 297.6 MB.
    EXPECT_LE(held, 2 * file.size());
}

TEST(Robustness, TagsSharingOneIccElementAreAllKeptAndHoldOneCopy) {
    // A JPEG's parts carry the profile; its three curves, and in the second form 2,000 entries,
    // name one element.
    auto readProfile = [](const std::string& bytes) {
        // The most a segment can carry: 65,535 less 2 bytes of length, 12 of identifier and 2 of
        // part numbers.
        constexpr std::size_t kPart = 65519;
        // Rounded up, so a profile of 65,520 bytes takes two parts. The 4 MB element built by hand
        // below takes 65, which the single byte for the number of parts can hold.
        const int parts = static_cast<int>((bytes.size() + kPart - 1) / kPart);
        std::string segments;
        for (int i = 0; i < parts; ++i) {
            segments += iccPart(i + 1, parts, bytes.substr(std::size_t(i) * kPart, kPart));
        }
        return read(jpeg(segments));
    };
    for (const std::size_t size :
         {std::size_t(2) << 10, std::size_t(1100) << 10, std::size_t(4) << 20}) {
        SCOPED_TRACE(size);
        // The size counts the whole element: four bytes of type, four zero bytes and size - 8
        // bytes of filling.
        const std::string curve = "curv" + std::string(4, '\0') + std::string(size - 8, 'c');
        icc::Profile curves = icc::sampleProfile();
        curves.shareEqual = true;
        for (const char* trc : {"rTRC", "gTRC", "bTRC"}) {
            curves.tags.emplace_back(trc, curve);
        }
        const auto mp = readProfile(curves.bytes());
        ASSERT_TRUE(mp->ColorProfile);
        const ColorProfileObject& c = *mp->ColorProfile;
        for (const char* tag : {"desc", "cprt", "tech", "wtpt", "rTRC", "gTRC", "bTRC"}) {
            EXPECT_TRUE(c.hasKey(tag)) << tag;
        }
        ASSERT_TRUE(c.hasKey("bTRC"));
        EXPECT_EQ(metadata::toText(c.values("bTRC").front()), curve);
        EXPECT_EQ(metadata::textIn(c.values("rTRC").front()),
                  metadata::textIn(c.values("bTRC").front()));

        // Built by hand: the builder would hold the element once per entry.
        constexpr std::uint32_t kEntries = 2000;
        ByteBuilder many;
        many.text(icc::sampleProfile().header.bytes).u32(kEntries);
        // Taken before the entries are written, so their 24,000 bytes are added by hand. The
        // element lies at 128 + 4 + 24,000 = 24,132.
        const auto at = static_cast<std::uint32_t>(many.size() + kEntries * 12);
        for (std::uint32_t i = 0; i < kEntries; ++i) {
            many.text("rTRC").u32(at).u32(static_cast<std::uint32_t>(size));
        }
        many.text(curve);
        const auto manyRead = readProfile(many.bytes);
        ASSERT_TRUE(manyRead->ColorProfile);
        // Entries that repeat a tag add values to it. All 2,000 must be kept, though at 4 MB a
        // copy for each would need more than 8 GB.
        EXPECT_EQ(manyRead->ColorProfile->ValueCount("rTRC"), 2000);
    }
}

// The highest resident size of the process so far, which Linux gives in kilobytes. It does not
// fall when memory is freed, so the caller compares two readings.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(Robustness, ALargeTiffIsReadWithoutLoadingTheBytesBetweenItsHeaderAndDirectory) {
    // 256 MB of strip data (a hole in the file) between the header and the directory at the end.
    constexpr std::uint32_t kDirectory = 256u << 20;
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("skyloom-large-" + std::to_string(::getpid()) + ".tif");
    // Removes the file on every way out, also when a failed ASSERT returns from the middle of the
    // test.
    struct Removal {
        std::filesystem::path path;
        ~Removal() { std::filesystem::remove(path); }
    } removal{path};
    {
        ByteBuilder head;
        head.little = true;
        head.text("II").u16(42).u32(kDirectory);
        ByteBuilder tail;
        tail.little = true;
        tail.u16(3).entry(0x0100, 4, 1, 9000).entry(0x0101, 4, 1, 7000);
        // Six bytes do not fit in the value field, so the text lies behind the directory: 2 bytes
        // of count, 36 of entries and 4 of next link put it 42 bytes past the directory's start.
        tail.entry(0x010F, 2, 6, kDirectory + 2 + 3 * 12 + 4)
            .u32(0)
            .text(std::string("Maker\0", 6));
        // The stream closes at the end of this block, so its buffer has reached the file before
        // ReadFile opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(head.bytes.data(), static_cast<std::streamsize>(head.size()));
        // Writing past the end leaves a gap that reads as zeros; where the file system supports
        // holes it takes no disk space.
        out.seekp(kDirectory);
        out.write(tail.bytes.data(), static_cast<std::streamsize>(tail.size()));
        ASSERT_TRUE(out.good());
    }
    // Read after the file is made, so the builders' own memory is not counted as the reader's.
    const long before = peakKilobytes();
    ImageMetaData m;
    m.ReadFile(path, false);
    const long grown = peakKilobytes() - before;
    ASSERT_TRUE(m.TIFFData);
    EXPECT_EQ(m.ImageSummary->Width, 9000);
    EXPECT_EQ(m.ImageSummary->Height, 7000);
    EXPECT_EQ(m.TIFFData->StringValue("010F"), "Maker");
    EXPECT_LT(grown, 32 * 1024) << "kilobytes";
}

TEST(Robustness, ADirectoryLongerThanTheDataAbortsTheRead) {
    ByteBuilder t;
    // 500 entries would take 6,000 bytes and only one of 12 bytes follows. The directory is turned
    // down whole: even the entry that is there gives no TIFFData.
    t.text("MM").u16(42).u32(8).u16(500).entry(0x0100, 4, 1, 640);
    const auto mp = read(t.bytes, "short.tif");
    const ImageMetaData& m = *mp;
    EXPECT_FALSE(m.TIFFData);
    EXPECT_NE(m.StringResult.find("### ABORTING ### Not Enough data to read 500 Tags"),
              std::string::npos);
}

TEST(Robustness, NegativeResourceSizeEndsThePhotoshopWalk) {
    ByteBuilder r;
    r.text("Photoshop 3.0").u8(0);
    // As a signed number the size is -16. Behind the 12 bytes of this resource's header, such a
    // step would lead back to before the resource itself.
    r.text("8BIM").u16(0x03ED).u16(0).u32(0xFFFFFFF0).text("data");
    // Well formed, but behind the fault: the count of 0 below shows that it is not reached.
    r.text("8BIM").u16(0x03EE).u16(0).u32(2).text("ab");
    ByteBuilder b;
    b.segment(0xED, r.bytes);
    const auto mp = read(jpeg(b.bytes));
    const ImageMetaData& m = *mp;
    ASSERT_TRUE(m.Photoshop);
    EXPECT_EQ(m.Photoshop->Count(), 0);
    EXPECT_NE(m.StringResult.find("Negative size"), std::string::npos);
    EXPECT_EQ(m.ImageSummary->Width, 100);
}

TEST(Robustness, ResourcesNamedPaddedAndOddSizedAreAllRead) {
    ByteBuilder r;
    r.text("Photoshop 3.0").u8(0);
    // The name with its length byte takes 3 bytes and is padded to 4; the 5 bytes of data are
    // padded to 6. Missing either pad, the walk would not find the next 8BIM.
    r.text("8BIM").u16(0x03ED).u8(2).text("AB").u8(0).u32(5).text("12345").u8(0);
    r.text("8BIM").u16(0x0404).u16(0).u32(13);
    // Two datasets, of 5 + 3 and 5 + 0 bytes, make the odd size 13. The second is empty and must
    // still appear as a key.
    r.u8(0x1C).u8(2).u8(25).u16(3).text("sea").u8(0x1C).u8(2).u8(120).u16(0);
    r.u8(0);
    ByteBuilder b;
    b.segment(0xED, r.bytes);
    const auto mp = read(jpeg(b.bytes));
    const ImageMetaData& m = *mp;
    ASSERT_TRUE(m.Photoshop && m.IPTCData);
    EXPECT_EQ(metadata::toText(m.Photoshop->Value("03ED", 1)), "12345");
    EXPECT_EQ(metadata::toText(m.IPTCData->Value("25", 1)), "sea");
    EXPECT_TRUE(m.IPTCData->hasKey("120"));
}

TEST(Robustness, ShortAndOverlongSegmentsEndTheWalk) {
    // A length counts its own two bytes, so 0 and 1 are impossible and would stall a walk or turn
    // it back. 0xFFFF is possible but runs past the end of the data.
    for (const std::string& bad :
         {std::string("\xFF\xE3\x00\x01", 4), std::string("\xFF\xE5\x00\x00", 4),
          std::string("\xFF\xFE\xFF\xFF", 4), std::string("\xFF\xC0\x00\x01", 4),
          // Outside a marker, a length field of 2 or 3 ends the walk as well.
          std::string("\x12\x34\x00\x02", 4), std::string("\x12\x34\x00\x03\x00", 5)}) {
        ByteBuilder b;
        // The 9 x 9 frame is sound but lies behind the fault, so a width of 9 would mean that the
        // walk went on.
        b.u8(0xFF).u8(0xD8).text(bad).segment(0xC0, frameHeader(9, 9));
        const auto mp = read(b.bytes);
        const ImageMetaData& m = *mp;
        ASSERT_TRUE(m.ImageSummary);
        EXPECT_EQ(m.ImageSummary->Width, 0);
        EXPECT_EQ(m.ImageSummary->FileFormat, "JPEG");
    }
}

TEST(Robustness, IdentifiersInAnyCaseCommentsInMacRomanAndReportLinesOf30Characters) {
    ByteBuilder jfif;
    jfif.text(std::string("jfif\0\x01\x01\x01", 8)).u16(72).u16(72).u16(0);
    ByteBuilder iim;
    iim.u8(0x1C).u8(2).u8(120).u16(2).text("hi");
    ByteBuilder resources;
    resources.text(std::string("photoshop 3.0\0", 14)).text("8BIM").u16(0x0404).u16(0);
    // The dataset takes 5 + 2 = 7 bytes, hence the pad byte.
    resources.u32(static_cast<std::uint32_t>(iim.size())).text(iim.bytes).u8(0);
    ByteBuilder segments;
    // The byte 8E is "é" in Mac Roman and cannot stand there in UTF-8. The comment is therefore
    // converted, while the one below, already valid UTF-8, must come back unchanged.
    segments.segment(0xE0, jfif.bytes).segment(0xED, resources.bytes).segment(0xFE, "caf\x8E");
    const auto mp = read(jpeg(segments.bytes));
    ASSERT_TRUE(mp->JFIFData);
    EXPECT_EQ(mp->JFIFData->Xdensity, 72);
    ASSERT_TRUE(mp->IPTCData);
    EXPECT_EQ(metadata::toText(mp->IPTCData->Value("120", 1)), "hi");
    EXPECT_EQ(mp->JPEGComment, "caf\xC3\xA9");
    ByteBuilder utf8;
    utf8.segment(0xFE, "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(read(jpeg(utf8.bytes))->JPEGComment, "caf\xC3\xA9 \xE2\x82\xAC");

    std::string artist;
    for (int i = 0; i < 40; ++i) {
        artist += "\xC3\xA9";
    }
    ByteBuilder t;
    t.text("MM").u16(42).u32(8).u16(1);
    // 40 letters of two bytes and a closing zero make a count of 81. The text lies at 8 + 2 + 12 +
    // 4 = 26.
    t.entry(0x013B, 2, static_cast<std::uint32_t>(artist.size() + 1), 26).u32(0);
    t.text(artist).u8(0);
    std::string shown;
    // The report cuts by characters, not bytes: 30 letters are 60 bytes here, and a cut after 30
    // bytes would show only 15.
    for (int i = 0; i < 30; ++i) {
        shown += "\xC3\xA9";
    }
    EXPECT_NE(read(t.bytes, "a.tif")->StringResult.find("    Artist: " + shown + ", t2c1\n"),
              std::string::npos);
}

TEST(Robustness, MarkersInsideCompressedDataAreNotRead) {
    ByteBuilder t;
    t.text("II").u16(0x2A00).u32(0x08000000);
    const std::string scan =
        std::string("\x49\x49\x2B\x00", 4) + exifSegment("MM\x00\x2A\x00\x00\x00\x08\x00\x00");
    // The frame lies before the start of scan, so its size is read, while the Exif segment among
    // the scan bytes must give neither data nor an error.
    const auto mp = read(jpeg("", scan));
    const ImageMetaData& m = *mp;
    EXPECT_EQ(m.ErrorID, 0);
    EXPECT_TRUE(m.ErrorMessage.empty());
    EXPECT_FALSE(m.TIFFData);
    EXPECT_EQ(m.ImageSummary->Width, 100);
}

TEST(Robustness, AnExifSegmentTooShortForItsHeaderIsLeftBehind) {
    ByteBuilder b;
    // The identifier alone, with no byte of a TIFF header behind it. The walk must pass on to the
    // frame.
    b.segment(0xE1, std::string("Exif\0\0", 6));
    const auto mp = read(jpeg(b.bytes));
    const ImageMetaData& m = *mp;
    EXPECT_FALSE(m.TIFFData);
    EXPECT_EQ(m.ImageSummary->Width, 100);
}

TEST(Robustness, IptcExtendedLengthEndsTheDatasetWalk) {
    ByteBuilder r;
    r.text("Photoshop 3.0").u8(0);
    ByteBuilder iptc;
    iptc.u8(0x1C).u8(2).u8(25).u16(2).text("ok");
    // The top bit of the length field marks the extended form, and its low bits say that the real
    // length, 5, follows in 4 bytes. The reader does not follow this form: it stops here, keeps
    // dataset 25 and never sees 90.
    iptc.u8(0x1C).u8(2).u8(120).u16(0x8004).u32(5).text("hello");
    iptc.u8(0x1C).u8(2).u8(90).u16(1).text("x");
    r.text("8BIM").u16(0x0404).u16(0).u32(static_cast<std::uint32_t>(iptc.size())).text(iptc.bytes);
    // The datasets take 7 + 14 + 6 = 27 bytes, so a pad byte follows.
    if (iptc.size() % 2) {
        r.u8(0);
    }
    ByteBuilder b;
    b.segment(0xED, r.bytes);
    const auto mp = read(jpeg(b.bytes));
    const ImageMetaData& m = *mp;
    ASSERT_TRUE(m.IPTCData);
    EXPECT_TRUE(m.IPTCData->hasKey("25"));
    EXPECT_FALSE(m.IPTCData->hasKey("120"));
    EXPECT_FALSE(m.IPTCData->hasKey("90"));
}

TEST(Robustness, ErrorsForEmptyMissingAndBadTiffHeaders) {
    ImageMetaData empty;
    empty.ReadFileBytes(std::string(), false);
    EXPECT_EQ(empty.ErrorID, ImageMetaData::kEmptyFile);
    EXPECT_EQ(empty.ErrorMessage, "File is empty.");

    ImageMetaData missing;
    // A path that does not exist leaves the object without summary or report, unlike the folder
    // below, which exists and gives an error.
    missing.ReadFile("/nonexistent/skyloom/picture.jpg", false);
    EXPECT_FALSE(missing.ImageSummary);
    EXPECT_TRUE(missing.StringResult.empty());

    ImageMetaData folder;
    folder.ReadFile("/tmp", false);
    EXPECT_EQ(folder.ErrorID, ImageMetaData::kUnreadable);

    int events = 0;
    ImageMetaData bad;
    bad.onError = [&](std::int32_t id, const std::string&) {
        EXPECT_EQ(id, ImageMetaData::kNotUnderstood);
        ++events;
    };
    bad.ReadFileBytes("MM\x00\x2B\x00\x00\x00\x08", false, "bad.tif");
    // The handler must run exactly once for one failed read.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(bad.ErrorMessage, "Unable to understand the data");
}

// A picture, a link to it, a FIFO and a file that cannot be read: the link reads its target, the
// FIFO is turned down without waiting for a writer.
TEST(Robustness, FilesLinksAndSpecialFilesOnDisk) {
    // The process number keeps test runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("skyloom-open-" + std::to_string(::getpid()));
    struct Removal {
        std::filesystem::path path;
        ~Removal() { std::filesystem::remove_all(path); }
    } removal{dir};
    std::filesystem::create_directories(dir);
    const std::filesystem::path picture = dir / "picture.jpg";
    {
        const std::string bytes = jpeg(std::string());
        std::ofstream out(picture, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::create_symlink(picture, dir / "link.jpg");
    ASSERT_EQ(::mkfifo((dir / "fifo.jpg").c_str(), 0600), 0);

    // A plain path is opened as it is; one with empty, "." or ".." parts is made normal first.
    for (const char* name :
         {"picture.jpg", "link.jpg", "./sub/../link.jpg", "./picture.jpg", "sub//../picture.jpg"}) {
        // The folder has to exist for the names that go through "sub" to resolve on disk.
        std::filesystem::create_directories(dir / "sub");
        ImageMetaData m;
        m.ReadFile(dir / name, false);
        ASSERT_TRUE(m.ImageSummary) << name;
        EXPECT_EQ(m.ImageSummary->FileFormat, "JPEG") << name;
        EXPECT_EQ(m.ImageSummary->Width, 100) << name;
        // Whatever the spelling, the object holds the path of the picture itself, with the link
        // followed.
        EXPECT_EQ(m.MyFile, picture) << name;
    }

    ImageMetaData fifo;
    fifo.ReadFile(dir / "fifo.jpg", false);
    EXPECT_EQ(fifo.ErrorID, ImageMetaData::kUnreadable);

    ImageMetaData brokenLink;
    // The link is there but its target is not, which counts as a missing file: no summary is made.
    std::filesystem::create_symlink(dir / "absent.jpg", dir / "broken.jpg");
    brokenLink.ReadFile(dir / "broken.jpg", false);
    EXPECT_FALSE(brokenLink.ImageSummary);

    // Root may read a file whatever its permissions say, so the check makes sense only for other
    // users. It comes last because the picture cannot be read afterwards.
    if (::geteuid() != 0) {
        std::filesystem::permissions(picture, std::filesystem::perms::none);
        ImageMetaData locked;
        locked.ReadFile(picture, false);
        EXPECT_EQ(locked.ErrorID, ImageMetaData::kUnreadable);
    }
}

TEST(Robustness, NonFiniteResolutionsAndHugeSizesStayInRange) {
    struct Case {
        std::uint32_t unit;
        std::uint32_t numerator;
        std::uint32_t denominator;
        std::int32_t dpi;
    };
    // JFIF gives 72 first; an unusable resolution keeps it.
    for (const Case& c :
         {Case{2, 300, 1, 300}, Case{3, 100, 1, 254}, Case{2, 5, 0, 72}, Case{3, 0, 0, 72},
          Case{1, 300, 1, 72}, Case{2, 0xFFFFFFFF, 1, 2147483647}}) {
        ByteBuilder t;
        t.text("MM").u16(42).u32(8);
        // The rational lies behind the directory, at 8 + 2 + 36 + 4 = 50. The width is too large
        // for a signed number and is held at 2,147,483,647.
        t.u16(3).entry(0x0100, 4, 1, 0xFFFFFFFF).entry(0x011A, 5, 1, 50);
        t.entry(0x0128, 3, 1, c.unit << 16).u32(0).u32(c.numerator).u32(c.denominator);
        ByteBuilder jfif;
        jfif.text(std::string("JFIF\0\x01\x02\x01", 8)).u16(72).u16(72).u8(0).u8(0);
        ByteBuilder b;
        // Built without jpeg(), whose frame would replace the width from the TIFF data with 100.
        b.u8(0xFF).u8(0xD8).segment(0xE0, jfif.bytes).text(exifSegment(t.bytes));
        const auto mp = read(b.bytes);
        const ImageMetaData& m = *mp;
        EXPECT_EQ(m.ImageSummary->DPI, c.dpi) << c.unit << " " << c.numerator;
        EXPECT_EQ(m.ImageSummary->Width, 2147483647);
    }
}

} // namespace
