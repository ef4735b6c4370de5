/*
 * Writes pictures into a temporary folder and reads them back, to pin down how PNG and JPEG files
 * are encoded, measured, decoded at a scale or in bands, and refused when damaged. Inputs come
 * from a repeatable noise generator, from bytes put together by hand, or from command line tools,
 * and a test or a part of it is left out where its tool is absent. Expected pixels come from a
 * second route to the same file: a whole decode, Qt's own reader and writer, or djpeg. Bands and
 * scales share one rule: the asked rows and columns are counted in the scaled, turned picture, and
 * a band keeps that picture's full size.
 */
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/filewriter.h"
#include "platform/core/testseams.h"
#include "platform/core/textstream.h"
#include "platform/pictures/codecs.h"
#include "platform/pictures/graphics.h"
#include "platform/pictures/masks.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

// Deterministic noise, so that JPEG sizes depend on quality.
fw::PicturePtr noisyPicture(int w, int h) {
    // The seed is fixed, so two calls with the same size give the same pixels, and tests call this
    // again instead of keeping the picture. Red and green are a ramp plus noise, 0 to 31 from the
    // top five bits for red and 0 to 63 for green, blue is noise alone. The mask with 255 wraps
    // sums that overflow: a ramp of 250 plus 31 gives 281, stored as 25.
    auto pic = fw::Picture::create(w, h);
    quint32 state = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            pic->setPixel(x, y,
                          QColor((x * 255 / w + int(state >> 27)) & 255,
                                 (y * 255 / h + int(state >> 24 & 63)) & 255,
                                 int(state >> 16 & 255)));
        }
    }
    return pic;
}

// A file that cannot be opened reads as an empty array, just like an empty file, so callers notice
// it only through a later check on the bytes.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    // A fatal assertion inside a helper returns from the helper alone: the test is marked as
    // failed but its next lines still run.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is closed, and its buffer flushed, when f goes out of scope, so the caller can open
    // the path again straight away.
    f.write(data);
}

class Codecs : public ::testing::Test {
protected:
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Names in the folder other than `expected`, e.g. forgotten temporary files.
    QStringList entries() const {
        // Hidden files are included because a temporary file may start with a dot. Folders are
        // left out, and so is what lies in them. The names come sorted, which lets tests compare
        // them with a written list.
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // GoogleTest builds a new fixture for each test, so each one starts with an empty folder of
    // its own, deleted with its contents when the fixture goes.
    QTemporaryDir dir_;
};

TEST_F(Codecs, JpegQualityChangesSizeAndReopens) {
    auto pic = noisyPicture(160, 120);
    ASSERT_TRUE(fw::saveJPEG(*pic, fw::Path::fromCarried(file("q60.jpg")), 60));
    ASSERT_TRUE(fw::saveJPEG(*pic, fw::Path::fromCarried(file("q90.jpg")), 90));
    // On flat colour the two sizes could come out nearly alike; the noise gives the higher quality
    // more detail to keep.
    EXPECT_LT(QFileInfo(file("q60.jpg")).size(), QFileInfo(file("q90.jpg")).size());
    auto back = fw::OpenAsJPEG(fw::Path::fromCarried(file("q60.jpg")), false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->image().size(), QSize(160, 120));
    EXPECT_EQ(fw::pictureSize(fw::Path::fromCarried(file("q60.jpg"))), QSize(160, 120));
    // The exact list also proves that neither save left a temporary file beside its result.
    EXPECT_EQ(entries(), (QStringList{"q60.jpg", "q90.jpg"}));
}

TEST_F(Codecs, SavingReplacesAnExistingFile) {
    // The second picture has another shape, 40 x 10 after 30 x 20, so a size read from the old
    // file would show at once.
    ASSERT_TRUE(fw::saveJPEG(*noisyPicture(30, 20), fw::Path::fromCarried(file("out.jpg")), 80));
    ASSERT_TRUE(fw::saveJPEG(*noisyPicture(40, 10), fw::Path::fromCarried(file("out.jpg")), 80));
    EXPECT_EQ(fw::pictureSize(fw::Path::fromCarried(file("out.jpg"))), QSize(40, 10));
    ASSERT_TRUE(fw::savePNG(*noisyPicture(5, 6), fw::Path::fromCarried(file("out.png"))));
    ASSERT_TRUE(fw::savePNG(*noisyPicture(7, 3), fw::Path::fromCarried(file("out.png"))));
    EXPECT_EQ(fw::pictureSize(fw::Path::fromCarried(file("out.png"))), QSize(7, 3));
    EXPECT_EQ(entries(), (QStringList{"out.jpg", "out.png"}));
}

TEST_F(Codecs, FailedSaveIsReportedAndLeavesNothing) {
    auto pic = noisyPicture(8, 8);
    // The parent folders do not exist here, and saving must report that instead of creating them.
    EXPECT_FALSE(fw::saveJPEG(*pic, fw::Path::fromCarried(file("missing/folder/a.jpg")), 80));
    EXPECT_FALSE(fw::savePNG(*pic, fw::Path::fromCarried(file("missing/a.png"))));
    // A folder in the way of the rename.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("taken.png"));
    // The file inside keeps the folder from being empty, so the save below cannot make room by
    // removing an empty folder. This save also shows that writing works there, which leaves the
    // folder's name as the cause of the next failure.
    ASSERT_TRUE(fw::savePNG(*pic, fw::Path::fromCarried(file("taken.png/inner.png"))));
    EXPECT_FALSE(fw::savePNG(*pic, fw::Path::fromCarried(file("taken.png"))));
    // Both the folder taken.png and the file in it are outside what entries() lists, so an empty
    // list means that no failed save left a file behind.
    EXPECT_TRUE(entries().isEmpty()) << entries().join(" ").toStdString();
    // A picture without pixels can exist, as create(0, 0) does, but there is no valid PNG for it,
    // so the save has to fail.
    EXPECT_FALSE(fw::savePNG(fw::Picture(0, 0), fw::Path::fromCarried(file("empty.png"))));
}

TEST_F(Codecs, PngAlphaSurvivesARoundTrip) {
    // One opaque, one half transparent and one fully transparent pixel: the two ends must come
    // back exactly, the middle one within rounding.
    fw::Picture pic(3, 1);
    pic.setPixel(0, 0, QColor(255, 0, 0, 255));
    pic.setPixel(1, 0, QColor(0, 0, 255, 128));
    pic.setPixel(2, 0, QColor(0, 255, 0, 0));
    ASSERT_TRUE(fw::savePNG(pic, fw::Path::fromCarried(file("alpha.png"))));
    auto back = fw::OpenAsPNG(fw::Path::fromCarried(file("alpha.png")));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Pixel(0, 0), QColor(255, 0, 0, 255));
    // Colours held multiplied by their alpha lose a little precision when divided out again, hence
    // the tolerance. The fully transparent pixel is checked for alpha alone, since its colour does
    // not survive that form.
    EXPECT_NEAR(back->Pixel(1, 0).alpha(), 128, 1);
    EXPECT_NEAR(back->Pixel(1, 0).blue(), 255, 2);
    EXPECT_EQ(back->Pixel(2, 0).alpha(), 0);

    // Splitting moves the alpha into a mask that runs the other way: black is opaque and white is
    // transparent. Alpha 128 therefore becomes a mask value of 255 - 128 = 127, and the picture
    // itself turns opaque with its colour undimmed.
    auto combined = fw::combinePictureWithMask(*back);
    ASSERT_NE(combined, nullptr);
    ASSERT_NE(combined->Mask(), nullptr);
    EXPECT_EQ(combined->Pixel(1, 0).alpha(), 255);
    EXPECT_NEAR(combined->Pixel(1, 0).blue(), 255, 2);
    EXPECT_EQ(combined->Mask()->Pixel(0, 0), QColor(0, 0, 0));
    EXPECT_NEAR(combined->Mask()->Pixel(1, 0).red(), 127, 1);
    EXPECT_EQ(combined->Mask()->Pixel(2, 0), QColor(255, 255, 255));

