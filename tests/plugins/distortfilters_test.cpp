// Wave and Pixelate on small drawn pictures.

#include "tests/plugins/filterfixture.h"

#include <cmath>
#include <limits>

using testhost::Rgb;

namespace {

std::uint8_t u8(int v) {
    return static_cast<std::uint8_t>(v);
}

// Every pixel names its own position, so a result shows where each pixel came from.
Rgb position(int x, int y) {
    return Rgb{u8(x), u8(y), 77};
}

const Rgb kBack{1, 2, 3};
constexpr std::uint32_t kBackArgument = 0x00010203u;

} // namespace

// ---- Wave

TEST_F(FilterTest, WaveTakesEachPixelFromItsDisplacedSource) {
    SkyloomPicture* src = host.picture(100, 100, 32, position);
    SkyloomPicture* result = wave()(src, 10.0, kBackArgument, nullptr, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->depth, 32);
    EXPECT_EQ(testhost::get(result, 0, 0), position(0, 10)); // row 0 isn't shifted sideways
    EXPECT_EQ(testhost::get(result, 5, 32), position(15, 41));
    EXPECT_EQ(testhost::get(result, 95, 32), kBack); // column 105 is outside
    EXPECT_EQ(testhost::get(result, 64, 20), position(72, 10));
    EXPECT_TRUE(testhost::guardsIntact(result));
}

TEST_F(FilterTest, WaveWithZeroOrTinyAmplitudeIsTheSource) {
    SkyloomPicture* src = host.picture(20, 130, 32, position);
    SkyloomPicture* same = wave()(src, 0.0, kBackArgument, nullptr, nullptr);
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(testhost::sameColours(same, src));
    // -0.5 truncates to 0, so row 96 (sine -1) stays inside at column 0.
    SkyloomPicture* half = wave()(src, 0.5, kBackArgument, nullptr, nullptr);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(testhost::get(half, 0, 96), position(0, 96));
}

TEST_F(FilterTest, WavePatternRepeatsEvery128Pixels) {
    // Away from the edges, the pixel 128 columns right and 128 rows down comes from the source
    // pixel 128 columns right and 128 rows down.
    SkyloomPicture* src = host.picture(300, 300, 32, position);
    SkyloomPicture* result = wave()(src, 40.0, kBackArgument, nullptr, nullptr);
    ASSERT_NE(result, nullptr);
    for (int y = 41; y + 128 < 259; y += 3) {
        for (int x = 41; x + 128 < 259; x += 5) {
            const Rgb here = testhost::get(result, x, y);
            EXPECT_EQ(testhost::get(result, x + 128, y + 128),
                      (Rgb{u8(here.r + 128), u8(here.g + 128), 77}))
                << x << "," << y;
        }
    }
    EXPECT_EQ(testhost::get(result, 299, 32), kBack); // shifted 40 to the right
}

TEST_F(FilterTest, WaveWithoutAFiniteAmplitudeShowsTheBackground) {
    SkyloomPicture* src = host.flat(8, 8, 32, Rgb{9, 9, 9});
    for (double waves : {std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN(), 1e300}) {
        SkyloomPicture* result = wave()(src, waves, kBackArgument | 0xff000000u, nullptr, nullptr);
        ASSERT_NE(result, nullptr) << waves;
        // Column 32 has cosine 0 but the background colour ignores bits 24-31 everywhere.
        EXPECT_EQ(testhost::get(result, 3, 3), kBack) << waves;
    }
}

TEST_F(FilterTest, WaveAcceptsAOneByOnePicture) {
    SkyloomPicture* result =
        wave()(host.flat(1, 1, 32, Rgb{4, 5, 6}), 10.0, kBackArgument, nullptr, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(testhost::get(result, 0, 0), kBack); // (0, 10) is outside
}

// ---- Pixelate

TEST_F(FilterTest, PixelateCellsTakeTheirTopLeftPixel) {
    SkyloomPicture* src = host.picture(10, 10, 32, position);
    SkyloomPicture* result = pixelate()(src, 4, 0, 0, nullptr, nullptr);
    ASSERT_NE(result, nullptr);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Cells start at 0, 4 and 8; the last ones are 2 pixels wide and high.
            EXPECT_EQ(testhost::get(result, x, y), position(x / 4 * 4, y / 4 * 4)) << x << "," << y;
        }
    }
    EXPECT_TRUE(testhost::guardsIntact(result));
}

TEST_F(FilterTest, PixelateGridLinesEndEachWholeCell) {
    SkyloomPicture* src = host.picture(10, 10, 32, position);
    const Rgb grid{10, 20, 30};
    SkyloomPicture* result = pixelate()(src, 4, 2, 0xff0a141eu, nullptr, nullptr);
    ASSERT_NE(result, nullptr);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool line = x == 3 || x == 7 || y == 3 || y == 7; // none at 9: cut-off cells
            EXPECT_EQ(testhost::get(result, x, y), line ? grid : position(x / 4 * 4, y / 4 * 4))
                << x << "," << y;
        }
    }
}

TEST_F(FilterTest, PixelateSizeOneAndSizesBeyondThePicture) {
    SkyloomPicture* src = host.picture(6, 5, 32, position);
    SkyloomPicture* same = pixelate()(src, 1, 0, 0, nullptr, nullptr);
    SkyloomPicture* allGrid = pixelate()(src, 1, 1, 0x00ff00u, nullptr, nullptr);
    SkyloomPicture* one = pixelate()(src, 50, 1, 0x00ff00u, nullptr, nullptr);
    ASSERT_TRUE(same && allGrid && one);
    EXPECT_TRUE(testhost::sameColours(same, src));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(testhost::get(allGrid, x, y), (Rgb{0, 255, 0}));
            EXPECT_EQ(testhost::get(one, x, y), position(0, 0)); // no grid line in a cut cell
        }
    }
}

TEST_F(FilterTest, PixelateRefusesCellSizesBelowOne) {
    SkyloomObject* progress = host.progressHandler();
    for (int size : {0, -1, -4}) {
        EXPECT_EQ(pixelate()(host.flat(4, 4, 32, Rgb{}), size, 0, 0, nullptr, progress), nullptr);
    }
    EXPECT_TRUE(progress->calls.empty());
    expectClean(nullptr);
}

TEST_F(FilterTest, PixelateMaskMixesGridPixelsToo) {
    SkyloomPicture* src = host.flat(4, 4, 32, Rgb{100, 100, 100});
    SkyloomPicture* mask = host.flat(4, 4, 32, Rgb{128, 0, 255});
    SkyloomPicture* result = pixelate()(src, 2, 1, 0x00c8c8c8u, mask, nullptr);
    ASSERT_NE(result, nullptr);
    // Grid at (1, 1): red (200 * 127 + 100 * 128) >> 8; the mask pixel isn't black, so even
    // green with mask byte 0 is mixed: (200 * 255) >> 8; blue 255 * 100 / 256.
    EXPECT_EQ(testhost::get(result, 1, 1), (Rgb{149, 199, 99}));
    EXPECT_EQ(testhost::get(result, 0, 0), (Rgb{99, 99, 99}));
}
