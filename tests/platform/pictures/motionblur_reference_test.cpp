// The motion, radial and zoom blurs against a plain per-pixel loop that places every sample
// from the blur's definition, byte for byte.

#include "platform/pictures/effects.h"
#include "platform/pictures/effects_pixels.h"

#include <QRgb>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace {

using fw::PicturePtr;
using namespace fw::effects_detail;

// A position in the source, in pixels, with whole numbers at pixel centres. It may be fractional
// or lie outside the picture; referenceBlur clamps it before reading.
struct Point {
    float x, y;
};

// Where sample `step` (from -repetitions / 2 to repetitions / 2) of the pixel at (x, y) lies,
// straight from the blur's definition: `distance` pixels apart along the direction `angle`
// (degrees counter-clockwise from the right, so up is -y); `distance` degrees apart on the
// circle about the centre (cx, cy); `distance` percent of the way to the centre apart.
Point samplePoint(int blurType, double step, double angle, double distance, float x, float y,
                  float cx, float cy) {
    // The offset from the centre, which the radial blur turns and the zoom blur scales. A pixel
    // exactly at the centre has offset 0, so all its samples fall on itself there.
    const float dx = x - cx, dy = y - cy;
    switch (blurType) {
    case fw::kLinearBlur: {
        // At angle 90, distance 3.7 and step 1 the cosine is about 0 and the sine 1, so the sample
        // lies 3.7 pixels above the pixel.
        const double radians = angle * std::numbers::pi / 180;
        return {x + static_cast<float>(step * distance * std::cos(radians)),
                y - static_cast<float>(step * distance * std::sin(radians))};
    }
    case fw::kRadialBlur: {
        // Because y grows downwards, positive steps turn clockwise on screen: a quarter turn takes
        // the offset (1, 0) to (0, 1), from right of the centre to below it.
        const double radians = step * distance * std::numbers::pi / 180;
        const auto cosine = static_cast<float>(std::cos(radians));
        const auto sine = static_cast<float>(std::sin(radians));
        return {cx + cosine * dx - sine * dy, cy + sine * dx + cosine * dy};
    }
    default: {
        // At distance 20, step 1 gives 1.2 (further out) and step -1 gives 0.8 (further in). Large
        // distances make the scale negative, which puts the sample on the far side of the centre.
        const auto scale = static_cast<float>(1 + step * distance / 100);
        return {cx + scale * dx, cy + scale * dy};
    }
    }
}

// The reference: every output pixel sums its bilinear samples one after another.
PicturePtr referenceBlur(const PicturePtr& src, int repetitions, double angle, double distance,
                         int blurType, const PicturePtr& mask) {
    // The mask goes to withNewStraight; the lambda itself never reads it and blurs every pixel at
    // full strength.
    return withNewStraight(src, mask, [&](const EffectInput& in, QImage& out) {
        const int w = out.width(), h = out.height();
        // This counts the gaps between samples, so the loop below takes one sample more: 4
        // repetitions give 5 samples, and 100 are cut to 64 and give 65.
        const int samples = std::min(repetitions, 64);
        const double spread = std::min(distance, 10000.0);
        const float share = 1.0f / static_cast<float>(samples + 1);
        // With an even width the centre falls between two pixels: width 2 gives 0.5, width 9 gives
        // 4.
        const float cx = (w - 1) / 2.0f, cy = (h - 1) / 2.0f;
        const float maxX = static_cast<float>(w - 1), maxY = static_cast<float>(h - 1);
        std::vector<const QRgb*> rows(h);
        for (int y = 0; y < h; ++y) {
            rows[y] = rowOf(in.straight, y);
        }
        for (int y = 0; y < h; ++y) {
            QRgb* o = rowOf(out, y);
            for (int x = 0; x < w; ++x) {
                float r = 0, g = 0, b = 0;
                for (int s = 0; s <= samples; ++s) {
                    // Dividing by 2.0 rather than 2 keeps the steps symmetric for odd counts: 1
                    // gives -0.5 and 0.5, 4 gives -2 to 2. With an odd count no sample has step 0.
                    const Point p =
                        samplePoint(blurType, s - samples / 2.0, angle, spread,
                                    static_cast<float>(x), static_cast<float>(y), cx, cy);
                    // Samples beyond an edge repeat the border pixels. The clamp also makes the
                    // coordinates non-negative, so the casts to int below round down.
                    const float sx = std::clamp(p.x, 0.0f, maxX);
                    const float sy = std::clamp(p.y, 0.0f, maxY);
                    const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
                    // At the right or bottom edge the neighbour would lie outside the picture. It
                    // falls back to the edge pixel, where the fraction is 0 and its weight with
                    // it.
                    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
                    const float fx = sx - x0, fy = sy - y0;
                    // The four weights add up to 1. With fx 0.25 and fy 0.5 they are 0.375, 0.125,
                    // 0.375 and 0.125 for p00, p10, p01 and p11.
                    const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy);
                    const float w01 = (1 - fx) * fy, w11 = fx * fy;
                    const QRgb p00 = rows[y0][x0], p10 = rows[y0][x1];
                    const QRgb p01 = rows[y1][x0], p11 = rows[y1][x1];
                    // The sums run in float in the order of s. Another order or precision can
                    // round differently and change a byte of the result. Alpha plays no part in
                    // the weights.
                    r += w00 * qRed(p00) + w10 * qRed(p10) + w01 * qRed(p01) + w11 * qRed(p11);
                    g += w00 * qGreen(p00) + w10 * qGreen(p10) + w01 * qGreen(p01) +
                         w11 * qGreen(p11);
                    b += w00 * qBlue(p00) + w10 * qBlue(p10) + w01 * qBlue(p01) + w11 * qBlue(p11);
                }
                // Adding 0.5 before the cast rounds to nearest: over 5 samples a sum of 636 gives
                // 127 and 639 gives 128. Alpha is that of the unblurred pixel, so only colour is
                // spread.
                o[x] = packStraight(static_cast<int>(r * share + 0.5f),
                                    static_cast<int>(g * share + 0.5f),
                                    static_cast<int>(b * share + 0.5f), qAlpha(rows[y][x]));
            }
        }
    });
}

