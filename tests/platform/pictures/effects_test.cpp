/*
 * Runs the picture effects on small pictures made in memory and compares the results with
 * worked-out pixels or with rules that hold for a group of effects. The helpers build a picture
 * from a function of the position, and raw and sameBytes compare stored pixels exactly, alpha
 * included. Tables pair a name with a callable, so one loop puts many operations through the same
 * checks. Null, empty, NaN and out-of-range arguments get tests of their own, since the effects
 * answer them differently: with null, with a copy or with a clamped value.
 */
#include "platform/pictures/effects.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <QRgb>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using fw::PicturePtr;

using testsupport::filledPicture;

// Straight colours of a picture drawn from a function of the position.
PicturePtr drawn(int w, int h, const std::function<QColor(int, int)>& colourAt) {
    auto pic = fw::Picture::create(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pic->setPixel(x, y, colourAt(x, y));
        }
    }
    return pic;
}

// The three channels are equal, so a test can read the red one alone through redAt. Levels must
// lie in 0 to 255, because QColor turns values outside that range into an invalid colour.
PicturePtr grey(int w, int h, const std::function<int(int, int)>& levelAt) {
    return drawn(w, h, [&](int x, int y) {
        const int v = levelAt(x, y);
        return QColor(v, v, v);
    });
}

// Paints a plain rectangle with no clipping of its own, so callers pass areas that lie within the
// picture.
void paint(const PicturePtr& pic, int x0, int y0, int w, int h, const QColor& colour) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            pic->setPixel(x, y, colour);
        }
    }
}

// Reads the stored 32-bit word instead of going through Pixel, so a comparison also sees
// differences in alpha or in the last bit. It relies on an image with four bytes per pixel and
// does not check x or y.
QRgb raw(const PicturePtr& pic, int x, int y) {
    return reinterpret_cast<const QRgb*>(pic->image().constScanLine(y))[x];
}

int redAt(const PicturePtr& pic, int x, int y) {
    return pic->Pixel(x, y).red();
}

// Sizes are compared first, because the loops use a's size to index b. Both pointers are
// dereferenced, so neither may be null. Two empty pictures count as equal.
bool sameBytes(const PicturePtr& a, const PicturePtr& b) {
    if (a->Width() != b->Width() || a->Height() != b->Height()) {
        return false;
    }
    for (int y = 0; y < a->Height(); ++y) {
        for (int x = 0; x < a->Width(); ++x) {
            if (raw(a, x, y) != raw(b, x, y)) {
                return false;
            }
        }
    }
    return true;
}

// The largest difference among the four channels, so one tolerance bounds them all. (117, 117,
// 117) against (118, 116, 117) gives 1.
int maxChannelDifference(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
}

// ---------------------------------------------------------------------------------------------
// Per-pixel colour effects on one known pixel.

struct ColourCase {
    const char* name;
    // Takes only the source; the effect's own parameters are already bound inside the callable.
    std::function<PicturePtr(const PicturePtr&)> op;
    QColor input;
    QColor expected;
    // Allowed difference per channel: 0 where the result must be exact, 1 where a fraction may be
    // rounded either way.
    int tolerance;
};

