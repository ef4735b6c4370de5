/*
 * Tests the caps on a picture's sides and area, for plain numbers and for files. The check and its
 * throwing counterpart run over the same table and so must agree on each row. The file tests use
 * tiny PNGs with altered headers, so a huge size can be claimed without ever allocating it.
 */
#include "platform/core/exceptions.h"
#include "processor/picturelimits.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PictureLimits, SidesAndAreaAreCapped) {
    struct Case {
        long long width, height;
        bool allowed;
    };
    // 16384 x 8192 is 134217728 pixels, and the next row already goes over. 32767 x 4096 is
    // 134213632, just within the area, so that row tests the side alone.
    const Case cases[] = {
        {1, 1, true},
        {1920, 1080, true},
        {16384, 8192, true},   // exactly the largest area
        {16384, 8193, false},  // one row more
        {32767, 4096, true},   // the largest side
        {32768, 1, false},     // one pixel wider
        {30000, 30000, false}, // sides allowed, area not (3.6 GB)
        {100000, 100000, false},
        {0, 1080, false},
        {1920, -1, false},
        {4'000'000'000LL, 4'000'000'000LL, false}, // the product does not overflow first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(slproc::pictureSizeAllowed(c.width, c.height), c.allowed)
            << c.width << " x " << c.height;
        if (c.allowed) {
            EXPECT_NO_THROW(slproc::Module1::requirePictureSize(c.width, c.height));
        } else {
            EXPECT_THROW(slproc::Module1::requirePictureSize(c.width, c.height),
                         fw::OutOfBoundsException);
        }
    }
}

// A PNG of 16 x 16 whose header claims another size (its checksum mended).
QByteArray pngClaiming(quint32 width, quint32 height) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // PNG stores its numbers with the highest byte first. The width is at offset 16 and the height
    // at 20, after the signature, the chunk length and the chunk type.
    const auto put32 = [&](qsizetype at, quint32 v) {
        for (int k = 0; k < 4; ++k) {
            bytes[at + k] = char(v >> (24 - 8 * k));
        }
    };
    put32(16, width);
    put32(20, height);
    quint32 crc = 0xFFFFFFFFu;
    // The checksum covers the chunk type and its 13 data bytes, offsets 12 to 28, but not the
    // length before them. Without the new value a reader would reject the header.
    for (qsizetype i = 12; i < 29; ++i) {
        crc ^= uchar(bytes[i]);
        for (int k = 0; k < 8; ++k) {
            // The mask is all ones when the lowest bit is set and zero otherwise, which applies
            // the polynomial without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    put32(29, crc ^ 0xFFFFFFFFu);
    return bytes;
}

TEST(PictureLimits, FilesAreJudgedByTheirHeader) {
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.filePath(name);
    };
    EXPECT_TRUE(slproc::pictureFileAllowed(write("small.png", pngClaiming(16, 16))));
    EXPECT_TRUE(slproc::pictureFileAllowed(write("wide.png", pngClaiming(16384, 8192))));
    EXPECT_FALSE(slproc::pictureFileAllowed(write("area.png", pngClaiming(20000, 20000))));
    EXPECT_FALSE(slproc::pictureFileAllowed(write("side.png", pngClaiming(60000, 10))));
    // Without a readable header the opener decides.
    EXPECT_TRUE(slproc::pictureFileAllowed(write("text.png", "not a picture")));
    EXPECT_TRUE(slproc::pictureFileAllowed(dir.filePath("missing.png")));
}

} // namespace