    // A mask is saved as alpha, and the masked form draws as the original.
    ASSERT_TRUE(fw::savePNG(*combined, fw::Path::fromCarried(file("masked.png"))));
    auto again = fw::OpenAsPNG(fw::Path::fromCarried(file("masked.png")));
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(again->Pixel(1, 0).alpha(), 128, 1);
    EXPECT_EQ(again->Pixel(2, 0).alpha(), 0);
    // A new picture is white, so the transparent pixel must leave white behind. The blue pixel has
    // no red of its own, and the white below shines through by 127 of 255, which gives a red of
    // about 127.
    fw::Picture onWhite(3, 1);
    onWhite.graphics().DrawPicture(*combined, 0, 0);
    EXPECT_EQ(onWhite.Pixel(2, 0), QColor(255, 255, 255));
    EXPECT_NEAR(onWhite.Pixel(1, 0).red(), 127, 2);
}

TEST_F(Codecs, TruncatedJpegOpensOnlyWhenDamageIsAllowed) {
    ASSERT_TRUE(
        fw::saveJPEG(*noisyPicture(200, 150), fw::Path::fromCarried(file("whole.jpg")), 85));
    const QByteArray whole = readAll(file("whole.jpg"));
    // Keeping two thirds of the bytes cuts off the last rows' data and the end marker while the
    // header stays readable, so the damaged picture can still be made at its full 200 x 150.
    writeAll(file("cut.jpg"), whole.left(whole.size() * 2 / 3));

    // The whole file is opened strictly first, so that the refusals below can only come from the
    // cut.
    EXPECT_NE(fw::OpenAsJPEG(fw::Path::fromCarried(file("whole.jpg")), false), nullptr);
    auto damaged = fw::OpenAsJPEG(fw::Path::fromCarried(file("cut.jpg")), true);
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->image().size(), QSize(200, 150));
    EXPECT_EQ(fw::OpenAsJPEG(fw::Path::fromCarried(file("cut.jpg")), false), nullptr);
    EXPECT_EQ(fw::OpenAsPicture(fw::Path::fromCarried(file("cut.jpg"))), nullptr);
    fw::PictureOpenOptions lenient;
    lenient.allowDamaged = true;
    EXPECT_NE(fw::openPicture(fw::Path::fromCarried(file("cut.jpg")), lenient), nullptr);
}

// A JPEG file is read a piece at a time, by the structure check and by each codec: pieces
// that end inside a marker or inside the entropy data change nothing.
TEST_F(Codecs, AJpegFileLargerThanItsReadPiecesDecodesAsItsBytesDo) {
    ASSERT_TRUE(
        fw::saveJPEG(*noisyPicture(1400, 1000), fw::Path::fromCarried(file("large.jpg")), 95));
    const QByteArray data = readAll(file("large.jpg"));
    // The cuts further down are placed around 256 KiB and 512 KiB. This guard makes sure that the
    // file is longer than three such pieces, so they fall inside its data.
    ASSERT_GT(data.size(), 3 * 256 * 1024);
    fw::PictureOpenOptions scaled;
    scaled.targetSize = QSize(500, 300);
    // The band is taken from the scaled options, so its rows 100 to 219 are counted in the scaled
    // picture. For a target of 500 x 300 that is 3/8 of 1400 x 1000, or 525 x 375, as 2/8 would be
    // just 350 wide.
    fw::PictureOpenOptions band = scaled;
    band.firstRow = 100;
    band.lastRow = 220;
    for (const fw::PictureOpenOptions& options : {fw::PictureOpenOptions{}, scaled, band}) {
        const fw::PicturePtr fromFile =
            fw::openPicture(fw::Path::fromCarried(file("large.jpg")), options);
        ASSERT_NE(fromFile, nullptr);
        // Bytes are decoded at full size, so there is a pixel comparison for the plain options
        // only; the scaled and banded results are checked by their size.
        const fw::PicturePtr fromBytes =
            options.targetSize.isValid() ? nullptr : fw::pictureFromBytes(data);
        if (fromBytes) {
            EXPECT_EQ(fromFile->image(), fromBytes->image());
        }
        // With no target set the expected size is the picture's own. The band expects the same 525
        // x 375 as the scaled decode, since leaving out rows does not shrink the picture.
        EXPECT_EQ(fromFile->image().size(),
                  fw::jpegScaledDecodeSize(QSize(1400, 1000), options.targetSize));
    }
    // The cuts fall one byte before, at and after a piece's end, and a little into the third
    // piece. The last two take away the whole two-byte end marker, then just its second byte, the
    // smallest damage a strict open must notice.
    for (const qsizetype cut :
         {qsizetype(256 * 1024 - 1), qsizetype(256 * 1024), qsizetype(256 * 1024 + 1),
          qsizetype(512 * 1024 + 3), data.size() - 2, data.size() - 1}) {
        writeAll(file("cut.jpg"), data.left(cut));
        EXPECT_FALSE(fw::jpegIsComplete(data.left(cut))) << cut;
        EXPECT_EQ(fw::OpenAsPicture(fw::Path::fromCarried(file("cut.jpg"))), nullptr) << cut;
        EXPECT_NE(fw::OpenAsJPEG(fw::Path::fromCarried(file("cut.jpg")), true), nullptr) << cut;
    }
}

TEST_F(Codecs, CorruptJpegDataCountsAsDamage) {
    ASSERT_TRUE(
        fw::saveJPEG(*noisyPicture(200, 150), fw::Path::fromCarried(file("whole.jpg")), 85));
    QByteArray data = readAll(file("whole.jpg"));
    // Markers in the middle of the entropy-coded data: the structure is whole, the data not.
    for (qsizetype i = data.size() / 2; i < data.size() / 2 + 40; i += 4) {
        // FF D3 is a restart marker, which may stand inside scan data. Ten of them over 40 bytes
        // leave the segment structure readable but upset the decoder, which did not expect them
        // there.
        data[i] = char(0xFF);
        data[i + 1] = char(0xD3);
    }
    writeAll(file("corrupt.jpg"), data);
    // Without this the strict refusal below could come from the structure check, and the test
    // would say nothing about damage that only decoding finds.
    ASSERT_TRUE(fw::jpegIsComplete(data));
    EXPECT_NE(fw::OpenAsJPEG(fw::Path::fromCarried(file("corrupt.jpg")), true), nullptr);
    EXPECT_EQ(fw::OpenAsJPEG(fw::Path::fromCarried(file("corrupt.jpg")), false), nullptr);
}

TEST(JpegStructure, CompletenessFollowsSegmentsNotStrayEndMarkers) {
    // A tiny JPEG, then the same bytes carried in an APP1 segment like a thumbnail.
    const QByteArray body = QByteArrayLiteral("\xFF\xDB\x00\x04\x01\x02"
                                              "\xFF\xDA\x00\x03\x01"
                                              "\x12\xFF\x00\x34\xFF\xD0\x56");
    // The scan data holds FF 00, a stuffed FF byte, and FF D0, a restart marker. Neither ends the
    // scan, so a walker that stops at the first FF would misjudge this file.
    const QByteArray tiny = QByteArrayLiteral("\xFF\xD8") + body + QByteArrayLiteral("\xFF\xD9");
    EXPECT_TRUE(fw::jpegIsComplete(tiny));
    EXPECT_TRUE(fw::jpegIsComplete(tiny + "trailing bytes"));
    // Dropping two bytes removes the end marker. The first 8 bytes are the start marker and the
    // complete six-byte table segment, so that cut falls cleanly between segments with no scan
    // yet, and still counts as incomplete.
    EXPECT_FALSE(fw::jpegIsComplete(tiny.chopped(2)));
    EXPECT_FALSE(fw::jpegIsComplete(tiny.left(8)));

    QByteArray app1 = QByteArrayLiteral("\xFF\xE1");
    // A segment's length field counts its own two bytes but not the marker. The 22 bytes of tiny
    // give 24, written high byte first as 00 18.
    const int length = int(tiny.size()) + 2;
    app1 += char(length >> 8);
    app1 += char(length & 0xFF);
    app1 += tiny;
    // The embedded JPEG brings an end marker of its own, but the outer one is missing. Searching
    // for FF D9 would find the inner one and wrongly call the file complete; skipping the segment
    // by its length does not.
    const QByteArray withThumbnail = QByteArrayLiteral("\xFF\xD8") + app1 + body;
    EXPECT_FALSE(fw::jpegIsComplete(withThumbnail));
    EXPECT_TRUE(fw::jpegIsComplete(withThumbnail + QByteArrayLiteral("\xFF\xD9")));
    EXPECT_FALSE(fw::jpegIsComplete(QByteArray()));
    EXPECT_FALSE(fw::jpegIsComplete(QByteArrayLiteral("\x89PNG\r\n\x1a\n")));
}

