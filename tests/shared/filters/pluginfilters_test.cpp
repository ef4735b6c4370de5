/*
 * Runs the filter functions on generated pictures and compares the results with the same plug-ins
 * called directly, or with whole-picture runs. The plug-ins come from the shared registry, which
 * the fixture fills before the first test and checks before each one. The first two tests settle
 * how an out-of-range setting is corrected, and the band test builds on those corrected values.
 */
#include "shared/filters/borderfilters.h"
#include "shared/filters/filters.h"

#include "tests/shared/filters/filterpictures.h"

#include "platform/pictures/filterplugins.h"
#include "platform/pictures/pluginregistry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace filtertest;
using fw::PicturePtr;

// The programs' registry, with the plug-ins built beside the programs.
class PluginFilters : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The registry is shared, so the folder is loaded only while Pixelate is not declared
        // there yet.
        if (fw::PluginRegistry::shared().declarationsNamed(QStringLiteral("Pixelate")).isEmpty()) {
            fw::PluginRegistry::shared().load(
                fw::Path::fromCarried(QStringLiteral(SKYLOOM_BIN_DIR)));
        }
    }
    // A fatal failure in SetUp keeps the test body from running, so missing plug-ins are reported
    // here and not as differing pixels.
    void SetUp() override {
        ASSERT_FALSE(fw::PluginRegistry::shared()
                         .declarationsNamed(QStringLiteral("OilPaintFilter"))
                         .isEmpty());
    }
};

TEST_F(PluginFilters, OilPaintBrushIsKeptWithinOneToFive) {
    const auto src = gradient(12, 10);
    const std::pair<int, int> cases[] = {{3, 3}, {0, 1}, {-4, 1}, {9, 5}};
    for (const auto& [given, used] : cases) {
        // Each case filters a fresh copy, because src must stay unfiltered for the expected
        // picture and for the next case.
        PicturePtr picture = src->copy();
        Filters::oilPaintPicture(given, picture);
        EXPECT_TRUE(samePixels(picture, fw::plugins::OilPaintFilter(src, used, 50))) << given;
    }
}

TEST_F(PluginFilters, PixelSizeIsAtLeastTwo) {
    const auto src = gradient(12, 10);
    // Only the lower end is limited: 1000 goes through unchanged although the picture is just 12 x
    // 10.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {-7, 2}, {5, 5}, {1000, 1000}};
    for (const auto& [given, used] : cases) {
        PicturePtr picture = src->copy();
        Filters::PixelatePicture(given, picture);
        EXPECT_TRUE(samePixels(picture, fw::plugins::Pixelate(src, used, false, Qt::black)))
            << given;
    }
}

TEST_F(PluginFilters, APictureThePluginRefusesStaysAsItWas) {
    // The oil paint needs at least 2 x 2 pixels.
    const auto tiny = filledPicture(1, 1, QColor(1, 2, 3));
    // No copy is taken here: picture must still equal tiny after each refused call, so a refusal
    // may not put a new or null picture in its place.
    PicturePtr picture = tiny;
    Filters::oilPaintPicture(3, picture);
    EXPECT_EQ(picture, tiny);
    Filters::oilPaintBorder(3, 1, 1, 1, 1, picture);
    EXPECT_EQ(picture, tiny);
    PicturePtr none;
    Filters::PixelatePicture(4, none);
    EXPECT_EQ(none, nullptr);
}

TEST_F(PluginFilters, BandMembersPaintTheBandLikeTheirTwins) {
    const auto src = gradient(20, 16);
    // Four different widths, so that mixed-up sides show. They leave 20 - 4 - 2 = 14 by 16 - 3 - 5
    // = 8 pixels inside the band.
    const int L = 4, R = 2, T = 3, B = 5;
    PicturePtr oil = src->copy();
    Filters::oilPaintBorder(8, L, R, T, B, oil);
    PicturePtr pix = src->copy();
    Filters::PixelateBorder(0, L, R, T, B, pix);
    PicturePtr oilWhole = src->copy();
    // The twins get the corrected settings: the 8 given to the oil paint border counts as 5, and
    // the 0 given to PixelateBorder as 2.
    Filters::oilPaintPicture(5, oilWhole);
    PicturePtr pixWhole = src->copy();
    Filters::PixelatePicture(2, pixWhole);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (Filters::inBorderBand(x, y, 20, 16, L, R, T, B)) {
                ASSERT_EQ(oil->Pixel(x, y), oilWhole->Pixel(x, y)) << x << "," << y;
                ASSERT_EQ(pix->Pixel(x, y), pixWhole->Pixel(x, y)) << x << "," << y;
            } else {
                // Under white the plug-ins keep 255/256 of the source.
                for (const PicturePtr& p : {oil, pix}) {
                    // 200 * 255 / 256 is about 199.2 and is stored as 199, hence the tolerance of
                    // one step.
                    ASSERT_LE(std::abs(p->Pixel(x, y).red() - src->Pixel(x, y).red()), 1);
                    ASSERT_LE(std::abs(p->Pixel(x, y).blue() - src->Pixel(x, y).blue()), 1);
                }
            }
        }
    }
}

} // namespace
