/*
 * Checks the filters that change only a band along a picture's sides and leave the inside as it
 * was. The membership rule comes first, and the later tests rely on it to tell band pixels from
 * inside pixels. Most filters are then compared with their whole-picture twins, pixel by pixel, on
 * a small gradient. These put a new picture into the caller's pointer, whereas the tint works on
 * the existing one. Sizes that are zero, negative, meeting or huge, and a nil picture, have tests
 * too.
 */
#include "shared/filters/borderfilters.h"
#include "shared/filters/filters.h"

#include "tests/shared/filters/filterpictures.h"

#include "platform/core/exceptions.h"
#include "platform/pictures/effects.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace filtertest;
using fw::PicturePtr;

// Sizes are counted in pixels from each side. In a width of 1000 with 120 left and right, the band
// is x below 120 and x from 880 on, so 119 and 880 are in while 120 and 879 are out.
TEST(BorderBand, MembershipRule) {
    struct Case {
        int x, y, w, h, left, right, top, bottom;
        bool inBand;
    };
    // The rows come in pairs around each edge. For the bottom size of 5 in a height of 600 the
    // limit is 595. The largest int as a size means the whole picture, and adding a coordinate to
    // it would overflow, so the limit has to be found without such a sum.
    const Case cases[] = {
        {119, 300, 1000, 600, 120, 120, 0, 0, true},
        {120, 300, 1000, 600, 120, 120, 0, 0, false},
        {879, 0, 1000, 600, 120, 120, 0, 0, false},
        {880, 599, 1000, 600, 120, 120, 0, 0, true},
        {500, 9, 1000, 600, 0, 0, 10, 5, true},
        {500, 10, 1000, 600, 0, 0, 10, 5, false},
        {500, 594, 1000, 600, 0, 0, 10, 5, false},
        {500, 595, 1000, 600, 0, 0, 10, 5, true},
        // No inside when the sides meet.
        {50, 50, 100, 100, 50, 50, 0, 0, true},
        {49, 50, 100, 100, 50, 50, 0, 0, true},
        // Sizes of 0 or less give no band.
        {0, 0, 100, 100, 0, 0, 0, 0, false},
        {0, 0, 100, 100, -5, 0, -1, 0, false},
        {99, 99, 100, 100, 0, -3, 0, -3, false},
        {0, 0, 100, 100, 2147483647, 0, 0, 0, true},
        {99, 0, 100, 100, 0, 2147483647, 0, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Filters::inBorderBand(c.x, c.y, c.w, c.h, c.left, c.right, c.top, c.bottom),
                  c.inBand)
            << c.x << "," << c.y << " in " << c.w << "x" << c.h << " band " << c.left << ","
            << c.right << "," << c.top << "," << c.bottom;
    }
}

TEST(BorderBand, MaskIsBlackOverTheBandOnly) {
    // An uneven set, one with negative sizes and one where 30 + 30 exceeds the width of 50, so
    // that the sides overlap and the entire mask is black.
    const int sizes[][4] = {{120, 120, 0, 0}, {3, 0, 2, 5}, {-4, 8, -1, 0}, {30, 30, 0, 0}};
    for (const auto& s : sizes) {
        const auto mask = Filters::bandMask(50, 20, s[0], s[1], s[2], s[3]);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 50; ++x) {
                // The mask has to agree with the membership rule at every pixel: black where the
                // filter applies, white where the source stays.
                const bool band = Filters::inBorderBand(x, y, 50, 20, s[0], s[1], s[2], s[3]);
                ASSERT_EQ(mask->Pixel(x, y), band ? QColor(Qt::black) : QColor(Qt::white))
                    << x << "," << y << " with " << s[0] << "," << s[1] << "," << s[2] << ","
                    << s[3];
            }
        }
    }
}

TEST(BorderBand, FiltersTheSideColumnsOnly) {
    // 1000 x 600, left and right 120: columns 0-119 and 880-999 change, 120-879 do not.
    const auto src = filledPicture(1000, 600, QColor(30, 90, 150));
    PicturePtr picture = src->copy();
    // Inverting takes each channel from 255: 30, 90, 150 becomes 225, 165, 105.
    Filters::inverseBorder(120, 120, 0, 0, picture);
    // First and last column of each side band, in the top and bottom rows. Top and bottom sizes of
    // 0 add no band of their own.
    for (int x : {0, 119, 880, 999}) {
        EXPECT_EQ(picture->Pixel(x, 0), QColor(225, 165, 105)) << x;
        EXPECT_EQ(picture->Pixel(x, 599), QColor(225, 165, 105)) << x;
    }
    for (int x : {120, 500, 879}) {
        EXPECT_EQ(picture->Pixel(x, 300), QColor(30, 90, 150)) << x;
    }
}