TEST(ColourEffects, KnownPixels) {
    const QColor c(200, 100, 50);
    const QColor white(255, 255, 255);
    // The helpers return a lambda that captures its parameters by value. A capture by reference
    // would dangle once the table is built.
    auto gray = [](int type) {
        return [type](const PicturePtr& p) {
            return fw::GrayscaleEffect::Apply(p, type);
        };
    };
    auto filter = [](int r, int g, int b) {
        return [=](const PicturePtr& p) {
            return fw::ColorFilterEffect::Apply(p, r, g, b);
        };
    };
    // Expected values start from the luminance grey 124 and add twice the value to red and once to
    // green: 20 gives 164, 144, 124. The value is held within 10 to 55, so 80 gives 124 + 110 =
    // 234 and 124 + 55 = 179.
    auto sepia = [](int v) {
        return [v](const PicturePtr& p) {
            return fw::SepiaEffect::Apply(p, v);
        };
    };
    // The expectations fit a grey of (r + g + b) * 120 / 255, scaled by tint / 255, cut to a whole
    // number and clamped. A pixel of 100s gives 300 * 120 / 255 = 141. White gives 360, so red
    // stops at 255 and a green tint of 128 gives 180.
    auto tint = [](QColor t) {
        return [t](const PicturePtr& p) {
            return fw::TintPicture(p, QColor(120, 120, 120), t);
        };
    };
    const std::vector<ColourCase> cases = {
        {"average grey", gray(fw::GrayscaleEffect::kAverage), c, QColor(117, 117, 117), 1},
        {"lightness grey", gray(fw::GrayscaleEffect::kLightness), c, QColor(125, 125, 125), 1},
        {"Rec. 709 grey", gray(fw::GrayscaleEffect::kRec709), c, QColor(118, 118, 118), 1},
        {"luminance grey (type 3)", gray(3), c, QColor(124, 124, 124), 1},
        {"luminance keeps white", gray(3), white, white, 0},
        {"colour shift", filter(10, -20, 30), c, QColor(210, 80, 80), 0},
        {"colour shift clamps channels", filter(255, 0, -255), c, QColor(255, 100, 0), 0},
        {"+255 on 200 and -255 on 50", filter(255, 0, -255), QColor(200, 9, 50), QColor(255, 9, 0),
         0},
        {"shift beyond 255 acts as 255", filter(300, -400, 0), c, QColor(255, 0, 50), 0},
        {"sepia 20", sepia(20), c, QColor(164, 144, 124), 1},
        {"sepia 5 acts as 10", sepia(5), c, QColor(144, 134, 124), 1},
        {"sepia 80 acts as 55", sepia(80), c, QColor(234, 179, 124), 1},
        {"sepia keeps white white", sepia(55), white, white, 0},
        {"invert", [](const PicturePtr& p) { return fw::InvertEffect::Apply(p); }, c,
         QColor(55, 155, 205), 0},
        {"tint red", tint(QColor(255, 0, 0)), QColor(100, 100, 100), QColor(141, 0, 0), 0},
        {"tint black", tint(QColor(0, 0, 0)), c, QColor(0, 0, 0), 0},
        {"tint brightens beyond 255", tint(QColor(255, 128, 0)), white, QColor(255, 180, 0), 0},
    };
    for (const ColourCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each case gets its own source, so an effect that wrote to its input could not spoil the
        // next case.
        auto src = filledPicture(2, 2, tc.input);
        auto out = tc.op(src);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(out->Width(), 2);
        ASSERT_EQ(out->Height(), 2);
        // Source and effect are uniform here, so one pixel stands for the picture. The actual
        // colour is printed on failure because the difference alone would not tell which channel
        // is off.
        EXPECT_LE(maxChannelDifference(out->Pixel(1, 1), tc.expected), tc.tolerance)
            << out->Pixel(1, 1).name().toStdString();
        EXPECT_EQ(src->Pixel(1, 1), tc.input);
    }
}

