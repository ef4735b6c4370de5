/*
 * Checks the whole-picture filters and the crop. A table compares each filter with a direct call
 * of the effect behind it, using the values expected after limiting, so it tests the choice of
 * effect and arguments, not the effect's own mathematics. Those filters put a new picture into the
 * caller's pointer and leave the old one alone, while the flip works in place. A nil picture
 * passes through the filters quietly but makes the crop throw.
 */
#include "shared/filters/filterranges.h"
#include "shared/filters/filters.h"

#include "tests/shared/filters/filterpictures.h"

#include "platform/core/exceptions.h"
#include "platform/pictures/effects.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace filtertest;
using fw::PicturePtr;

TEST(WholePictureFilters, EachMatchesItsEffectWithTheGivenValues) {
    const auto src = gradient(12, 9);
    // The expected picture is made from src while the table is built, so src must stay unchanged
    // for all the rows.
    struct Case {
        const char* name;
        std::function<void(PicturePtr&)> filter;
        PicturePtr expected;
    };
    // Where a row's two values differ, it shows a limit or an ignored argument. Sepia is held to
    // 10-55, the gaussian level to 1-20 and a tint shift to -255 to 255. Both blurs use fixed
    // values whatever they are given. "12px" counts as 12.
    const Case cases[] = {
        {"grayscale", [](PicturePtr& p) { Filters::grayscalePicture(QStringLiteral("x"), p); },
         fw::GrayscaleEffect::Apply(src, fw::GrayscaleEffect::kLuminance)},
        {"sepia 5", [](PicturePtr& p) { Filters::SepiaPicture(5, p); },
         fw::SepiaEffect::Apply(src, 10)},
        {"sepia 80", [](PicturePtr& p) { Filters::SepiaPicture(80, p); },
         fw::SepiaEffect::Apply(src, 55)},
        {"sepia 30", [](PicturePtr& p) { Filters::SepiaPicture(30, p); },
         fw::SepiaEffect::Apply(src, 30)},
        {"zoom blur", [](PicturePtr& p) { Filters::blurPicture(9, 3, p); },
         fw::MotionBlur(src, 4, 0.0, 1, fw::kZoomBlur)},
        {"radial blur", [](PicturePtr& p) { Filters::RadialBlurPicture(2, 7, p); },
         fw::MotionBlur(src, 4, 0.0, 1, fw::kRadialBlur)},
        {"edge detect", [](PicturePtr& p) { Filters::edgeDetectPicture(p); },
         fw::ConvolutionEffect::EdgeDetect(src)},
        {"sharpen", [](PicturePtr& p) { Filters::SharpenPicture(p); },
         fw::ConvolutionEffect::Sharpen(src)},
        {"smooth 4", [](PicturePtr& p) { Filters::smoothPicture(4, p); },
         fw::ConvolutionEffect::Smooth(src, 4)},
        {"smooth -8", [](PicturePtr& p) { Filters::smoothPicture(-8, p); },
         fw::ConvolutionEffect::Smooth(src, -8)},
        {"emboss", [](PicturePtr& p) { Filters::embossPicture(p); },
         fw::ConvolutionEffect::Emboss(src)},
        {"inverse", [](PicturePtr& p) { Filters::inversePicture(p); },
         fw::InvertEffect::Apply(src)},
        {"mean removal", [](PicturePtr& p) { Filters::meanPicture(p); },
         fw::ConvolutionEffect::MeanRemoval(src)},
        {"gaussian 7", [](PicturePtr& p) { Filters::GaussianPicture(7, p); },
         fw::GaussianBlur(7).ApplyEffect(src)},
        {"gaussian 0", [](PicturePtr& p) { Filters::GaussianPicture(0, p); },
         fw::GaussianBlur(1).ApplyEffect(src)},
        {"gaussian 99", [](PicturePtr& p) { Filters::GaussianPicture(99, p); },
         fw::GaussianBlur(20).ApplyEffect(src)},
        {"tint 300 -400 empty",
         [](PicturePtr& p) {
             Filters::ImageTint(QStringLiteral("300"), QStringLiteral("-400"), QString(), p);
         },
         fw::ColorFilterEffect::Apply(src, 255, -255, 0)},
        {"tint 12px 0 -7",
         [](PicturePtr& p) {
             Filters::ImageTint(QStringLiteral("12px"), QStringLiteral("0"), QStringLiteral("-7"),
                                p);
         },
         fw::ColorFilterEffect::Apply(src, 12, 0, -7)},
        {"colour adjust", [](PicturePtr& p) { Filters::imageColorAdjust(QColor(0, 128, 255), p); },
         fw::TintPicture(src, QColor(120, 120, 120), QColor(0, 128, 255))},
    };
    for (const Case& c : cases) {
        // Checked on its own because samePixels is also false for a nil picture, and an effect
        // that gave no result would look like a wrong filter.
        ASSERT_TRUE(c.expected) << c.name;
        PicturePtr picture = src->copy();
        // Holds the old picture, so the checks below can tell a replacement from a change in
        // place.
        const PicturePtr before = picture;
        c.filter(picture);
        EXPECT_TRUE(samePixels(picture, c.expected)) << c.name;
        EXPECT_NE(picture, before) << c.name << ": a new picture replaces the old";
        EXPECT_TRUE(samePixels(before, src)) << c.name << ": the old picture is unchanged";
    }
}