// Each member against its whole-picture twin: the twin's pixels in the band, the source's
// inside.
TEST(BorderBand, EachMemberIsItsWholePictureTwinInsideTheBand) {
    // The gradient makes a shifted or mirrored result visible, which a plain colour would hide.
    const auto src = gradient(24, 18);
    // Four different sizes, so that two swapped arguments would show. In 24 x 18 the inside is
    // columns 5-20 and rows 4-15.
    const int L = 5, R = 3, T = 4, B = 2;
    // Both functions take the pointer by reference because a filter may replace the picture it
    // points to.
    struct Case {
        const char* name;
        std::function<void(PicturePtr&)> border;
        std::function<void(PicturePtr&)> whole;
    };
    const Case cases[] = {
        {"grayscale", [&](PicturePtr& p) { Filters::grayscaleBorder({}, L, R, T, B, p); },
         [](PicturePtr& p) {
             Filters::grayscalePicture({}, p);
         }},
        {"tint",
         [&](PicturePtr& p) {
             // Both sides get the same texts. The limits of 255 and -255 and the empty text's 0
             // must therefore hold for the band as well.
             Filters::imageTintBorder(QStringLiteral("300"), QStringLiteral("-400"), QString(), L,
                                      R, T, B, p);
         },
         [](PicturePtr& p) {
             Filters::ImageTint(QStringLiteral("300"), QStringLiteral("-400"), QString(), p);
         }},
        {"sepia 5", [&](PicturePtr& p) { Filters::SepiaBorder(5, L, R, T, B, p); },
         [](PicturePtr& p) {
             // The border gets 5 and the twin 10: a depth below 10 is raised to 10.
             Filters::SepiaPicture(10, p);
         }},
        {"sepia 80", [&](PicturePtr& p) { Filters::SepiaBorder(80, L, R, T, B, p); },
         [](PicturePtr& p) {
             // In the same way a depth of 80 is lowered to 55, the upper limit.
             Filters::SepiaPicture(55, p);
         }},
        {"zoom blur", [&](PicturePtr& p) { Filters::blurBorder(9, 9, L, R, T, B, p); },
         [](PicturePtr& p) {
             // The border is called with 9, 9 and the twin with 1, 1. They still match, because
             // the blur's arguments have no effect.
             Filters::blurPicture(1, 1, p);
         }},
        {"radial blur", [&](PicturePtr& p) { Filters::RadialBlurBorder(0, 0, L, R, T, B, p); },
         [](PicturePtr& p) {
             Filters::RadialBlurPicture(1, 1, p);
         }},
        {"edge detect", [&](PicturePtr& p) { Filters::edgeDetectBorder(L, R, T, B, p); },
         [](PicturePtr& p) {
             Filters::edgeDetectPicture(p);
         }},
        {"sharpen", [&](PicturePtr& p) { Filters::SharpenBorder(L, R, T, B, p); },
         [](PicturePtr& p) {
             Filters::SharpenPicture(p);
         }},
        {"smooth", [&](PicturePtr& p) { Filters::smoothBorder(-8, L, R, T, B, p); },
         [](PicturePtr& p) {
             Filters::smoothPicture(-8, p);
         }},
        {"emboss", [&](PicturePtr& p) { Filters::embossBorder(L, R, T, B, p); },
         [](PicturePtr& p) {
             Filters::embossPicture(p);
         }},
        {"inverse", [&](PicturePtr& p) { Filters::inverseBorder(L, R, T, B, p); },
         [](PicturePtr& p) {
             Filters::inversePicture(p);
         }},
        {"mean removal", [&](PicturePtr& p) { Filters::meanBorder(L, R, T, B, p); },
         [](PicturePtr& p) {
             Filters::meanPicture(p);
         }},
        {"gaussian 0", [&](PicturePtr& p) { Filters::gaussianBorder(0, L, R, T, B, p); },
         [](PicturePtr& p) {
             // A level of 0 is raised to 1, the smallest blur.
             Filters::GaussianPicture(1, p);
         }},
        {"gaussian 40", [&](PicturePtr& p) { Filters::gaussianBorder(40, L, R, T, B, p); },
         [](PicturePtr& p) {
             // A level of 40 is lowered to 20, the largest blur.
             Filters::GaussianPicture(20, p);
         }},
    };
    for (const Case& c : cases) {
        PicturePtr banded = src->copy();
        // A second pointer to the same picture, which keeps it alive and shows whether the filter
        // replaced it or wrote into it.
        const PicturePtr before = banded;
        c.border(banded);
        PicturePtr whole = src->copy();
        c.whole(whole);
        // Must be a different object: these filters leave the old picture to anyone who still
        // holds it.
        ASSERT_NE(banded, before) << c.name;
        EXPECT_TRUE(samePixels(before, src)) << c.name << ": the old picture is unchanged";
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 24; ++x) {
                const bool band = Filters::inBorderBand(x, y, 24, 18, L, R, T, B);
                // Band pixels must equal the filter run over the whole picture. For blurs and
                // convolutions this matters next to the inside, where the result depends on
                // neighbours beyond the band. Filtering a cut-out strip would give other values
                // there.
                ASSERT_EQ(banded->Pixel(x, y), band ? whole->Pixel(x, y) : src->Pixel(x, y))
                    << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(BorderBand, NoSizesChangeNothingAndMeetingSidesFilterAll) {
    const auto src = gradient(16, 10);
    PicturePtr none = src->copy();
    // With all sizes 0 no pixel belongs to the band, so the filter must return the source's
    // pixels.
    Filters::inverseBorder(0, 0, 0, 0, none);
    EXPECT_TRUE(samePixels(none, src));
    PicturePtr all = src->copy();
    // 8 + 8 equals the width of 16, which leaves no inside, so the result is the same as inverting
    // everything.
    Filters::inverseBorder(8, 8, 0, 0, all);
    PicturePtr whole = src->copy();
    Filters::inversePicture(whole);
    EXPECT_TRUE(samePixels(all, whole));
}

TEST(BorderTint, GreysAndTintsTheBandInPlace) {
    PicturePtr picture = filledPicture(1000, 600, QColor(100, 100, 100));
    const PicturePtr before = picture;
    Filters::imageColorAdjustBorder(QColor(255, 0, 0), 120, 120, 0, 0, picture);
    // The pointer is unchanged: this filter writes into the picture it is given, so other holders
    // of that picture see the tint too.
    EXPECT_EQ(picture, before);
    // Grey weights of 120 per channel add up to 360, so 100 becomes 100 x 360 / 255 = 141. Red
    // keeps all of it, while green and blue are multiplied by 0.
    EXPECT_EQ(picture->Pixel(0, 0), QColor(141, 0, 0));
    EXPECT_EQ(picture->Pixel(119, 599), QColor(141, 0, 0));
    EXPECT_EQ(picture->Pixel(999, 300), QColor(141, 0, 0));
    EXPECT_EQ(picture->Pixel(120, 0), QColor(100, 100, 100));
    EXPECT_EQ(picture->Pixel(879, 599), QColor(100, 100, 100));

    // Applied on top of the first tint. Black multiplies every channel by 0, and the inside is
    // still untouched after two calls.
    Filters::imageColorAdjustBorder(QColor(0, 0, 0), 120, 120, 0, 0, picture);
    EXPECT_EQ(picture->Pixel(5, 5), QColor(0, 0, 0));
    EXPECT_EQ(picture->Pixel(500, 5), QColor(100, 100, 100));
}

TEST(BorderTint, ChannelsAreLimitedAndNoBandChangesNothing) {
    PicturePtr white = filledPicture(6, 6, Qt::white);
    Filters::imageColorAdjustBorder(QColor(255, 200, 0), 1, 1, 1, 1, white);
    // White greys to 360, so red would be 360 and green 360 x 200 / 255 = 282. Both are held at
    // 255 instead of wrapping around.
    EXPECT_EQ(white->Pixel(0, 3), QColor(255, 255, 0));
    EXPECT_EQ(white->Pixel(3, 3), QColor(Qt::white));
    const auto src = gradient(6, 6);
    PicturePtr picture = src->copy();
    // All four sizes are 0, so even a strong red leaves the picture as it was.
    Filters::imageColorAdjustBorder(QColor(255, 0, 0), 0, 0, 0, 0, picture);
    EXPECT_TRUE(samePixels(picture, src));
}

// Border filters throw on a nil picture, unlike the whole-picture filters, which let it pass. One
// filter that replaces the picture and one that writes into it are tried.
TEST(BorderBand, ANilPictureIsANilObjectFailure) {
    PicturePtr none;
    EXPECT_THROW(Filters::SepiaBorder(30, 1, 1, 1, 1, none), fw::NilObjectException);
    EXPECT_THROW(Filters::imageColorAdjustBorder(Qt::red, 1, 1, 1, 1, none),
                 fw::NilObjectException);
}

} // namespace
