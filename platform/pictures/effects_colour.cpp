// Per-pixel colour effects: grayscale, colour shift, sepia, inversion, tint; and the mirror.

#include "platform/pictures/effects.h"
#include "platform/pictures/effects_pixels.h"

#include <algorithm>

namespace fw {

using namespace effects_detail;

namespace {

// Weights in 1/65536, summing to 65536 so white stays white.
inline int weightedGrey(int r, int g, int b, int wr, int wg, int wb) {
    // 32768 is half of 65536, so the shift rounds to nearest instead of down. Pure red with weight
    // 19595 gives 255 * 19595 = 4996725, plus 32768 = 5029493, shifted to 76.
    return (wr * r + wg * g + wb * b + 32768) >> 16;
}

inline int luminance(int r, int g, int b) {
    return weightedGrey(r, g, b, 19595, 38470, 7471);
}

} // namespace

PicturePtr GrayscaleEffect::Apply(const PicturePtr& src, int grayscaleType,
                                  const PicturePtr& mask) {
    // The return type is spelled out because the default case returns nullptr, which could not be
    // deduced together with PicturePtr.
    return guarded([&]() -> PicturePtr {
        // Takes the grey formula as a parameter, so each case gets its own pixel loop. The formula
        // receives r, g and b by value, so it has read the three channels before any is
        // overwritten.
        auto run = [&](auto grey) {
            return mapColours(src, mask,
                              [grey](int& r, int& g, int& b) { r = g = b = grey(r, g, b); });
        };
        switch (grayscaleType) {
        case kAverage:
            // The 1 rounds the third to nearest: a sum of 4 gives 1, a sum of 5 gives 2.
            return run([](int r, int g, int b) { return (r + g + b + 1) / 3; });
        case kLightness:
            return run([](int r, int g, int b) {
                // Halves round up: a maximum of 200 and a minimum of 55 give 256 / 2 = 128.
                return (std::max({r, g, b}) + std::min({r, g, b}) + 1) / 2;
            });
        case kRec709:
            return run(
                [](int r, int g, int b) { return weightedGrey(r, g, b, 13933, 46871, 4732); });
        case kLuminance:
            return run(luminance);
        default:
            return nullptr;
        }
    });
}

PicturePtr ColorFilterEffect::Apply(const PicturePtr& src, int red, int green, int blue,
                                    const PicturePtr& mask) {
    // Beyond +-255 every channel saturates anyway; limiting keeps the sums in range.
    const int dr = std::clamp(red, -255, 255);
    const int dg = std::clamp(green, -255, 255);
    const int db = std::clamp(blue, -255, 255);
    return guarded([&] {
        return mapColours(src, mask, [=](int& r, int& g, int& b) {
            r += dr;
            g += dg;
            b += db;
        });
    });
}

PicturePtr SepiaEffect::Apply(const PicturePtr& src, int value, const PicturePtr& mask) {
    const int v = std::clamp(value, kMinValue, kMaxValue);
    return guarded([&] {
        return mapColours(src, mask, [v](int& r, int& g, int& b) {
            const int y = luminance(r, g, b);
            // y was taken before r changes, so the three channels derive from the original colour.
            // With y = 100 and v = 20 the pixel becomes 140, 120, 100; mapColours limits sums
            // outside 0..255.
            r = y + 2 * v;
            g = y + v;
            b = y;
        });
    });
}

PicturePtr InvertEffect::Apply(const PicturePtr& src, const PicturePtr& mask) {
    return guarded([&] {
        return mapColours(src, mask, [](int& r, int& g, int& b) {
            // This needs un-premultiplied values: a premultiplied 0 under alpha 128 would become
            // 255, more than its alpha allows.
            r = 255 - r;
            g = 255 - g;
            b = 255 - b;
        });
    });
}

namespace {

void mirrorRows(QImage& image) {
    if (image.isNull()) {
        return;
    }
    // rowOf reads rows as QRgb, so pixels must be four bytes wide. Any 32-bit format may stay, as
    // whole pixels are swapped and their channels never looked at.
    if (image.depth() != 32) {
        image.convertTo(Picture::kFormat);
    }
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = rowOf(image, y);
        std::reverse(row, row + image.width());
    }
}

} // namespace

// Changes the given picture itself instead of returning a new one.
void FlipEffect::ApplyInPlaceHorizontal(const PicturePtr& src) {
    if (!src) {
        return;
    }
    mirrorRows(src->image());
    // The attached mask is mirrored along, so it still covers the same parts of the picture. A
    // mask of another size stays as it is.
    const PicturePtr& mask = src->Mask();
    if (mask && mask->Width() == src->Width() && mask->Height() == src->Height()) {
        mirrorRows(mask->image());
    }
}

PicturePtr TintPicture(const PicturePtr& src, const QColor& base, const QColor& tint) {
    if (!base.isValid() || !tint.isValid()) {
        return nullptr;
    }
    // The base colour's channels are weights for the grey and are not normalised to sum to 1. With
    // a white base, pixel (100, 50, 20) gives grey 170, and tint (255, 128, 0) turns that into
    // (170, 85, 0). Grey can reach 765, so the limit in mapColours matters here. The alpha of both
    // colours is not read.
    const double wr = base.red() / 255.0, wg = base.green() / 255.0, wb = base.blue() / 255.0;
    const double tr = tint.red() / 255.0, tg = tint.green() / 255.0, tb = tint.blue() / 255.0;
    return guarded([&] {
        return mapColours(src, nullptr, [=](int& r, int& g, int& b) {
            const int grey = static_cast<int>((wr * r + wg * g) + wb * b);
            r = static_cast<int>(grey * tr);
            g = static_cast<int>(grey * tg);
            b = static_cast<int>(grey * tb);
        });
    });
}

} // namespace fw
