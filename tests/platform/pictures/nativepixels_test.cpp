// The plug-ins' pixel form against the plain per-pixel conversion it replaced, byte for byte.

#include "platform/pictures/nativepixels.h"
#include "platform/pictures/picture.h"

#include <QRgb>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// The reference: one pixel at a time through Qt's (un)premultiplying.
void referenceToNative(const QImage& image, int depth, std::uint8_t* base, qsizetype rowBytes) {
    // Depth 24 gives 3 bytes per pixel (red, green, blue) and depth 32 gives 4, with alpha first.
    const int bpp = depth / 8;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* out = base + y * rowBytes;
        // Clearing the whole row sets the padding after the last pixel to 0. The tests compare
        // entire buffers, so the converter has to clear it too.
        std::memset(out, 0, static_cast<std::size_t>(rowBytes));
        for (int x = 0; x < image.width(); ++x, out += bpp) {
            // At depth 24 the alpha is dropped only after this step, so the premultiplied
            // half-transparent red 0x80800000 is stored as full red 255, 0, 0.
            const QRgb c = qUnpremultiply(line[x]);
            std::uint8_t* colour = out;
            if (bpp == 4) {
                out[0] = static_cast<std::uint8_t>(qAlpha(c));
                colour = out + 1;
            }
            colour[0] = static_cast<std::uint8_t>(qRed(c));
            colour[1] = static_cast<std::uint8_t>(qGreen(c));
            colour[2] = static_cast<std::uint8_t>(qBlue(c));
        }
    }
}

// The way back reads only the pixels, never the row padding. Three-byte pixels carry no alpha and
// come out opaque.
void referenceFromNative(const std::uint8_t* base, qsizetype rowBytes, int depth, QImage& image) {
    const int bpp = depth / 8;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* in = base + y * rowBytes;
        for (int x = 0; x < image.width(); ++x, in += bpp) {
            line[x] = bpp == 4 ? qPremultiply(qRgba(in[1], in[2], in[3], in[0]))
                               : qRgb(in[0], in[1], in[2]);
        }
    }
}

// Alpha drawn so that opaque runs, nearly opaque and transparent pixels and every other level
// all occur.
std::uint8_t randomAlpha(std::mt19937& random, int opaqueShare) {
    // With a share of 90, picks 0 to 89 give 255, 90 to 92 give 254, 93 to 95 give 0 and 96 to 99
    // a random level. A share of 100 gives opaque pixels only.
    const int pick = static_cast<int>(random() % 100);
    if (pick < opaqueShare) {
        return 255;
    }
    if (pick < opaqueShare + 3) {
        return 254; // one short of opaque, among opaque neighbours
    }
    return pick < opaqueShare + 6 ? 0 : static_cast<std::uint8_t>(random());
}

// The pixels stored without premultiplying can have a channel larger than their alpha, which no
// premultiplied colour has; the conversions have to agree on those as well.
QImage randomImage(std::mt19937& random, int w, int h, int opaqueShare) {
    QImage image(w, h, fw::Picture::kFormat);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::uint8_t a = randomAlpha(random, opaqueShare);
            const QRgb colour = random() & 0xffffff;
            // Mostly valid premultiplied pixels, now and then any bytes at all.
            line[x] = random() % 8 == 0 ? (QRgb(a) << 24 | colour)
                                        : qPremultiply((QRgb(a) << 24) | colour);
        }
    }
    return image;
}

// extraRowBytes comes on top of the row length rounded up to 4 bytes, and opaqueShare is the
// percentage handed to randomAlpha.
struct Shape {
    int width, height, extraRowBytes, opaqueShare;
};

// Widths 7, 8 and 9 give a converter that works on eight pixels at a time a short row, an exact
// one and one with a pixel left over.
const Shape kShapes[] = {
    {1, 1, 0, 50},   {7, 3, 0, 0},    {8, 2, 0, 100},   {9, 5, 4, 95},
    {37, 11, 0, 90}, {64, 9, 12, 99}, {131, 17, 0, 60}, {16, 4, 0, 100},
};