// Types 0 to 3 would be the neighbours of the two refused values: 3 is accepted in the table
// above, 4 and -1 must give null. A default QColor is invalid, and as the grey weights it must be
// refused as well.
TEST(ColourEffects, UnknownGrayscaleTypeOrBadColourGivesNil) {
    auto src = filledPicture(2, 2, Qt::red);
    EXPECT_EQ(fw::GrayscaleEffect::Apply(src, 4), nullptr);
    EXPECT_EQ(fw::GrayscaleEffect::Apply(src, -1), nullptr);
    EXPECT_EQ(fw::TintPicture(src, QColor(), Qt::red), nullptr);
    EXPECT_EQ(fw::TintPicture(nullptr, QColor(120, 120, 120), Qt::red), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Rules every masked operation keeps.

struct MaskedOp {
    const char* name;
    // Called with source and mask in that order. A null mask means that the effect applies
    // everywhere.
    std::function<PicturePtr(const PicturePtr&, const PicturePtr&)> op;
};

// The one list that the masked tests loop over; an operation added here is put through all of
// their rules. Each entry must change some pixel in the left half of irregular(), or the check for
// a change fails.
std::vector<MaskedOp> maskedOps() {
    // The lambda for blend captures this pointer by value, so the fill lives on after the function
    // returns. It has the size of irregular() and of the masks.
    auto fill = filledPicture(6, 4, QColor(10, 220, 90));
    return {
        {"grayscale",
         [](auto s, auto m) {
             return fw::GrayscaleEffect::Apply(s, 3, m);
         }},
        {"colour shift",
         [](auto s, auto m) {
             return fw::ColorFilterEffect::Apply(s, 40, -60, 80, m);
         }},
        {"sepia",
         [](auto s, auto m) {
             return fw::SepiaEffect::Apply(s, 30, m);
         }},
        {"invert",
         [](auto s, auto m) {
             return fw::InvertEffect::Apply(s, m);
         }},
        {"smooth",
         [](auto s, auto m) {
             return fw::ConvolutionEffect::Smooth(s, 1, m);
         }},
        {"sharpen",
         [](auto s, auto m) {
             return fw::ConvolutionEffect::Sharpen(s, m);
         }},
        {"edge detect",
         [](auto s, auto m) {
             return fw::ConvolutionEffect::EdgeDetect(s, m);
         }},
        {"mean removal",
         [](auto s, auto m) {
             return fw::ConvolutionEffect::MeanRemoval(s, m);
         }},
        {"emboss",
         [](auto s, auto m) {
             return fw::ConvolutionEffect::Emboss(s, m);
         }},
        {"gaussian",
         [](auto s, auto m) {
             return fw::GaussianBlur(2).ApplyEffect(s, m);
         }},
        {"linear blur",
         [](auto s, auto m) {
             return fw::MotionBlur(s, 4, 30.0, 1, fw::kLinearBlur, m);
         }},
        {"radial blur",
         [](auto s, auto m) {
             return fw::MotionBlur(s, 4, 0.0, 10, fw::kRadialBlur, m);
         }},
        {"zoom blur",
         [](auto s, auto m) {
             return fw::MotionBlur(s, 4, 0.0, 20, fw::kZoomBlur, m);
         }},
        {"blend",
         [fill](auto s, auto m) {
             return fw::BlendEffect::Apply(s, fill, 0.7, m);
         }},
    };
}

// Irregular colours, so every effect changes every pixel's neighbourhood; two pixels are half
// transparent, one on each side of the mask.
PicturePtr irregular() {
    return drawn(6, 4, [](int x, int y) {
        // The translucent pixels are (0, 3) and (5, 0). Rows 1 and 2 are opaque throughout, which
        // the half-and-half test relies on when it reads row 1.
        const int alpha = (x == 0 && y == 3) || (x == 5 && y == 0) ? 128 : 255;
        // The remainders keep every channel within 0 to 255. Pixel (1, 1) becomes (124, 96, 110).
        return QColor((x * 83 + y * 41) % 256, (x * x * 29 + y * 67) % 256, (x * y * 97 + 13) % 256,
                      alpha);
    });
}

// Columns 0-2 black (effect), 3-5 white (source).
PicturePtr leftHalfMask() {
    auto mask = filledPicture(6, 4, Qt::white);
    paint(mask, 0, 0, 3, 4, Qt::black);
    return mask;
}

// For each operation the unmasked result serves as the reference: the masked one must equal it
// under black and equal the source under white, bit for bit.
TEST(MaskedEffects, BlackAreaTakesTheEffectWhiteAreaKeepsTheSource) {
    const auto src = irregular();
    // One source is shared by all operations, so a separate copy is needed to notice an operation
    // that writes to it.
    const auto before = src->copy();
    const auto mask = leftHalfMask();
    for (const MaskedOp& op : maskedOps()) {
        SCOPED_TRACE(op.name);
        auto whole = op.op(src, nullptr);
        auto masked = op.op(src, mask);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(masked, nullptr);
        ASSERT_EQ(masked->Width(), 6);
        ASSERT_EQ(masked->Height(), 4);
        EXPECT_TRUE(sameBytes(src, before)) << "the source changed";
        bool changed = false;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                // Effects work on the colour channels only, so alpha must survive even at the two
                // translucent pixels.
                EXPECT_EQ(qAlpha(raw(whole, x, y)), qAlpha(raw(src, x, y))) << x << "," << y;
                if (x < 3) {
                    // Column 2 borders on the white area. Equality there shows that blurs and
                    // convolutions still read source pixels from under the white part: the mask
                    // chooses what is written, not what is sampled.
                    EXPECT_EQ(raw(masked, x, y), raw(whole, x, y)) << x << "," << y;
                    // Without this an operation that returned a plain copy would pass every
                    // comparison above.
                    changed = changed || raw(whole, x, y) != raw(src, x, y);
                } else {
                    EXPECT_EQ(raw(masked, x, y), raw(src, x, y)) << x << "," << y;
                }
            }
        }
        EXPECT_TRUE(changed) << "the effect changed nothing";
    }
}

TEST(MaskedEffects, GreyMaskMixesHalfAndHalf) {
    const auto src = irregular();
    const auto mask = filledPicture(6, 4, QColor(128, 128, 128));
    for (const MaskedOp& op : maskedOps()) {
        SCOPED_TRACE(op.name);
        auto whole = op.op(src, nullptr);
        auto mixed = op.op(src, mask);
        ASSERT_NE(mixed, nullptr);
        for (int x = 0; x < 6; ++x) {
            // Row 1 has only opaque pixels, so alpha plays no part in the mix.
            const QRgb s = raw(src, x, 1), e = raw(whole, x, 1), m = raw(mixed, x, 1);
            EXPECT_NEAR(qRed(m), (qRed(s) + qRed(e)) / 2.0, 1.5) << x;
            EXPECT_NEAR(qBlue(m), (qBlue(s) + qBlue(e)) / 2.0, 1.5) << x;
        }
    }
}