// The frame header read by walking the segments, as the generic reader reads it, without
// taking a thumbnail's, a table's or a cut-off header's bytes for it.
TEST(JpegStructure, FrameSizeComesFromTheFrameHeaderOnly) {
    const auto segment = [](uchar marker, const QByteArray& body) -> QByteArray {
        // A three-component frame has a body of 15 bytes, so its length field says 17. The sum has
        // to stay within 16 bits, that is, a body of at most 65533 bytes.
        const int length = int(body.size()) + 2;
        return QByteArrayLiteral("\xFF") + char(marker) + char(length >> 8) + char(length & 0xFF) +
               body;
    };
    // The header stores height before width, while QSize takes width first: frame(8, 4000, 6000,
    // 3) stands for QSize(6000, 4000). The body is six bytes plus three for each component.
    const auto frame = [](int precision, int height, int width, int components) {
        QByteArray body;
        body += char(precision);
        body += char(height >> 8);
        body += char(height & 0xFF);
        body += char(width >> 8);
        body += char(width & 0xFF);
        body += char(components);
        for (int c = 1; c <= components; ++c) {
            body += char(c);
            body += char(0x11); // sampling factors
            body += char(0);    // quantisation table
        }
        return body;
    };
    const QByteArray soi = QByteArrayLiteral("\xFF\xD8");
    const QByteArray sos = segment(0xDA, QByteArray::fromHex("010100003f00"));
    // This is a believable JPEG head for a 16 x 12 picture. Put into an APP1 segment ahead of the
    // real frame, it would give the wrong size to a reader that merely looks for FF C0.
    const QByteArray thumbnail = soi + segment(0xC0, frame(8, 12, 16, 3)) + sos;
    // The body stays just below the 16-bit limit, and two in a row put the frame header more than
    // 120000 bytes into the data, so the walk must use lengths above 32767 correctly.
    const QByteArray big = segment(0xE1, QByteArray(60000, 'x'));
    struct Case {
        const char* what;
        QByteArray head;
        QSize size;
    };
    // An invalid QSize is the expected answer wherever the header cannot be trusted. The ten-byte
    // cut keeps the start marker, frame marker, length, precision, height and one byte of the
    // width. FF C4 and FF CC lie among the frame markers' numbers but hold tables, so the 9 x 9 in
    // the first must be passed over. The extra "zz" makes the length 19 where three components
    // need 17.
    const Case cases[] = {
        {"baseline", soi + segment(0xC0, frame(8, 4000, 6000, 3)) + sos, QSize(6000, 4000)},
        {"progressive, grey", soi + segment(0xC2, frame(8, 1, 65535, 1)) + sos, QSize(65535, 1)},
        {"12-bit, CMYK", soi + segment(0xC1, frame(12, 300, 200, 4)), QSize(200, 300)},
        {"after tables, fill bytes and a large segment",
         soi + segment(0xC4, frame(8, 9, 9, 3)) + segment(0xCC, QByteArray(2, 'a')) +
             QByteArrayLiteral("\xFF\xFF") + big + big + segment(0xC0, frame(8, 480, 640, 3)),
         QSize(640, 480)},
        {"a thumbnail in an APP1 segment",
         soi + segment(0xE1, thumbnail) + segment(0xC0, frame(8, 768, 1024, 3)), QSize(1024, 768)},
        {"cut off inside the frame header",
         QByteArray(soi + segment(0xC0, frame(8, 480, 640, 3))).left(10), QSize()},
        {"cut off before the frame header", soi + big.left(1000), QSize()},
        {"scan before any frame", QByteArray(soi + sos) + segment(0xC0, frame(8, 480, 640, 3)),
         QSize()},
        {"no height", soi + segment(0xC0, frame(8, 0, 640, 3)), QSize()},
        {"bad precision", soi + segment(0xC0, frame(7, 480, 640, 3)), QSize()},
        {"length disagrees with components", soi + segment(0xC0, frame(8, 480, 640, 3) + "zz"),
         QSize()},
        {"garbage where a marker belongs", soi + "junk" + segment(0xC0, frame(8, 480, 640, 3)),
         QSize()},
        {"not a JPEG", QByteArrayLiteral("\x89PNG\r\n\x1a\n"), QSize()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::jpegFrameSize(c.head), c.size) << c.what;
    }
}

TEST_F(Codecs, HeaderSizeAgreesWithTheGenericReader) {
    ASSERT_TRUE(fw::saveJPEG(*noisyPicture(321, 123), fw::Path::fromCarried(file("a.jpg")), 80));
    const QByteArray data = readAll(file("a.jpg"));
    EXPECT_EQ(fw::jpegFrameSize(data), QSize(321, 123));
    EXPECT_EQ(fw::pictureSize(fw::Path::fromCarried(file("a.jpg"))), QSize(321, 123));
    // A JPEG whose header the walk cannot read is still asked of the generic reader.
    writeAll(file("b.jpg"), data.left(2) + "junk" + data.mid(2));
    // The expected value is whatever Qt's reader says about these bytes, valid or not; the point
    // is that pictureSize falls back to it and agrees.
    QImageReader reader(file("b.jpg"));
    EXPECT_EQ(fw::pictureSize(fw::Path::fromCarried(file("b.jpg"))), reader.size());
}

// Opening a FIFO would wait for a writer and /dev/zero never ends: only regular files are read.
TEST_F(Codecs, OnlyRegularFilesAreRead) {
    // Both names end in .jpg, so a refusal must come from the kind of file and not from its name.
    // A reader that opened them as usual would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("fifo.jpg")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", file("zero.jpg")));
    for (const char* name : {"fifo.jpg", "zero.jpg"}) {
        EXPECT_EQ(fw::OpenAsPicture(fw::Path::fromCarried(file(name))), nullptr) << name;
        EXPECT_EQ(fw::OpenAsJPEG(fw::Path::fromCarried(file(name)), true), nullptr) << name;
        EXPECT_FALSE(fw::pictureSize(fw::Path::fromCarried(file(name))).isValid()) << name;
    }
}