TEST(WholePictureFilters, BlurArgumentsHaveNoEffect) {
    const auto src = gradient(10, 10);
    PicturePtr a = src->copy(), b = src->copy(), c = src->copy(), d = src->copy();
    Filters::blurPicture(1, 1, a);
    // A negative and a very large argument, which would surely show if the blur used them.
    Filters::blurPicture(-50, 1000, b);
    Filters::RadialBlurPicture(1, 1, c);
    Filters::RadialBlurPicture(10, -3, d);
    EXPECT_TRUE(samePixels(a, b));
    EXPECT_TRUE(samePixels(c, d));
    // The two kinds of blur must still differ from each other, otherwise the equal results above
    // would prove little.
    EXPECT_FALSE(samePixels(a, c));
}

TEST(WholePictureFilters, ShiftLevelsAreLimited) {
    // Numbers outside -255 to 255 move to the nearer limit, so 300 gives 255.
    EXPECT_EQ(Filters::shiftLevel(QStringLiteral("300")), 255);
    EXPECT_EQ(Filters::shiftLevel(QStringLiteral("-400")), -255);
    // An empty text means no shift and is not an error.
    EXPECT_EQ(Filters::shiftLevel(QString()), 0);
    EXPECT_EQ(Filters::shiftLevel(QStringLiteral("00")), 0);
    // The fraction is dropped, not rounded: 17.9 gives 17.
    EXPECT_EQ(Filters::shiftLevel(QStringLiteral("17.9")), 17);
}

TEST(WholePictureFilters, ColourAdjustmentLimitsEveryChannel) {
    // White greys to 360 with the weights of RGB(120, 120, 120); 360 x 200 / 255 is over 255.
    PicturePtr white = filledPicture(4, 4, Qt::white);
    Filters::imageColorAdjust(QColor(200, 255, 0), white);
    // Green is 360 x 255 / 255 = 360 and also limited to 255. Blue is multiplied by 0.
    EXPECT_EQ(white->Pixel(2, 2), QColor(255, 255, 0));
    PicturePtr grey = filledPicture(4, 4, QColor(100, 100, 100));
    Filters::imageColorAdjust(QColor(255, 0, 0), grey);
    // 100 greys to 100 x 360 / 255 = 141, which is below the limit and so shows the weights
    // themselves.
    EXPECT_EQ(grey->Pixel(0, 3), QColor(141, 0, 0));
}

TEST(WholePictureFilters, FlipMirrorsInPlace) {
    const auto src = gradient(7, 3);
    PicturePtr picture = src->copy();
    const PicturePtr before = picture;
    Filters::FlipH(picture);
    // The same object, now mirrored. A caller who needs the original has to copy it first, as this
    // test does.
    EXPECT_EQ(picture, before);
    for (int x = 0; x < 7; ++x) {
        // In a width of 7, column x takes its pixel from column 6 - x: 0 and 6 change places and
        // column 3 stays.
        EXPECT_EQ(picture->Pixel(x, 1), src->Pixel(6 - x, 1));
    }
}