// The mask is one column short. It must be refused rather than stretched or read past its edge,
// and a null source must give null with or without a mask.
TEST(MaskedEffects, WrongMaskSizeAndNilSourceGiveNil) {
    const auto src = irregular();
    const auto small = filledPicture(5, 4, Qt::black);
    for (const MaskedOp& op : maskedOps()) {
        SCOPED_TRACE(op.name);
        EXPECT_EQ(op.op(src, small), nullptr);
        EXPECT_EQ(op.op(nullptr, nullptr), nullptr);
        EXPECT_EQ(op.op(nullptr, small), nullptr);
    }
}

// An empty picture is valid input and gives an empty result, not null. Scaling differs: it refuses
// an empty source.
TEST(MaskedEffects, EmptySourceGivesEmptyPicture) {
    const auto empty = fw::Picture::create(0, 0);
    for (const MaskedOp& op : maskedOps()) {
        // The name is turned into a string because comparing two char pointers would compare
        // addresses. The text must match the entry in maskedOps().
        if (std::string(op.name) == "blend") {
            continue; // its fill picture is not empty
        }
        SCOPED_TRACE(op.name);
        auto out = op.op(empty, nullptr);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->Width(), 0);
        EXPECT_EQ(out->Height(), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Convolutions: a 5 x 5 grey 100 with 120 in the middle.

struct ConvolutionCase {
    const char* name;
    std::function<PicturePtr(const PicturePtr&)> op;
    // Expected levels at (2, 2), (2, 1), (1, 1) and (0, 0). The 3 x 3 neighbourhood of the corner
    // does not reach the bright pixel, so it shows what the kernel does to a flat area.
    int centre, direct, diagonal, corner;
};

// Smooth divides by the weight plus 8: weight 4 gives (800 + 480) / 12 = 106.7 in the centre and
// (700 + 400 + 120) / 12 = 101.7 beside it. Sharpen gives 5 * 120 - 400 = 200 and 500 - 420 = 80.
// Edge detection gives 960 - 800 = 160, and mean removal 1080 - 800 = 280, clamped to 255.
TEST(Convolution, KnownValuesAroundOneBrightPixel) {
    const auto src = grey(5, 5, [](int x, int y) { return x == 2 && y == 2 ? 120 : 100; });
    auto smooth = [](int w) {
        return [w](const PicturePtr& p) {
            return fw::ConvolutionEffect::Smooth(p, w);
        };
    };
    const std::vector<ConvolutionCase> cases = {
        {"smooth 1", smooth(1), 102, 102, 102, 100},
        {"smooth 4", smooth(4), 107, 102, 102, 100},
        // Weight -8 divides by 1: eight neighbours minus eight times the centre.
        {"smooth -8", smooth(-8), 0, 20, 20, 0},
        {"sharpen", [](auto p) { return fw::ConvolutionEffect::Sharpen(p); }, 200, 80, 100, 100},
        {"edge detect", [](auto p) { return fw::ConvolutionEffect::EdgeDetect(p); }, 160, 0, 0, 0},
        {"mean removal", [](auto p) { return fw::ConvolutionEffect::MeanRemoval(p); }, 255, 80, 80,
         100},
        {"emboss", [](auto p) { return fw::ConvolutionEffect::Emboss(p); }, 128, 148, 148, 128},
    };
    for (const ConvolutionCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto out = tc.op(src);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(redAt(out, 2, 2), tc.centre);
        EXPECT_EQ(redAt(out, 2, 1), tc.direct);
        EXPECT_EQ(redAt(out, 1, 1), tc.diagonal);
        EXPECT_EQ(redAt(out, 0, 0), tc.corner);
        // The other checks read red only; this one makes sure that blue went through the same
        // sums.
        EXPECT_EQ(out->Pixel(2, 1).blue(), tc.direct) << "channels differ";
    }
    // Emboss lights the side towards the bright pixel's lower right and darkens the other.
    EXPECT_EQ(redAt(fw::ConvolutionEffect::Emboss(src), 3, 3), 108);
}

// On a flat area of level c, smoothing gives c * (8 + w) / (8 + w), which is c for any weight but
// -8. Weight -9 has the divisor -1 and must still come out positive. The extreme weights would
// overflow in 32-bit sums, as with the largest int plus 8.
TEST(Convolution, UniformPictureStaysUniform) {
    const auto src = filledPicture(4, 3, QColor(90, 140, 200));
    for (int weight : {1, 4, 0, -7, -9, 1 << 30, std::numeric_limits<int>::min(),
                       std::numeric_limits<int>::max()}) {
        auto out = fw::ConvolutionEffect::Smooth(src, weight);
        ASSERT_NE(out, nullptr) << weight;
        EXPECT_TRUE(sameBytes(out, src)) << "smooth " << weight;
    }
    EXPECT_TRUE(sameBytes(fw::ConvolutionEffect::Sharpen(src), src));
    EXPECT_TRUE(sameBytes(fw::ConvolutionEffect::MeanRemoval(src), src));
    // The kernel's weights add up to 0, so a flat area turns black. Emboss also adds up to 0 but
    // then adds 128, hence the mid grey below.
    EXPECT_TRUE(sameBytes(fw::ConvolutionEffect::EdgeDetect(src), filledPicture(4, 3, Qt::black)));
    EXPECT_TRUE(
        sameBytes(fw::ConvolutionEffect::Emboss(src), filledPicture(4, 3, QColor(128, 128, 128))));
    // The divisor would be 0 here and 1 takes its place: 8c - 8c = 0 in each channel.
    EXPECT_TRUE(sameBytes(fw::ConvolutionEffect::Smooth(src, -8), filledPicture(4, 3, Qt::black)));
}

TEST(Convolution, EdgesRepeatTheBorderPixel) {
    // Sharpen at x = 2 sees 0 on the left and itself (90) right, above and below: 450 - 270.
    const auto row = grey(3, 1, [](int x, int) { return x == 2 ? 90 : 0; });
    auto out = fw::ConvolutionEffect::Sharpen(row);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(redAt(out, 0, 0), 0);
    // The sum is 0 * 5 - 90 = -90, which must clamp to 0 and not wrap round to a bright value.
    EXPECT_EQ(redAt(out, 1, 0), 0);
    EXPECT_EQ(redAt(out, 2, 0), 180);
    // With one pixel all nine samples are that pixel: 8 * 77 - 8 * 77 = 0 for edge detection and
    // 11 * 77 / 11 = 77 for weight 3.
    const auto dot = filledPicture(1, 1, QColor(77, 77, 77));
    EXPECT_EQ(redAt(fw::ConvolutionEffect::EdgeDetect(dot), 0, 0), 0);
    EXPECT_EQ(redAt(fw::ConvolutionEffect::Smooth(dot, 3), 0, 0), 77);
}

// ---------------------------------------------------------------------------------------------
// Gaussian blur

TEST(Gaussian, RadiusZeroOrLessGivesACopy) {
    const auto src = irregular();
    for (double r : {0.0, -3.0, std::nan("")}) {
        fw::GaussianBlur blur(r);
        auto out = blur.ApplyEffect(src);
        ASSERT_NE(out, nullptr) << r;
        // Compares the pointers: the caller must get a picture of its own even when nothing was
        // blurred.
        EXPECT_NE(out, src);
        EXPECT_TRUE(sameBytes(out, src)) << r;
    }
}

// The weights must add up to one whole, also where the kernel is far larger than the 9 x 7 picture
// and most samples fall outside it. A slight loss in the sum would darken the result and show up
// in sameBytes.
TEST(Gaussian, UniformStaysUniformAtAnyRadius) {
    const auto src = filledPicture(9, 7, QColor(30, 160, 250));
    for (double r : {1.0, 3.0, 50.0, 1e9}) {
        fw::GaussianBlur blur(r);
        // The constructor has set the same value already; the assignment shows that the radius is
        // also a public field that can be set later.
        blur.Radius = r;
        auto out = blur.ApplyEffect(src);
        ASSERT_NE(out, nullptr) << r;
        EXPECT_TRUE(sameBytes(out, src)) << r;
    }
}

// Radii above kMaxRadius are clamped, which bounds the kernel's size and the work for any input.
TEST(Gaussian, HugeRadiusActsAsTheMaximum) {
    const auto src = irregular();
    auto huge = fw::GaussianBlur(1e12).ApplyEffect(src);
    auto max = fw::GaussianBlur(fw::GaussianBlur::kMaxRadius).ApplyEffect(src);
    ASSERT_NE(huge, nullptr);
    EXPECT_TRUE(sameBytes(huge, max));
}

TEST(Gaussian, SpreadsAPointSymmetricallyAndKeepsItsEnergy) {
    // The point is 10 pixels from each edge and the radius is 4, so no part of the spread touches
    // the border.
    const auto src = grey(21, 21, [](int x, int y) { return x == 10 && y == 10 ? 255 : 0; });
    auto out = fw::GaussianBlur(4).ApplyEffect(src);
    ASSERT_NE(out, nullptr);
    int total = 0;
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 21; ++x) {
            total += redAt(out, x, y);
            EXPECT_EQ(redAt(out, x, y), redAt(out, 20 - x, y));
            // Equality under swapping x and y shows that rows and columns are blurred alike.
            // Together with the mirror check above it also gives symmetry from top to bottom.
            EXPECT_EQ(redAt(out, x, y), redAt(out, y, x));
        }
    }
    // Each pixel is rounded to a whole level. The spread covers up to 9 x 9 = 81 pixels, and half
    // a level on each comes to about 40.
    EXPECT_NEAR(total, 255, 40);
    EXPECT_LT(redAt(out, 10, 10), 255);
    for (int x = 10; x < 14; ++x) {
        EXPECT_GT(redAt(out, x, 10), redAt(out, x + 1, 10)) << x;
    }
    // Column 15 is 5 away from the point, one more than the radius.
    EXPECT_EQ(redAt(out, 15, 10), 0) << "the kernel reaches no further than the radius";
}