TEST_F(Codecs, AFifoSwappedInAfterTheCheckDoesNotHoldTheReader) {
    // The name is a regular file until the moment it is opened; then a FIFO with no writer
    // takes its place. Every reader must give up at once instead of waiting for a writer.
    const QString path = file("swapped.jpg");
    // The hook runs with the name of the file about to be opened and puts a FIFO there, after any
    // check on the name has already passed. It is held in an optional so that it can be taken away
    // before the test ends.
    std::optional<fw::testseams::ScopedOpenHook> swap(std::in_place, [](const QString& name) {
        QFile::remove(name);
        ::mkfifo(QFile::encodeName(name).constData(), 0600);
        return true;
    });
    // Each reader leaves a FIFO at the path, so the regular file must be put back before the next
    // one. The removal comes first: writing to the path as it stands would open the FIFO and wait
    // for a reader.
    const auto reset = [&] {
        QFile::remove(path);
        writeAll(path, readAll(file("real.jpg")));
    };
    ASSERT_TRUE(fw::saveJPEG(*noisyPicture(4, 4), fw::Path::fromCarried(file("real.jpg")), 80));
    reset();
    EXPECT_EQ(fw::OpenAsPicture(fw::Path::fromCarried(path)), nullptr);
    reset();
    EXPECT_FALSE(fw::pictureSize(fw::Path::fromCarried(path)).isValid());
    reset();
    EXPECT_THROW(fw::readWholeFile(fw::Path::fromCarried(path)), fw::IOException);
    reset();
    EXPECT_THROW(fw::TextInputStream::openAtPath(fw::Path::fromCarried(path)), fw::IOException);
    // With the hook gone the same path and bytes open normally, which shows that the refusals
    // above were due to the swap and not to the picture.
    swap.reset();
    reset();
    EXPECT_NE(fw::OpenAsPicture(fw::Path::fromCarried(path)), nullptr);
}

TEST_F(Codecs, EveryAcceptedFormatOpens) {
    // The result is not zero when the program cannot be started either, so a missing tool leads to
    // the skip and not to a failure.
    if (QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-version")}) != 0) {
        GTEST_SKIP() << "ImageMagick is not installed (scripts/setup.sh installs it)";
    }
    struct Case {
        const char* name;
        // The options go between the generated 24 x 16 colour field and the output name, so they
        // act on the image before it is written; the name's ending picks the format.
        QStringList options; // ImageMagick's, before the output name
        QSize size{24, 16};
    };
    // The orientation RightTop asks for a quarter turn, so the stored 24 x 16 must be reported and
    // opened as 16 x 24. The other cases keep the default size.
    const std::vector<Case> cases{
        {"a.tif", {}},
        {"a.tiff", {QStringLiteral("-compress"), QStringLiteral("LZW")}},
        {"turned.tif", {QStringLiteral("-orient"), QStringLiteral("RightTop")}, {16, 24}},
        {"a.jpg", {}},
        {"a.jpeg", {}},
        {"a.gif", {}},
        {"a.png", {}},
        {"alpha.png", {QStringLiteral("-alpha"), QStringLiteral("set")}},
        {"a.bmp", {}},
        {"cmyk.jpg", {QStringLiteral("-colorspace"), QStringLiteral("CMYK")}},
        {"grey.jpg", {QStringLiteral("-colorspace"), QStringLiteral("Gray")}},
    };
    for (const Case& c : cases) {
        const QString path = file(QLatin1String(c.name));
        ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                    QStringList{QStringLiteral("-size"), QStringLiteral("24x16"),
                                                QStringLiteral("xc:rgb(40,160,200)")} +
                                        c.options + QStringList{path}),
                  0)
            << c.name;
        const fw::PicturePtr picture = fw::OpenAsPicture(fw::Path::fromCarried(path));
        ASSERT_NE(picture, nullptr) << c.name;
        EXPECT_EQ(QSize(picture->Width(), picture->Height()), c.size) << c.name;
        EXPECT_EQ(fw::pictureSize(fw::Path::fromCarried(path)), c.size) << c.name;
        // Opened from the file, every format gives the very pixels its bytes give.
        const fw::PicturePtr fromBytes = fw::pictureFromBytes(readAll(path));
        ASSERT_NE(fromBytes, nullptr) << c.name;
        EXPECT_EQ(picture->image(), fromBytes->image()) << c.name;
        // The middle is taken from the expected size, (12, 8) or, for the turned file, (8, 12), so
        // it lies inside the picture in both shapes.
        const QColor centre = picture->Pixel(c.size.width() / 2, c.size.height() / 2);
        if (QByteArray(c.name).startsWith("grey")) {
            EXPECT_NEAR(centre.red(), centre.blue(), 2) << c.name;
        } else {
            // The tolerance of 12 leaves room for lossy compression and for the way to CMYK and
            // back. A grey file has lost its colour, so the branch above asks only that red and
            // blue agree.
            EXPECT_NEAR(centre.red(), 40, 12) << c.name;
            EXPECT_NEAR(centre.green(), 160, 12) << c.name;
            EXPECT_NEAR(centre.blue(), 200, 12) << c.name;
        }
    }
}

TEST_F(Codecs, PhotosAreTurnedAsTheirExifOrientationSays) {
    if (QProcess::execute(QStringLiteral("exiftool"), {QStringLiteral("-ver")}) != 0) {
        GTEST_SKIP() << "exiftool is not installed (scripts/setup.sh installs it)";
    }
    // Stored rows: the left half red, the right half blue.
    auto stored = fw::Picture::create(32, 16);
    stored->image().fill(QColor(220, 20, 20));
    for (int y = 0; y < 16; ++y) {
        for (int x = 16; x < 32; ++x) {
            stored->setPixel(x, y, QColor(20, 20, 220));
        }
    }
    struct Case {
        int orientation;
        QSize size;
        bool redFirst; // red at the left (1 to 4) or at the top (5 to 8)
    };
    // Orientations 5 to 8 swap width and height. With 6, for example, the stored picture is turned
    // clockwise, its left edge becomes the top, and red comes first; with 8 it is turned the other
    // way and red ends at the bottom.
    const Case cases[] = {{1, {32, 16}, true},  {2, {32, 16}, false}, {3, {32, 16}, false},
                          {4, {32, 16}, true},  {5, {16, 32}, true},  {6, {16, 32}, true},
                          {7, {16, 32}, false}, {8, {16, 32}, false}};
    for (const Case& c : cases) {
        const QString path = file(QStringLiteral("o%1.jpg").arg(c.orientation));
        ASSERT_TRUE(fw::saveJPEG(*stored, fw::Path::fromCarried(path), 95));
        // The tag is written after saving, so the stored pixels are the same in each case. With -n
        // the orientation is taken as a number, and -overwrite_original keeps the tool from
        // leaving a backup in the folder.
        ASSERT_EQ(QProcess::execute(QStringLiteral("exiftool"),
                                    {QStringLiteral("-q"), QStringLiteral("-n"),
                                     QStringLiteral("-overwrite_original"),
                                     QStringLiteral("-Orientation=%1").arg(c.orientation), path}),
                  0);
        EXPECT_EQ(fw::pictureSize(fw::Path::fromCarried(path)), c.size) << c.orientation;
        const fw::PicturePtr picture = fw::OpenAsPicture(fw::Path::fromCarried(path));
        ASSERT_NE(picture, nullptr) << c.orientation;
        ASSERT_EQ(QSize(picture->Width(), picture->Height()), c.size) << c.orientation;
        // The sample lies in the first quarter along the longer side and midway across the other:
        // (4, 8) in 32 x 16 and (8, 4) in 16 x 32. That is well away from the colour border, where
        // JPEG blurs.
        const QColor first =
            c.size.width() > c.size.height() ? picture->Pixel(4, 8) : picture->Pixel(8, 4);
        EXPECT_EQ(first.red() > first.blue(), c.redFirst) << c.orientation;
        // Scaled decoding covers the turned target.
        fw::PictureOpenOptions scaled;
        // The target is given in the turned picture's terms, 8 x 4 or 4 x 8, though the file
        // stores 32 x 16 in both cases. The result may be larger than the target but not smaller.
        scaled.targetSize = c.size / 4;
        const fw::PicturePtr small = fw::openPicture(fw::Path::fromCarried(path), scaled);
        ASSERT_NE(small, nullptr);
        EXPECT_GE(small->Width(), c.size.width() / 4) << c.orientation;
        EXPECT_GE(small->Height(), c.size.height() / 4) << c.orientation;
    }
}