TEST(WholePictureFilters, ANilPictureStaysNil) {
    // One call for each kind of filter, including the flip, which works in place and has no new
    // picture to hand back.
    const std::function<void(PicturePtr&)> filters[] = {
        [](PicturePtr& p) { Filters::grayscalePicture({}, p); },
        [](PicturePtr& p) { Filters::SepiaPicture(30, p); },
        [](PicturePtr& p) { Filters::blurPicture(1, 1, p); },
        [](PicturePtr& p) { Filters::FlipH(p); },
        [](PicturePtr& p) { Filters::GaussianPicture(5, p); },
        [](PicturePtr& p) { Filters::ImageTint({}, {}, {}, p); },
        [](PicturePtr& p) { Filters::imageColorAdjust(Qt::red, p); },
    };
    for (const auto& filter : filters) {
        // Nil at the start of each round, and it must still be nil afterwards: a filter may
        // neither throw nor create a picture.
        PicturePtr picture;
        EXPECT_NO_THROW(filter(picture));
        EXPECT_EQ(picture, nullptr);
    }
}

TEST(CropImage, CentresThePictureOnTheNewCanvas) {
    // 2000 x 1000 onto 1600 x 1200: drawn at (-200, 100).
    auto src = filledPicture(2000, 1000, QColor(0, 0, 200));
    // Marks the first and last source pixels that stay visible. With 200 columns cut off on each
    // side, 200, 0 lands on 0, 100 and 1799, 999 lands on 1599, 1099.
    src->setPixel(200, 0, QColor(255, 0, 0));
    src->setPixel(1799, 999, QColor(0, 255, 0));
    PicturePtr picture = src;
    Filters::cropImage(picture, 1600, 1200);
    ASSERT_EQ(picture->Width(), 1600);
    ASSERT_EQ(picture->Height(), 1200);
    EXPECT_EQ(picture->Pixel(0, 100), QColor(255, 0, 0));
    EXPECT_EQ(picture->Pixel(1599, 1099), QColor(0, 255, 0));
    // The picture fills rows 100-1099, so rows 99 and 1100 are the nearest ones of bare canvas,
    // which is white.
    EXPECT_EQ(picture->Pixel(800, 99), QColor(Qt::white));
    EXPECT_EQ(picture->Pixel(800, 1100), QColor(Qt::white));
    EXPECT_EQ(picture->Pixel(800, 600), QColor(0, 0, 200));
}

TEST(CropImage, ASmallerPictureKeepsTheCanvasAroundIt) {
    // 5 x 3 onto 10 x 8: x = trunc(5 - 2.5) = 2, y = trunc(4 - 1.5) = 2.
    PicturePtr picture = filledPicture(5, 3, QColor(10, 20, 30));
    Filters::cropImage(picture, 10, 8);
    // The picture covers columns 2-6 and rows 2-4. The checks go just inside and just outside
    // these edges. Rounding 2.5 up would move the left edge to 3.
    EXPECT_EQ(picture->Pixel(1, 2), QColor(Qt::white));
    EXPECT_EQ(picture->Pixel(2, 2), QColor(10, 20, 30));
    EXPECT_EQ(picture->Pixel(6, 4), QColor(10, 20, 30));
    EXPECT_EQ(picture->Pixel(7, 4), QColor(Qt::white));
    EXPECT_EQ(picture->Pixel(6, 5), QColor(Qt::white));
}

TEST(CropImage, BadInputFailsClearly) {
    PicturePtr none;
    // The crop throws on a nil picture instead of letting it pass as the filters do.
    EXPECT_THROW(Filters::cropImage(none, 10, 10), fw::NilObjectException);
    PicturePtr picture = filledPicture(4, 4, Qt::black);
    // A negative width is refused with an exception before the caller's pointer is lost, as the
    // next check shows.
    EXPECT_THROW(Filters::cropImage(picture, -1, 10), fw::OutOfBoundsException);
    EXPECT_TRUE(picture);
}

} // namespace