// ---------------------------------------------------------------------------------------------
// Motion, radial and zoom blur

TEST(MotionBlurTest, UniformStaysUniform) {
    const auto src = filledPicture(9, 7, QColor(30, 160, 250));
    for (int type : {fw::kLinearBlur, fw::kRadialBlur, fw::kZoomBlur}) {
        auto out = fw::MotionBlur(src, 4, 0.0, 1, type);
        ASSERT_NE(out, nullptr) << type;
        EXPECT_TRUE(sameBytes(out, src)) << type;
    }
}

// The third argument is the angle in degrees: 0 runs along x and 90 along y.
TEST(MotionBlurTest, LinearBlurRunsAlongItsAngle) {
    const auto rows = grey(8, 8, [](int, int y) { return y % 2 ? 255 : 0; });
    const auto columns = grey(8, 8, [](int x, int) { return x % 2 ? 255 : 0; });
    // Along the stripes nothing changes; across them they are averaged.
    EXPECT_TRUE(sameBytes(fw::MotionBlur(rows, 4, 0.0, 1, fw::kLinearBlur), rows));
    EXPECT_TRUE(sameBytes(fw::MotionBlur(columns, 4, 90.0, 1, fw::kLinearBlur), columns));
    auto across = fw::MotionBlur(columns, 4, 0.0, 1, fw::kLinearBlur);
    ASSERT_NE(across, nullptr);
    // The source is 0 at (4, 4). An even mix of both stripes would give about 127, and the wide
    // bounds allow for an uneven count of dark and bright samples.
    EXPECT_GT(redAt(across, 4, 4), 60);
    EXPECT_LT(redAt(across, 4, 4), 200);
}