// Rows and columns asked of a turned photo are those of the turned picture: they are the
// whole decode's pixels there, and nothing else is made.
TEST_F(Codecs, ABandOfATurnedPhotoIsTheWholeDecodesPixelsThere) {
    if (QProcess::execute(QStringLiteral("exiftool"), {QStringLiteral("-ver")}) != 0) {
        GTEST_SKIP() << "exiftool is not installed (scripts/setup.sh installs it)";
    }
    // The sides are unequal and neither is a multiple of eight, so swapped axes or an offset
    // counted from the wrong edge would change the pixels. Turned, the picture is 45 x 77.
    const fw::PicturePtr stored = noisyPicture(77, 45);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QString path = file(QStringLiteral("band%1.jpg").arg(orientation));
        ASSERT_TRUE(fw::saveJPEG(*stored, fw::Path::fromCarried(path), 90));
        ASSERT_EQ(QProcess::execute(QStringLiteral("exiftool"),
                                    {QStringLiteral("-q"), QStringLiteral("-n"),
                                     QStringLiteral("-overwrite_original"),
                                     QStringLiteral("-Orientation=%1").arg(orientation), path}),
                  0);
        const fw::PicturePtr whole = fw::OpenAsPicture(fw::Path::fromCarried(path));
        ASSERT_NE(whole, nullptr);
        const QRect all = whole->image().rect();
        // The first band is bounded on all four sides, the second spans the full width. Both end
        // above row 22, far from the bottom right corner that is examined below.
        for (const QRect band : {QRect(5, 3, 19, 17), QRect(0, 9, all.width(), 13)}) {
            fw::PictureOpenOptions options;
            options.firstRow = band.top();
            // QRect's bottom is the last row inside, while lastRow is the first one outside: the
            // band from row 3 with a height of 17 has its bottom at 19 and asks for lastRow 20.
            // Columns work the same way.
            options.lastRow = band.bottom() + 1;
            options.firstColumn = band.left();
            options.lastColumn = band.right() + 1;
            // Whole rows beside the band: stored columns under a quarter turn.
            for (const std::vector<int>& rows : {std::vector<int>(), std::vector<int>{0, 30, 44},
                                                 std::vector<int>{1, 2, all.height() - 1}}) {
                options.wholeRows = rows;
                const fw::PicturePtr part = fw::openPicture(fw::Path::fromCarried(path), options);
                ASSERT_NE(part, nullptr) << orientation;
                // A band comes in a picture of the full size, so its pixels sit at the same
                // coordinates as in the whole decode and can be compared in place.
                ASSERT_EQ(part->image().size(), all.size()) << orientation;
                EXPECT_EQ(part->image().copy(band), whole->image().copy(band)) << orientation;
                for (const int row : rows) {
                    const QRect line(0, row, all.width(), 1);
                    EXPECT_EQ(part->image().copy(line), whole->image().copy(line))
                        << orientation << ", row " << row;
                }
                // The corner pixel lies outside both bands, so it must be transparent unless its
                // row was asked for whole. Row 44 is the last one of an upright picture 45 high,
                // but not of a turned one 77 high, so the answer is worked out from the actual
                // height.
                const bool lastMade = std::count(rows.begin(), rows.end(), all.height() - 1) > 0;
                EXPECT_EQ(qAlpha(part->image().pixel(all.width() - 1, all.height() - 1)) == 0,
                          !lastMade)
                    << orientation;
            }
        }
    }
}

// A PNG asked for some rows is read row by row and keeps only those, with the pixels the
// whole decode gives there, in every kind of pixel the image plug-ins write.
TEST_F(Codecs, ABandOfAPngIsTheWholeDecodesPixelsThere) {
    // A width of 83 is no multiple of eight, so a one-bit row ends in a partly used byte, which a
    // row-by-row reader has to handle.
    QImage straight(83, 61, QImage::Format_ARGB32);
    quint32 state = 9;
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // At most 82 * 3 = 246 and 60 * 4 = 240, so red and green fit without wrapping, while
            // alpha runs through many values and exercises the conversion of half transparent
            // pixels.
            straight.setPixel(x, y, qRgba(x * 3, y * 4, int(state >> 24), (x * 7 + y) % 256));
        }
    }
    QImage palette = straight.convertToFormat(QImage::Format_Indexed8);
    // A transparent entry makes the PNG carry alpha for its palette, which the row reader must
    // apply as the whole decode does.
    palette.setColor(3, qRgba(10, 20, 30, 0)); // one entry transparent
    const std::pair<const char*, QImage> kinds[] = {
        {"RGBA", straight},
        {"RGB", straight.convertToFormat(QImage::Format_RGB32)},
        {"palette", palette},
        {"gray", straight.convertToFormat(QImage::Format_Grayscale8)},
        {"one bit", straight.convertToFormat(QImage::Format_Mono)},
        {"16 bits, left to the plug-ins", straight.convertToFormat(QImage::Format_RGBA64)},
    };
    for (const auto& [kind, image] : kinds) {
        const QString path = file(QStringLiteral("band.png"));
        ASSERT_TRUE(image.save(path, "PNG")) << kind;
        const fw::PicturePtr whole = fw::OpenAsPicture(fw::Path::fromCarried(path));
        ASSERT_NE(whole, nullptr) << kind;
        const QRect band(7, 11, 40, 23);
        fw::PictureOpenOptions options;
        options.firstRow = band.top();
        options.lastRow = band.bottom() + 1;
        options.firstColumn = band.left();
        options.lastColumn = band.right() + 1;
        // One row above the band, one inside it and the very last one. Row 20 is wanted both by
        // the band and as a whole row, and must come out complete, beyond the band's columns 7 to
        // 46.
        options.wholeRows = {0, 20, 60};
        const fw::PicturePtr part = fw::openPicture(fw::Path::fromCarried(path), options);
        ASSERT_NE(part, nullptr) << kind;
        ASSERT_EQ(part->image().size(), whole->image().size()) << kind;
        EXPECT_EQ(part->image().copy(band), whole->image().copy(band)) << kind;
        for (const int row : options.wholeRows) {
            const QRect line(0, row, 83, 1);
            EXPECT_EQ(part->image().copy(line), whole->image().copy(line)) << kind << " " << row;
        }
        // The kind is a plain character pointer, so the text is compared with strcmp; == would
        // compare addresses. The text must match the table entry above exactly.
        const bool banded = std::strcmp(kind, "16 bits, left to the plug-ins") != 0;
        // Pixel (82, 40) is in a row nobody asked for; (0, 11) is in the band's first row but left
        // of column 7. Their alphas in the source are 102 and 11, so a zero there means the pixel
        // was not made. The 16-bit file is decoded whole and shows both.
        EXPECT_EQ(part->image().pixel(82, 40) == 0, banded) << kind;
        EXPECT_EQ(part->image().pixel(0, 11) == 0, banded) << kind;
        // Rows counted in the half size a JPEG would be decoded at are not this PNG's: it is
        // made whole.
        options.targetSize = QSize(40, 30);
        // For a JPEG of 83 x 61 this target would mean a decode at 41 x 30, and the rows would be
        // counted there. Keeping only those rows of a full-size PNG would give the wrong ones, so
        // the expected result is the complete picture.
        const fw::PicturePtr scaledFor = fw::openPicture(fw::Path::fromCarried(path), options);
        ASSERT_NE(scaledFor, nullptr) << kind;
        EXPECT_EQ(scaledFor->image(), whole->image()) << kind;
    }
}