qsizetype rowBytesFor(const Shape& s, int depth) {
    // Rounds the row up to a multiple of 4 before adding the extra: 7 pixels at depth 24 take 21
    // bytes and become 24; 9 pixels with 4 extra take 27, then 28, then 32.
    return ((qsizetype(s.width) * (depth / 8) + 3) & ~qsizetype(3)) + s.extraRowBytes;
}

} // namespace

TEST(NativePixels, ToNativeMatchesThePlainConversion) {
    std::mt19937 random(11);
    for (const int depth : {24, 32}) {
        for (const Shape& s : kShapes) {
            for (int round = 0; round < 4; ++round) {
                const QImage image = randomImage(random, s.width, s.height, s.opaqueShare);
                const qsizetype rowBytes = rowBytesFor(s, depth);
                // The two buffers start with different bytes, so a byte that the converter leaves
                // unwritten, padding included, shows as a difference.
                std::vector<std::uint8_t> expected(rowBytes * s.height, 0xa5);
                std::vector<std::uint8_t> actual(rowBytes * s.height, 0x5a);
                referenceToNative(image, depth, expected.data(), rowBytes);
                fw::toNativePixels(image, depth, actual.data(), rowBytes);
                ASSERT_EQ(actual, expected) << depth << " " << s.width << "x" << s.height;
            }
        }
    }
}

TEST(NativePixels, FromNativeMatchesThePlainConversion) {
    std::mt19937 random(12);
    for (const int depth : {24, 32}) {
        for (const Shape& s : kShapes) {
            for (int round = 0; round < 4; ++round) {
                const qsizetype rowBytes = rowBytesFor(s, depth);
                // Native pictures from the host's own conversion plus bytes a plug-in wrote.
                std::vector<std::uint8_t> native(rowBytes * s.height);
                referenceToNative(randomImage(random, s.width, s.height, s.opaqueShare), depth,
                                  native.data(), rowBytes);
                // About a quarter of all bytes are replaced, alpha and padding among them, so
                // colours turn up beside an alpha they were not made for.
                for (std::size_t i = 0; i < native.size(); ++i) {
                    if (random() % 4 == 0) {
                        native[i] = static_cast<std::uint8_t>(random());
                    }
                }
                QImage expected(s.width, s.height, fw::Picture::kFormat);
                QImage actual(s.width, s.height, fw::Picture::kFormat);
                // Different starting colours expose any pixel that the converter skips.
                expected.fill(Qt::green);
                actual.fill(Qt::red);
                referenceFromNative(native.data(), rowBytes, depth, expected);
                fw::fromNativePixels(native.data(), rowBytes, depth, actual);
                ASSERT_EQ(actual, expected) << depth << " " << s.width << "x" << s.height;
                // Compares the raw buffers too, so the match does not rest on how QImage's ==
                // treats the format.
                ASSERT_EQ(0, std::memcmp(actual.constBits(), expected.constBits(),
                                         static_cast<std::size_t>(expected.sizeInBytes())));
            }
        }
    }
}

TEST(NativePixels, WhiteIsWhatAWhitePictureConvertsTo) {
    for (const int depth : {24, 32}) {
        for (const Shape& s : kShapes) {
            QImage white(s.width, s.height, fw::Picture::kFormat);
            white.fill(Qt::white);
            const qsizetype rowBytes = rowBytesFor(s, depth);
            std::vector<std::uint8_t> expected(rowBytes * s.height, 0xa5);
            std::vector<std::uint8_t> actual(rowBytes * s.height, 0x5a);
            referenceToNative(white, depth, expected.data(), rowBytes);
            // Gets only the dimensions, no picture, yet must also produce the zero padding: 7
            // pixels at depth 24 are 21 bytes of 255 followed by 3 zeros.
            fw::whiteNativePixels(s.width, s.height, depth, actual.data(), rowBytes);
            EXPECT_EQ(actual, expected) << depth << " " << s.width << "x" << s.height;
        }
    }
}