TEST(MotionBlurTest, ZoomKeepsTheCentreRadialKeepsRings) {
    const auto checker = grey(21, 21, [](int x, int y) { return (x + y) % 2 ? 255 : 0; });
    auto zoom = fw::MotionBlur(checker, 4, 0.0, 1, fw::kZoomBlur);
    ASSERT_NE(zoom, nullptr);
    // The centre of a 21 x 21 picture is exactly pixel (10, 10), and zooming about it leaves it in
    // place, so its samples all read the same pixel. The corner moves the most and must change.
    EXPECT_EQ(raw(zoom, 10, 10), raw(checker, 10, 10));
    EXPECT_NE(raw(zoom, 0, 0), raw(checker, 0, 0));

    // A picture that depends only on the distance to the centre turns into itself.
    const auto rings =
        grey(41, 41, [](int x, int y) { return static_cast<int>(std::hypot(x - 20, y - 20) * 5); });
    auto radial = fw::MotionBlur(rings, 4, 0.0, 5, fw::kRadialBlur);
    ASSERT_NE(radial, nullptr);
    // Within the inscribed circle, where no sample leaves the picture.
    for (int y = 0; y < 41; ++y) {
        for (int x = 0; x < 41; ++x) {
            // The middle pixel is 20 away from each edge, so a circle of radius 19 stays within
            // the picture at every angle.
            if (std::hypot(x - 20, y - 20) > 19) {
                continue;
            }
            // The level rises by 5 for each pixel of distance, so a tolerance of 3 allows for
            // sampling between pixels but not for a shift by a whole ring.
            EXPECT_NEAR(redAt(radial, x, y), redAt(rings, x, y), 3) << x << "," << y;
        }
    }
}

// Unknown types, negative amounts and a NaN angle give null, a zero amount gives an unchanged
// picture, and huge values must still come back with a picture of full size. A NaN radius in the
// Gaussian blur, by contrast, gives a copy.
TEST(MotionBlurTest, ArgumentsOutsideTheRange) {
    const auto src = irregular();
    EXPECT_EQ(fw::MotionBlur(src, 4, 0.0, 1, 3), nullptr);
    EXPECT_EQ(fw::MotionBlur(src, 4, 0.0, 1, -1), nullptr);
    EXPECT_EQ(fw::MotionBlur(src, -1, 0.0, 1, fw::kZoomBlur), nullptr);
    EXPECT_EQ(fw::MotionBlur(src, 4, 0.0, -1, fw::kZoomBlur), nullptr);
    EXPECT_EQ(fw::MotionBlur(src, 4, std::nan(""), 1, fw::kLinearBlur), nullptr);
    EXPECT_TRUE(sameBytes(fw::MotionBlur(src, 0, 0.0, 1, fw::kZoomBlur), src));
    EXPECT_TRUE(sameBytes(fw::MotionBlur(src, 4, 0.0, 0, fw::kRadialBlur), src));
    for (int type : {fw::kLinearBlur, fw::kRadialBlur, fw::kZoomBlur}) {
        auto out = fw::MotionBlur(src, 1000000, 1e300, 1e300, type);
        ASSERT_NE(out, nullptr) << type;
        EXPECT_EQ(out->Width(), 6);
    }
}