TEST_F(Codecs, WhatIsNotAPictureGivesNothing) {
    writeAll(file("text.jpg"), "just some text, not a picture\n");
    writeAll(file("empty.png"), QByteArray());
    ASSERT_TRUE(fw::savePNG(*noisyPicture(4, 4), fw::Path::fromCarried(file("real.png"))));
    ASSERT_TRUE(fw::saveJPEG(*noisyPicture(4, 4), fw::Path::fromCarried(file("real.jpg")), 80));
    // Three different causes, wrong content, no content and no file, must give the same quiet
    // answer from each reader: a null picture or an invalid size, without an exception.
    for (const char* name : {"text.jpg", "empty.png", "nothing-here.jpg"}) {
        EXPECT_EQ(fw::OpenAsPicture(fw::Path::fromCarried(file(name))), nullptr) << name;
        EXPECT_EQ(fw::OpenAsJPEG(fw::Path::fromCarried(file(name)), true), nullptr) << name;
        EXPECT_EQ(fw::OpenAsPNG(fw::Path::fromCarried(file(name))), nullptr) << name;
        EXPECT_FALSE(fw::pictureSize(fw::Path::fromCarried(file(name))).isValid()) << name;
    }
    // Each special opener takes its own format only; the generic one takes both.
    EXPECT_EQ(fw::OpenAsJPEG(fw::Path::fromCarried(file("real.png")), true), nullptr);
    EXPECT_EQ(fw::OpenAsPNG(fw::Path::fromCarried(file("real.jpg"))), nullptr);
    EXPECT_NE(fw::OpenAsPicture(fw::Path::fromCarried(file("real.png"))), nullptr);
    EXPECT_NE(fw::OpenAsPicture(fw::Path::fromCarried(file("real.jpg"))), nullptr);
    // A PNG cut short keeps its header but is refused, opened or checked.
    const QByteArray png = readAll(file("real.png"));
    // The last 12 bytes of a PNG are its closing IEND chunk: four for the length, four for the
    // type, four for the checksum. The pixel data is still complete, so this is the mildest cut,
    // and it is refused all the same.
    writeAll(file("cut.png"), png.left(png.size() - 12));
    // The size comes from the header at the front, so a valid size does not promise that the file
    // will open.
    EXPECT_TRUE(fw::pictureSize(fw::Path::fromCarried(file("cut.png"))).isValid());
    EXPECT_EQ(fw::OpenAsPicture(fw::Path::fromCarried(file("cut.png"))), nullptr);
    EXPECT_EQ(fw::OpenAsPNG(fw::Path::fromCarried(file("cut.png"))), nullptr);
    EXPECT_FALSE(fw::pictureLooksWhole(fw::Path::fromCarried(file("cut.png"))));
    EXPECT_TRUE(fw::pictureLooksWhole(fw::Path::fromCarried(file("real.png"))));
    EXPECT_FALSE(fw::pictureLooksWhole(fw::Path::fromCarried(file("text.jpg"))));
}

TEST_F(Codecs, ScaledDecodingCoversTheTarget) {
    ASSERT_TRUE(fw::saveJPEG(*noisyPicture(1000, 800), fw::Path::fromCarried(file("big.jpg")), 85));
    // Each target needs another scale of 1000 x 800: 300 x 200 takes 3/8, 120 x 700 exactly 7/8,
    // 999 x 10 the full size, 600 x 10 takes 5/8 and 10 x 590 takes 6/8. The side that needs the
    // larger scale decides.
    for (const QSize target :
         {QSize(300, 200), QSize(120, 700), QSize(999, 10), QSize(600, 10), QSize(10, 590)}) {
        auto pic = fw::OpenAsJPEG(fw::Path::fromCarried(file("big.jpg")), false, target);
        ASSERT_NE(pic, nullptr);
        const QSize got = pic->image().size();
        EXPECT_GE(got.width(), target.width()) << target.width() << "x" << target.height();
        EXPECT_GE(got.height(), target.height()) << target.width() << "x" << target.height();
        EXPECT_EQ(got, fw::jpegScaledDecodeSize(QSize(1000, 800), target));
    }
    EXPECT_EQ(fw::OpenAsJPEG(fw::Path::fromCarried(file("big.jpg")), false, QSize(300, 200))
                  ->image()
                  .size(),
              QSize(375, 300));
    // Here 2/8 gives 250 x 200, which meets the height exactly; equal counts as covering.
    EXPECT_EQ(fw::OpenAsJPEG(fw::Path::fromCarried(file("big.jpg")), false, QSize(200, 200))
                  ->image()
                  .size(),
              QSize(250, 200));
    // A target beyond the picture does not enlarge it: the decode stops at the full size, so
    // callers may get less than they asked for.
    EXPECT_EQ(fw::OpenAsJPEG(fw::Path::fromCarried(file("big.jpg")), false, QSize(2000, 2000))
                  ->image()
                  .size(),
              QSize(1000, 800));
}