// Any colours under random alpha, transparent and opaque pixels included.
PicturePtr randomPicture(std::mt19937& random, int w, int h) {
    auto pic = fw::Picture::create(w, h);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(pic->image().scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int pick = static_cast<int>(random() % 4);
            // About a quarter of the pixels are opaque, a quarter transparent and the rest of
            // random alpha. With alpha 0, qPremultiply clears the colour as well.
            const QRgb a = pick == 0 ? 255 : pick == 1 ? 0 : random() & 0xff;
            line[x] = qPremultiply((a << 24) | (random() & 0xffffff));
        }
    }
    return pic;
}

// Black, white and grey areas, so the effect, the source and mixes of both show.
PicturePtr randomMask(std::mt19937& random, int w, int h) {
    auto pic = fw::Picture::create(w, h);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(pic->image().scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int pick = static_cast<int>(random() % 3);
            const int v = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<int>(random() & 0xff);
            line[x] = qRgb(v, v, v);
        }
    }
    return pic;
}

// Two null pictures count as different, so a blur that fails on both sides cannot pass as a match.
bool sameBytes(const PicturePtr& a, const PicturePtr& b) {
    if (!a || !b || a->image().size() != b->image().size() ||
        a->image().format() != b->image().format() || a->Depth() != b->Depth()) {
        return false;
    }
    for (int y = 0; y < a->Height(); ++y) {
        if (std::memcmp(a->image().constScanLine(y), b->image().constScanLine(y),
                        std::size_t(a->Width()) * 4) != 0) {
            return false;
        }
    }
    return true;
}

struct BlurCase {
    int repetitions;
    double angle;
    double distance;
};

// The last entry of each row includes or follows a limit: 100 repetitions exceed the cap of 64,
// and a distance of 20000 exceeds the cap of 10000.
const BlurCase kCases[] = {
    {1, 0, 1},    {2, 30, 0.5},  {4, 0, 1},     {4, 123.4, 7.3}, {5, -45, 20},
    {7, 90, 3.7}, {13, 200, 60}, {64, 10, 2.5}, {100, 0, 250},   {3, 0, 20000},
};

struct Size {
    int width, height;
};

const Size kSizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {17, 11}, {40, 23}, {64, 65}};

} // namespace

TEST(MotionBlurReference, SameBytesAsThePlainLoop) {
    // The fixed seed gives the same pictures on each run. All cases draw from one generator, so
    // adding or reordering cases changes the pictures of those after them.
    std::mt19937 random(21);
    for (const int type : {fw::kLinearBlur, fw::kRadialBlur, fw::kZoomBlur}) {
        for (const Size& size : kSizes) {
            for (const BlurCase& c : kCases) {
                for (const bool masked : {false, true}) {
                    const PicturePtr src = randomPicture(random, size.width, size.height);
                    const PicturePtr mask =
                        masked ? randomMask(random, size.width, size.height) : nullptr;
                    const PicturePtr expected =
                        referenceBlur(src, c.repetitions, c.angle, c.distance, type, mask);
                    const PicturePtr actual =
                        fw::MotionBlur(src, c.repetitions, c.angle, c.distance, type, mask);
                    ASSERT_TRUE(sameBytes(actual, expected))
                        << "type " << type << " " << size.width << "x" << size.height << " rep "
                        << c.repetitions << " angle " << c.angle << " distance " << c.distance
                        << (masked ? " masked" : "");
                }
            }
        }
    }
}

// A picture large enough for rounding differences of a reordered sum to show, at the
// benchmark's settings and a few others.
TEST(MotionBlurReference, LargePicture) {
    std::mt19937 random(22);
    const PicturePtr src = randomPicture(random, 301, 199);
    const PicturePtr mask = randomMask(random, 301, 199);
    const BlurCase cases[] = {{4, 0, 1}, {7, 33, 3.7}, {13, -120, 20}};
    for (const int type : {fw::kLinearBlur, fw::kRadialBlur, fw::kZoomBlur}) {
        for (const BlurCase& c : cases) {
            // Unlike the test above, a mismatch here does not end the run, so one pass shows which
            // types and settings differ.
            EXPECT_TRUE(
                sameBytes(fw::MotionBlur(src, c.repetitions, c.angle, c.distance, type),
                          referenceBlur(src, c.repetitions, c.angle, c.distance, type, nullptr)))
                << type << " rep " << c.repetitions;
        }
        EXPECT_TRUE(sameBytes(fw::MotionBlur(src, 4, 0.0, 1, type, mask),
                              referenceBlur(src, 4, 0.0, 1, type, mask)))
            << type << " masked";
    }
}