TEST(MotionBlurTest, ReportsProgressToTheEnd) {
    std::vector<double> seen;
    // The callback comes after the mask, so a null mask has to be passed to reach it.
    auto out = fw::MotionBlur(filledPicture(10, 130, Qt::red), 4, 0.0, 1, fw::kZoomBlur, nullptr,
                              [&](double f) { seen.push_back(f); });
    ASSERT_NE(out, nullptr);
    ASSERT_FALSE(seen.empty());
    // The last report must be exactly 1.0, so a caller can take it as the end. Values may repeat
    // but must not go back.
    EXPECT_DOUBLE_EQ(seen.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

// ---------------------------------------------------------------------------------------------
// Blending

TEST(Blend, OpacityWhereTheFillMaskIsBlack) {
    const auto src = filledPicture(4, 2, QColor(200, 0, 0));
    const auto fill = filledPicture(4, 2, QColor(0, 0, 200));
    auto mask = filledPicture(4, 2, Qt::white);
    paint(mask, 0, 0, 2, 2, Qt::black);

    struct Case {
        double opacity;
        QColor left;
    };
    // Opacity is clamped to 0 to 1 and NaN counts as 0. At 0.5 the colours (200, 0, 0) and (0, 0,
    // 200) meet at (100, 0, 100).
    for (const Case& c : {Case{0.5, QColor(100, 0, 100)}, Case{1.0, QColor(0, 0, 200)},
                          Case{2.0, QColor(0, 0, 200)}, Case{-0.5, QColor(200, 0, 0)},
                          Case{std::nan(""), QColor(200, 0, 0)}}) {
        SCOPED_TRACE(c.opacity);
        auto out = fw::BlendEffect::Apply(src, fill, c.opacity, mask);
        ASSERT_NE(out, nullptr);
        EXPECT_LE(maxChannelDifference(out->Pixel(1, 1), c.left), 1);
        // These two pixels lie under the white half of the mask, so the source must stay exact at
        // every opacity.
        EXPECT_EQ(raw(out, 2, 0), raw(src, 2, 0));
        EXPECT_EQ(raw(out, 3, 1), raw(src, 3, 1));
    }
    auto everywhere = fw::BlendEffect::Apply(src, fill, 1.0);
    EXPECT_TRUE(sameBytes(everywhere, fill));
    EXPECT_EQ(src->Pixel(0, 0), QColor(200, 0, 0));
}

TEST(Blend, LocationAndSizePlaceTheFill) {
    const auto src = filledPicture(4, 2, Qt::white);
    const auto fill =
        drawn(2, 1, [](int x, int) { return x ? QColor(Qt::blue) : QColor(Qt::red); });
    // The fill's first pixel lands on (2, 1). Pixels outside the 2 x 1 area keep the source,
    // although the opacity is 1.
    auto placed = fw::BlendEffect::Apply(src, fill, 1.0, nullptr, QPoint(2, 1));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Pixel(2, 1), QColor(Qt::red));
    EXPECT_EQ(placed->Pixel(3, 1), QColor(Qt::blue));
    EXPECT_EQ(placed->Pixel(1, 1), QColor(Qt::white));
    EXPECT_EQ(placed->Pixel(2, 0), QColor(Qt::white));

    // An offset of -1 pushes the red pixel out of the picture, so the blue one must appear at x =
    // 0. Clipping has to skip the start of the fill, not move it.
    auto cut = fw::BlendEffect::Apply(src, fill, 1.0, nullptr, QPoint(-1, 0));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Pixel(0, 0), QColor(Qt::blue));
    EXPECT_EQ(cut->Pixel(1, 0), QColor(Qt::white));

    // With a size but no location the fill is stretched from the top left corner, here over the
    // whole source.
    auto stretched = fw::BlendEffect::Apply(src, filledPicture(1, 1, Qt::green), 1.0, nullptr,
                                            std::nullopt, QSize(4, 2));
    EXPECT_TRUE(sameBytes(stretched, filledPicture(4, 2, Qt::green)));
}