// The direct decode gives the generic reader's pixels, for colour and grey files, in full and
// at a scale; a CMYK file still opens.
TEST_F(Codecs, DirectJpegDecodeMatchesTheGenericReader) {
    ASSERT_TRUE(
        fw::saveJPEG(*noisyPicture(203, 151), fw::Path::fromCarried(file("colour.jpg")), 90));
    QImage grey = noisyPicture(203, 151)->image().convertToFormat(QImage::Format_Grayscale8);
    ASSERT_TRUE(grey.save(file("grey.jpg"), "JPEG", 90));
    for (const char* name : {"colour.jpg", "grey.jpg"}) {
        // QImage's comparison also looks at the format, so the reference is brought to the one the
        // picture holds before the two are compared.
        const QImage reference =
            QImage(file(name)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const auto pic = fw::OpenAsPicture(fw::Path::fromCarried(file(name)));
        ASSERT_NE(pic, nullptr) << name;
        EXPECT_EQ(pic->image(), reference) << name;
        // Half of 203 x 151 is 101.5 x 75.5, rounded down to 101 x 75. At 3/8 the width would be
        // 76, short of the 100 asked for.
        const auto half = fw::OpenAsJPEG(fw::Path::fromCarried(file(name)), false, QSize(100, 70));
        ASSERT_NE(half, nullptr) << name;
        EXPECT_EQ(half->image().size(), QSize(101, 75)) << name;
        EXPECT_TRUE(half->image().pixelColor(50, 40).alpha() == 255) << name;
    }
    QProcess convert;
    convert.start(QStringLiteral("convert"), {file("colour.jpg"), QStringLiteral("-colorspace"),
                                              QStringLiteral("CMYK"), file("cmyk.jpg")});
    // Without a working convert this part is passed over in silence and the test still counts as
    // passed, because the comparisons above need no tool.
    if (convert.waitForFinished(30000) && convert.exitCode() == 0) {
        const auto cmyk = fw::OpenAsPicture(fw::Path::fromCarried(file("cmyk.jpg")));
        ASSERT_NE(cmyk, nullptr);
        EXPECT_EQ(cmyk->image().size(), QSize(203, 151));
    }
}

// At every scale the picture holds the codec's own pixels; where the codec rounds the size up
// (1003 x 803 at 3/8 makes 377 x 302), its last column and row are dropped.
TEST_F(Codecs, ScaledDecodeKeepsTheCodecsPixels) {
    ASSERT_TRUE(fw::saveJPEG(*noisyPicture(1003, 803), fw::Path::fromCarried(file("odd.jpg")), 90));
    if (QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty()) {
        GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is not installed";
    }
    for (const int eighths : {1, 3, 4, 5, 7, 8}) {
        // Rounding down makes the target the exact size expected at this scale: 3/8 of 1003 x 803
        // is 376 x 301. The next smaller scale gives 250 x 200 and does not cover it, so the
        // decoder has to choose 3/8.
        const QSize target((1003 * eighths) / 8, (803 * eighths) / 8);
        const auto picture = fw::OpenAsJPEG(fw::Path::fromCarried(file("odd.jpg")), false, target);
        ASSERT_NE(picture, nullptr) << eighths;
        ASSERT_EQ(picture->image().size(), target) << eighths;
        const QString ppm = file(QStringLiteral("odd%1.ppm").arg(eighths));
        ASSERT_EQ(QProcess::execute(QStringLiteral("djpeg"),
                                    {QStringLiteral("-scale"), QStringLiteral("%1/8").arg(eighths),
                                     QStringLiteral("-outfile"), ppm, file("odd.jpg")}),
                  0);
        const QImage codec = QImage(ppm).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_GE(codec.width(), target.width()) << eighths;
        // Cropping from the top left removes the codec's rounded-up last column and row. The
        // pixels must then be equal without tolerance, which would fail if the picture were
        // resampled to its size.
        EXPECT_EQ(picture->image(), codec.copy(QRect(QPoint(0, 0), target))) << eighths;
    }
}

// A band of rows, and of columns, is made exactly as the whole decode makes them; rows outside
// are not made, nor columns beyond the codec's whole iMCUs; damage outside the band still
// counts.
TEST_F(Codecs, BandDecodeMakesOnlyItsRowsExactly) {
    ASSERT_TRUE(
        fw::saveJPEG(*noisyPicture(1003, 803), fw::Path::fromCarried(file("colour.jpg")), 90));
    // The grey file has its own odd size, 517 x 389, and a single component, so its decode has no
    // chroma to spread over neighbouring pixels.
    ASSERT_TRUE(
        fw::saveJPEG(*fw::Picture::fromImage(noisyPicture(517, 389)->image().convertToFormat(
                         QImage::Format_Grayscale8)),
                     fw::Path::fromCarried(file("grey.jpg")), 90));
    // Every chroma sampling, where the codec's own encoder is at hand to make them.
    QStringList samplings;
    // Without cjpeg the list of samplings stays empty, and the cases for the two files above still
    // run.
    if (!QStandardPaths::findExecutable(QStringLiteral("cjpeg")).isEmpty()) {
        ASSERT_TRUE(noisyPicture(611, 457)
                        ->image()
                        .convertToFormat(QImage::Format_RGB888)
                        .save(file("source.ppm"), "PPM"));
        // The sampling sets the size of the codec's units, from 8 x 8 pixels for 1x1 to 16 x 16
        // for 2x2. Band edges fall differently in each, and subsampled chroma is smoothed across
        // unit borders, where a band decode could easily go wrong.
        for (const char* sampling : {"1x1", "2x1", "1x2", "2x2"}) {
            const QString name = QStringLiteral("sampled%1.jpg").arg(QLatin1String(sampling));
            ASSERT_EQ(
                QProcess::execute(QStringLiteral("cjpeg"),
                                  {QStringLiteral("-sample"), QLatin1String(sampling),
                                   QStringLiteral("-outfile"), file(name), file("source.ppm")}),
                0);
            samplings << name;
        }
    }
    // First is included and last is not, both counted in the picture scaled to eighths. The file
    // name is a bare pointer, so its text has to outlive the case.
    struct Case {
        const char* file;
        int eighths;
        int first;
        int last;
        int firstColumn = 0; // with lastColumn 0: every column
        int lastColumn = 0;
    };
    // The rows cover the top edge, the bottom edge, a single row, and 1 to 802, which leaves out
    // just the first and the last. With 803 rows, the band from 790 runs into a last unit that is
    // only partly filled, since 800 is the last multiple of 16.
    const Case cases[] = {
        {"colour.jpg", 8, 37, 411},
        {"colour.jpg", 8, 0, 16},
        {"colour.jpg", 8, 790, 803},
        {"colour.jpg", 8, 1, 802},
        {"colour.jpg", 3, 17, 200},
        {"colour.jpg", 5, 0, 1},
        {"grey.jpg", 8, 100, 101},
        {"grey.jpg", 3, 9, 130},
        {"colour.jpg", 8, 0, 803, 333, 701},  // columns only
        {"colour.jpg", 8, 37, 411, 16, 32},   // on iMCU boundaries
        {"colour.jpg", 8, 0, 803, 0, 500},    // from the left edge
        {"colour.jpg", 8, 0, 803, 600, 1003}, // to the right edge
        {"colour.jpg", 3, 17, 200, 101, 250}, // scaled
        {"grey.jpg", 8, 0, 389, 77, 78},      // one column
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // These arrays own the characters that the cases below point to. They must stay until the loop
    // over the cases is over; a pointer into a temporary would dangle.
    std::vector<QByteArray> names;
    for (const QString& name : samplings) {
        names.push_back(name.toLatin1());
    }
    for (const QByteArray& name : names) {
        // The source is 611 x 457, so 457 is every row at full size. At 3/8 it becomes 229 x 171,
        // and rows 20 to 150 and columns 33 to 150 still lie inside.
        all.push_back({name.constData(), 8, 101, 377});
        all.push_back({name.constData(), 3, 20, 150});
        all.push_back({name.constData(), 8, 0, 457, 121, 411});
        all.push_back({name.constData(), 3, 20, 150, 33, 150});
    }
    for (const Case& c : all) {
        const QString path = file(QString::fromLatin1(c.file));
        const QSize header = fw::pictureSize(fw::Path::fromCarried(path));
        fw::PictureOpenOptions options;
        // The target is the header size at the wanted scale, rounded down, so both opens settle on
        // that scale and the band's numbers mean the same rows in both. The whole decode is made
        // before the band is set on the same options.
        options.targetSize = QSize(header.width() * c.eighths / 8, header.height() * c.eighths / 8);
        const auto whole = fw::openPicture(fw::Path::fromCarried(path), options);
        options.firstRow = c.first;
        options.lastRow = c.last;
        options.firstColumn = c.firstColumn;
        options.lastColumn = c.lastColumn;
        const auto band = fw::openPicture(fw::Path::fromCarried(path), options);
        ASSERT_TRUE(whole && band) << c.file << c.eighths;
        // A last column of 0 stands for no limit, so the comparison then runs over the picture's
        // full width.
        const int firstColumn = c.lastColumn > 0 ? c.firstColumn : 0;
        const int lastColumn = c.lastColumn > 0 ? c.lastColumn : whole->Width();
        ASSERT_EQ(band->image().size(), whole->image().size()) << c.file << c.eighths;
        // Only a whole decode is opaque: the rows outside a band are transparent.
        EXPECT_TRUE(whole->opaque()) << c.file << c.eighths;
        EXPECT_FALSE(band->opaque()) << c.file << c.eighths;
        const QImage& w = whole->image();
        const QImage& b = band->image();
        // An iMCU is at most 16 columns at full size.
        const int reach = 16 * c.eighths / 8;
        for (int y = 0; y < b.height(); ++y) {
            const bool inBand = y >= c.first && y < c.last;
            const auto* made = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            const auto* decoded = reinterpret_cast<const QRgb*>(w.constScanLine(y));
            for (int x = 0; x < b.width(); ++x) {
                const bool kept = inBand && x >= firstColumn && x < lastColumn;
                // Columns within reach of the band may or may not be made, as the codec works in
                // whole units, so they go unchecked. For columns 101 to 250 at 3/8 the reach is 6:
                // columns up to 94 and from 256 on must be zero, while 95 to 100 and 250 to 255
                // are left open.
                const bool unmade = !inBand || x < firstColumn - reach || x >= lastColumn + reach;
                if (kept || unmade) {
                    ASSERT_EQ(made[x], kept ? decoded[x] : 0u)
                        << c.file << " at " << c.eighths << "/8, row " << y << ", column " << x
                        << " of " << firstColumn << " to " << lastColumn;
                }
            }
        }
    }

    // Damage early, late, and outside a band: the whole decode is made by two codecs, each
    // band by one.
    for (const int tenths : {3, 9}) {
        QByteArray data = readAll(file("colour.jpg"));
        // The same ten stray restart markers as in the corrupt file above, placed at three or nine
        // tenths of the bytes, so that the damage falls into the upper or the lower part of the
        // picture.
        for (qsizetype i = data.size() * tenths / 10; i < data.size() * tenths / 10 + 40; i += 4) {
            data[i] = char(0xFF);
            data[i + 1] = char(0xD3);
        }
        writeAll(file("damaged.jpg"), data);
        fw::PictureOpenOptions whole;
        EXPECT_EQ(fw::openPicture(fw::Path::fromCarried(file("damaged.jpg")), whole), nullptr)
            << tenths;
        fw::PictureOpenOptions outside;
        // The band is put at the far end from the damage: rows 700 to 802 when it is early, rows 0
        // to 79 when it is late. A strict open must refuse both, so a band cannot pass a file that
        // the whole decode would reject.
        outside.firstRow = tenths == 3 ? 700 : 0;
        outside.lastRow = tenths == 3 ? 803 : 80;
        EXPECT_EQ(fw::openPicture(fw::Path::fromCarried(file("damaged.jpg")), outside), nullptr)
            << tenths;
        // Allowing damage is the only change, so the refusal just before came from the damage and
        // not from the band.
        outside.allowDamaged = true;
        EXPECT_NE(fw::openPicture(fw::Path::fromCarried(file("damaged.jpg")), outside), nullptr)
            << tenths;
    }
}

// A file large enough for two codecs to share its rows gives the codec's own pixels whole,
// in a band and while another decode runs beside it (one codec each then).
TEST_F(Codecs, LargeJpegGivesTheCodecsPixelsHoweverManyCodecsMakeIt) {
    if (QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty()) {
        GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is not installed";
    }
    QImage source(3001, 2003, QImage::Format_RGB32);
    quint32 state = 99;
    for (int y = 0; y < source.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(source.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // Red and green change slowly while blue is noise, so a row that ended up in the wrong
            // place would differ from the codec's.
            row[x] = qRgb(x * 255 / 3001, y * 255 / 2003, int(state >> 24));
        }
    }
    const QString path = file("large.jpg");
    ASSERT_TRUE(source.save(path, "JPEG", 90));
    for (const int eighths : {8, 4}) {
        const QString ppm = file(QStringLiteral("large%1.ppm").arg(eighths));
        ASSERT_EQ(QProcess::execute(QStringLiteral("djpeg"),
                                    {QStringLiteral("-scale"), QStringLiteral("%1/8").arg(eighths),
                                     QStringLiteral("-outfile"), ppm, path}),
                  0);
        fw::PictureOpenOptions options;
        // At 4/8 this is 1500 x 1001, while the codec rounds up to 1501 x 1002; the copy below
        // cuts its image to the same size.
        options.targetSize = QSize(3001 * eighths / 8, 2003 * eighths / 8);
        const QImage codec = QImage(ppm)
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                 .copy(QRect(QPoint(0, 0), options.targetSize));
        const auto alone = fw::openPicture(fw::Path::fromCarried(path), options);
        ASSERT_NE(alone, nullptr) << eighths;
        EXPECT_EQ(alone->image(), codec) << eighths;

        // The async policy forces a thread of its own, so the two opens can overlap. The lambda
        // holds the options by reference: they may be changed again only after get() has returned,
        // as the band settings further down are.
        auto beside = std::async(std::launch::async, [&] {
            return fw::openPicture(fw::Path::fromCarried(path), options);
        });
        const auto together = fw::openPicture(fw::Path::fromCarried(path), options);
        const auto other = beside.get();
        ASSERT_TRUE(together && other) << eighths;
        EXPECT_EQ(together->image(), codec) << eighths;
        EXPECT_EQ(other->image(), codec) << eighths;

        // The rows scale with the picture: 300 to 1900 at full size become 150 to 950 at 4/8. The
        // band leaves out both ends but is tall enough to be worth sharing between codecs.
        options.firstRow = 300 * eighths / 8;
        options.lastRow = 1900 * eighths / 8;
        const auto band = fw::openPicture(fw::Path::fromCarried(path), options);
        ASSERT_NE(band, nullptr) << eighths;
        // Only the band's rows are compared, because the rest of the picture is transparent where
        // the codec's image has pixels.
        EXPECT_EQ(
            band->image().copy(0, options.firstRow, codec.width(),
                               options.lastRow - options.firstRow),
            codec.copy(0, options.firstRow, codec.width(), options.lastRow - options.firstRow))
            << eighths;
    }
}

// The codec's own encoder writes what the image plug-in wrote: the same pixels at every
// quality, from an opaque picture and from one laid on white.
TEST_F(Codecs, JpegEncodeGivesThePluginsPixels) {
    const auto opaque = noisyPicture(203, 151);
    auto translucent = noisyPicture(64, 48);
    // Fill writes the raw value into each pixel, so the colour must already be multiplied by its
    // alpha: red 200 at alpha 100 is stored as 78, green and blue 40 as 16.
    translucent->image().fill(qPremultiply(qRgba(200, 40, 40, 100)));
    for (const auto& picture : {opaque, translucent}) {
        for (const int quality : {0, 10, 60, 75, 100}) {
            const QByteArray ours = fw::jpegBytes(*picture, quality);
            QImage flat(picture->image().size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            // JPEG has no alpha, so the expected image is the picture painted over white. The
            // unnamed painter ends with this statement, which releases the image before the writer
            // reads it.
            QPainter(&flat).drawImage(0, 0, picture->image());
            QByteArray theirs;
            QBuffer buffer(&theirs);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            writer.setQuality(quality);
            ASSERT_TRUE(writer.write(flat));
            ASSERT_FALSE(ours.isEmpty()) << quality;
            // The decoded pixels are compared, and then the number of bytes, but not the bytes
            // themselves: the two files may differ in details that change neither.
            EXPECT_EQ(QImage::fromData(ours), QImage::fromData(theirs)) << quality;
            EXPECT_EQ(ours.size(), theirs.size()) << quality;
        }
    }
    ASSERT_TRUE(fw::saveJPEG(*opaque, fw::Path::fromCarried(file("saved.jpg")), 60));
    // Saving to a file must go through the same encoding as jpegBytes, so both decode to the same
    // picture at the same quality.
    EXPECT_EQ(QImage(file("saved.jpg")), QImage::fromData(fw::jpegBytes(*opaque, 60)));
}

TEST(JpegScale, SmallestCodecScaleThatCovers) {
    struct Case {
        QSize picture, target, expected;
    };
    // Sizes are rounded down before they are compared with the target. A quarter of 6002 x 4002 is
    // 1500 x 1000 and just covers; a quarter of 5998 x 3998 is 1499 x 999 and does not, so 3/8 is
    // taken, 2249 x 1499. An empty or invalid target means the full size.
    for (const Case& c : {
             Case{{6000, 4000}, {1920, 1080}, {2250, 1500}}, // 3/8
             Case{{6000, 4000}, {2251, 1080}, {3000, 2000}}, // 1/2
             Case{{6000, 4000}, {1500, 1000}, {1500, 1000}}, // 1/4
             Case{{6002, 4002}, {1500, 1000}, {1500, 1000}}, // sizes rounded down
             Case{{5998, 3998}, {1500, 1000}, {2249, 1499}},
             Case{{4000, 6000}, {1920, 1080}, {2000, 3000}}, // portrait: width decides
             Case{{4000, 6000}, {2001, 1080}, {2500, 3750}}, // 5/8
             Case{{4000, 6000}, {3001, 1080}, {3500, 5250}}, // 7/8
             Case{{4000, 6000}, {3501, 1080}, {4000, 6000}}, // only the full size covers
             Case{{8000, 800}, {1000, 100}, {1000, 100}},    // exactly 1/8
             Case{{8000, 800}, {1001, 100}, {2000, 200}},
             Case{{1920, 1080}, {1920, 1080}, {1920, 1080}}, // not smaller: full size
             Case{{1000, 800}, {0, 0}, {1000, 800}},
             Case{{1000, 800}, {-1, -1}, {1000, 800}},
         }) {
        EXPECT_EQ(fw::jpegScaledDecodeSize(c.picture, c.target), c.expected)
            << c.picture.width() << "x" << c.picture.height() << " -> " << c.target.width() << "x"
            << c.target.height();
    }
}

} // namespace
