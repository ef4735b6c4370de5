/*
 * Translates rows between premultiplied 32-bit pixels and the packed byte forms of depth 32 and
 * 24. The public functions walk the rows and pick a row routine by depth, taking every depth but
 * 32 as three bytes a pixel. The 32-bit routines work in blocks of kBlock pixels, which lets
 * opaque stretches skip the alpha arithmetic, and finish the remainder one pixel at a time.
 */
#include "platform/pictures/nativepixels.h"

#include <QRgb>
#include <bit>
#include <cstring>

namespace fw {
namespace {

// Pixels are taken in blocks: a block whose pixels are all opaque needs no (un)premultiplying,
// and the test for it is one AND over the block.
constexpr int kBlock = 8;

// The word whose bytes in memory are A, R, G, B, from 0xAARRGGBB, and back.
inline std::uint32_t argbBytes(QRgb p) {
    if constexpr (std::endian::native == std::endian::little) {
        return __builtin_bswap32(p);
    } else {
        return p;
    }
}

// Copied with memcpy because a row may start at any address, and a direct 32-bit write needs
// alignment.
inline void store(std::uint8_t* out, std::uint32_t v) {
    std::memcpy(out, &v, sizeof v);
}

inline std::uint32_t load(const std::uint8_t* in) {
    std::uint32_t v;
    std::memcpy(&v, in, sizeof v);
    return v;
}

// ANDing keeps a bit only if every pixel has it, so the alpha byte stays 255 only when all eight
// are opaque. A single alpha of 254 clears its lowest bit.
inline bool allOpaque(const QRgb* p) {
    QRgb all = 0xffffffff;
    for (int k = 0; k < kBlock; ++k) {
        all &= p[k];
    }
    return qAlpha(all) == 255;
}

void rowToArgb(const QRgb* in, int w, std::uint8_t* out) {
    int x = 0;
    for (; x + kBlock <= w; x += kBlock) {
        if (allOpaque(in + x)) {
            for (int k = 0; k < kBlock; ++k) {
                store(out + 4 * (x + k), argbBytes(in[x + k]));
            }
        } else {
            for (int k = 0; k < kBlock; ++k) {
                store(out + 4 * (x + k), argbBytes(qUnpremultiply(in[x + k])));
            }
        }
    }
    // The last w % 8 pixels: for w = 19 the blocks cover 0 to 15 and this loop 16 to 18.
    for (; x < w; ++x) {
        store(out + 4 * x, argbBytes(qUnpremultiply(in[x])));
    }
}

void rowToRgb(const QRgb* in, int w, std::uint8_t* out) {
    for (int x = 0; x < w; ++x, out += 3) {
        const QRgb c = qUnpremultiply(in[x]);
        out[0] = static_cast<std::uint8_t>(qRed(c));
        out[1] = static_cast<std::uint8_t>(qGreen(c));
        out[2] = static_cast<std::uint8_t>(qBlue(c));
    }
}

void rowFromArgb(const std::uint8_t* in, int w, QRgb* out) {
    int x = 0;
    for (; x + kBlock <= w; x += kBlock) {
        std::uint32_t all = 0xffffffff;
        // The block is written unpremultiplied while its alphas are gathered; only if one of them
        // is below 255 does a second pass premultiply it in place.
        for (int k = 0; k < kBlock; ++k) {
            out[x + k] = argbBytes(load(in + 4 * (x + k)));
            all &= out[x + k];
        }
        if (qAlpha(all) != 255) {
            for (int k = 0; k < kBlock; ++k) {
                out[x + k] = qPremultiply(out[x + k]);
            }
        }
    }
    for (; x < w; ++x) {
        out[x] = qPremultiply(argbBytes(load(in + 4 * x)));
    }
}

void rowFromRgb(const std::uint8_t* in, int w, QRgb* out) {
    for (int x = 0; x < w; ++x, in += 3) {
        out[x] = qRgb(in[0], in[1], in[2]);
    }
}

} // namespace

void toNativePixels(const QImage& image, int depth, std::uint8_t* base, qsizetype rowBytes) {
    const int w = image.width();
    const qsizetype used = qsizetype(w) * (depth / 8);
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* out = base + y * rowBytes;
        if (depth == 32) {
            rowToArgb(in, w, out);
        } else {
            rowToRgb(in, w, out);
        }
        // With width 5, depth 24 and rowBytes 16, 15 bytes are used and one is cleared. A rowBytes
        // below used would wrap to a huge count here.
        std::memset(out + used, 0, static_cast<std::size_t>(rowBytes - used));
    }
}

void whiteNativePixels(int width, int height, int depth, std::uint8_t* base, qsizetype rowBytes) {
    const qsizetype used = qsizetype(width) * (depth / 8);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = base + y * rowBytes;
        // Bytes of 0xff are white in both depths, and at depth 32 they also give alpha 255.
        std::memset(out, 0xff, static_cast<std::size_t>(used));
        std::memset(out + used, 0, static_cast<std::size_t>(rowBytes - used));
    }
}

void fromNativePixels(const std::uint8_t* base, qsizetype rowBytes, int depth, QImage& image) {
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* in = base + y * rowBytes;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (depth == 32) {
            rowFromArgb(in, w, out);
        } else {
            rowFromRgb(in, w, out);
        }
    }
}

} // namespace fw