// The mask has to match the source's size, and a fill size with a zero side is refused rather than
// treated as nothing to draw.
TEST(Blend, BadArgumentsGiveNil) {
    const auto src = filledPicture(4, 2, Qt::white);
    const auto fill = filledPicture(4, 2, Qt::blue);
    EXPECT_EQ(fw::BlendEffect::Apply(nullptr, fill, 1.0), nullptr);
    EXPECT_EQ(fw::BlendEffect::Apply(src, nullptr, 1.0), nullptr);
    EXPECT_EQ(fw::BlendEffect::Apply(src, fill, 1.0, filledPicture(3, 2, Qt::black)), nullptr);
    EXPECT_EQ(fw::BlendEffect::Apply(src, fill, 1.0, nullptr, std::nullopt, QSize(0, 2)), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Scaling

TEST(Scale, ExactSizeAndUniformStaysUniform) {
    const QColor c(30, 160, 250);
    struct Case {
        int fromW, fromH, toW, toH;
    };
    // The cases enlarge, shrink and, with 2 x 200 to 300 x 1, do both at once on different axes.
    // Weights that do not add up to one whole would change the uniform colour.
    for (const Case& s : {Case{10, 6, 37, 23}, Case{37, 23, 5, 3}, Case{3, 3, 1, 1},
                          Case{2, 200, 300, 1}, Case{1, 1, 64, 48}}) {
        SCOPED_TRACE(testing::Message()
                     << s.fromW << "x" << s.fromH << " to " << s.toW << "x" << s.toH);
        const auto src = filledPicture(s.fromW, s.fromH, c);
        auto out = fw::ScaleEffect::BilinearScale(src, s.toW, s.toH);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->Width(), s.toW);
        EXPECT_EQ(out->Height(), s.toH);
        EXPECT_TRUE(sameBytes(out, filledPicture(s.toW, s.toH, c)));
    }
}

TEST(Scale, ShrinkingAveragesAndEnlargingInterpolates) {
    const auto pair = grey(2, 1, [](int x, int) { return x ? 255 : 0; });
    auto one = fw::ScaleEffect::BilinearScale(pair, 1, 1);
    ASSERT_NE(one, nullptr);
    // The mean of 0 and 255 is 127.5; picking either pixel alone would fail.
    EXPECT_NEAR(redAt(one, 0, 0), 128, 2);

    auto wide = fw::ScaleEffect::BilinearScale(pair, 8, 1);
    ASSERT_NE(wide, nullptr);
    // Levels must not fall from left to right, and the ends must stay within a quarter of the
    // range of the two source levels.
    for (int x = 0; x < 7; ++x) {
        EXPECT_LE(redAt(wide, x, 0), redAt(wide, x + 1, 0)) << x;
    }
    EXPECT_LT(redAt(wide, 0, 0), 64);
    EXPECT_GT(redAt(wide, 7, 0), 192);
}

TEST(Scale, BadSizesGiveNil) {
    const auto src = filledPicture(4, 4, Qt::red);
    EXPECT_EQ(fw::ScaleEffect::BilinearScale(src, 0, 4), nullptr);
    EXPECT_EQ(fw::ScaleEffect::BilinearScale(src, 4, -1), nullptr);
    // There is an upper limit on the side length as well, and 40000 is beyond it.
    EXPECT_EQ(fw::ScaleEffect::BilinearScale(src, 40000, 4), nullptr);
    EXPECT_EQ(fw::ScaleEffect::BilinearScale(nullptr, 4, 4), nullptr);
    // There is no pixel to sample in an empty source, so there is no sensible 4 x 4 result.
    EXPECT_EQ(fw::ScaleEffect::BilinearScale(fw::Picture::create(0, 0), 4, 4), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Mirroring

TEST(Flip, MirrorsInPlaceWithItsMask) {
    auto pic = drawn(3, 2, [](int x, int y) { return QColor(x * 100, y * 100, 7); });
    pic->setMask(grey(3, 2, [](int x, int) { return x == 0 ? 0 : 255; }));
    // The flip overwrites its argument, so the old pixels have to be copied first.
    const auto before = pic->copy();
    fw::Picture* const object = pic.get();
    fw::FlipEffect::ApplyInPlaceHorizontal(pic);
    // The same object must remain, so that others who hold it see the mirrored picture.
    EXPECT_EQ(pic.get(), object);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // With a width of 3, column x comes from column 2 - x; the middle column stays where
            // it is.
            EXPECT_EQ(raw(pic, x, y), raw(before, 2 - x, y)) << x << "," << y;
        }
    }
    // The mask's black column moves from 0 to 2 along with the pixels it belongs to. Left
    // unflipped, it would cover the wrong side.
    EXPECT_EQ(redAt(pic->Mask(), 2, 0), 0);
    EXPECT_EQ(redAt(pic->Mask(), 0, 0), 255);

    // There is no return value to check here: the call only has to come back without touching the
    // null pointer.
    fw::FlipEffect::ApplyInPlaceHorizontal(nullptr);
    auto empty = fw::Picture::create(0, 0);
    fw::FlipEffect::ApplyInPlaceHorizontal(empty);
    EXPECT_EQ(empty->Width(), 0);
}

} // namespace
