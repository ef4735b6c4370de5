// RankOrderFilter, RedEyeReduction and OilPaintFilter on small drawn pictures.

#include "tests/plugins/filterfixture.h"

#include <algorithm>
#include <array>

using testhost::Rgb;

namespace {

// Keeps only the low eight bits, so 256 would become 0; callers bound or reduce their values
// first.
std::uint8_t u8(int v) {
    return static_cast<std::uint8_t>(v);
}

Rgb grey(int v) {
    return Rgb{u8(v), u8(v), u8(v)};
}

// An independent per-channel order statistic over the clipped 3 x 3 neighbourhood; the
// "median" is index (n + 1) / 2 of the sorted values: 2 of 4, 3 of 6, 5 of 9.
Rgb neighbourhoodStatistic(SkyloomPicture* p, int x, int y, int method) {
    // The channels are gathered and sorted separately, so the result can be a colour that no pixel
    // of the neighbourhood has.
    std::array<std::vector<int>, 3> values;
    // Clipping sets how many values are ranked: at (0, 0) both loops run over 0..1 and collect 4,
    // along an edge they collect 6 and inside the picture 9.
    for (int j = std::max(0, y - 1); j <= std::min(p->height - 1, y + 1); ++j) {
        for (int i = std::max(0, x - 1); i <= std::min(p->width - 1, x + 1); ++i) {
            const Rgb c = testhost::get(p, i, j);
            values[0].push_back(c.r);
            values[1].push_back(c.g);
            values[2].push_back(c.b);
        }
    }
    std::array<std::uint8_t, 3> out{};
    for (int c = 0; c < 3; ++c) {
        std::sort(values[c].begin(), values[c].end());
        const std::size_t n = values[c].size();
        // Any method other than 0 and 1 falls through to the median. That index needs at least two
        // values: with n = 1 it would be 1, past the end, so the picture must have more than one
        // pixel.
        out[c] = u8(method == 0   ? values[c].front()
                    : method == 1 ? values[c].back()
                                  : values[c][(n + 1) / 2]);
    }
    return Rgb{out[0], out[1], out[2]};
}

} // namespace

// ---- RankOrderFilter

TEST_F(FilterTest, RankOrderMatchesTheNeighbourhoodStatisticAtBothDepths) {
    for (int depth : {24, 32}) {
        // Each channel follows its own pattern, wrapping at 256, so mixing up channels or ranking
        // whole colours would give a mismatch. At (3, 0), for example, red is 291 % 256 = 35,
        // green 39 and blue 5.
        SkyloomPicture* src = host.picture(7, 5, depth, [](int x, int y) {
            return Rgb{u8((x * 97 + y * 31) % 256), u8((x * 13 + y * 151) % 256),
                       u8((x * y * 71 + 5) % 256)};
        });
        for (int method : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " method " << method);
            // The result keeps the depth of its source, and the source is read again below to
            // compute the expected value, so the filter must not write into it.
            SkyloomPicture* result = rankOrder()(src, method, nullptr, nullptr);
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->depth, depth);
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < 7; ++x) {
                    EXPECT_EQ(testhost::get(result, x, y),
                              neighbourhoodStatistic(src, x, y, method))
                        << x << "," << y;
                }
            }
            EXPECT_TRUE(testhost::guardsIntact(result));
        }
    }
}

TEST_F(FilterTest, RankOrderOnTwoByTwoUsesAllFourPixels) {
    // Each pixel's clipped neighbourhood is the whole picture, so all four results are equal. The
    // sorted reds 10, 20, 30, 40 give 10 for method 0, 40 for method 1 and, at index (4 + 1) / 2 =
    // 2, 30 for method 2. None of the expected colours is in the source, which shows that channels
    // are ranked apart.
    const Rgb colours[4] = {{10, 200, 7}, {40, 100, 9}, {20, 150, 8}, {30, 250, 6}};
    SkyloomPicture* src = host.picture(2, 2, 32, [&](int x, int y) { return colours[y * 2 + x]; });
    const Rgb expected[3] = {{10, 100, 6}, {40, 250, 9}, {30, 200, 8}}; // median: third smallest
    for (int method : {0, 1, 2}) {
        SkyloomPicture* result = rankOrder()(src, method, nullptr, nullptr);
        ASSERT_NE(result, nullptr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(testhost::get(result, i % 2, i / 2), expected[method])
                << "method " << method << " pixel " << i;
        }
    }
}

TEST_F(FilterTest, RankOrderMedianOfNineTakesTheSixthSmallest) {
    // Red 0..8 in scrambled order: the centre's neighbourhood is the whole picture. The filter
    // has always taken index 5 of nine (one above the middle); pictures made with it rely on it.
    const int reds[9] = {7, 2, 5, 0, 8, 3, 6, 1, 4};
    SkyloomPicture* src = host.picture(3, 3, 32, [&](int x, int y) {
        return Rgb{u8(reds[y * 3 + x]), 0, 0};
    });
    SkyloomPicture* result = rankOrder()(src, 2, nullptr, nullptr);
    ASSERT_NE(result, nullptr);
    // The reds are 0..8, so in sorted order each value equals its own index and the result shows
    // directly which index was taken. The exact middle would give 4.
    EXPECT_EQ(testhost::get(result, 1, 1).r, 5);
}

TEST_F(FilterTest, RankOrderOnASingleWhitePixel) {
    SkyloomPicture* src =
        host.picture(5, 5, 32, [](int x, int y) { return x == 2 && y == 2 ? grey(255) : grey(0); });
    // A single white value sorts last, at index 8 of 0..8, so neither the minimum nor the median
    // at index 5 can pick it. Pixels on the border do not have it in their neighbourhood at all.
    for (int method : {0, 2}) {
        SkyloomPicture* result = rankOrder()(src, method, nullptr, nullptr);
        ASSERT_NE(result, nullptr);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(testhost::get(result, x, y), grey(0)) << method;
            }
        }
    }
    SkyloomPicture* grown = rankOrder()(src, 1, nullptr, nullptr);
    ASSERT_NE(grown, nullptr);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            // The maximum spreads the white pixel at (2, 2) to every pixel at most one step away,
            // which is the 3 x 3 block 1..3 in both directions.
            const bool inBlock = x >= 1 && x <= 3 && y >= 1 && y <= 3;
            EXPECT_EQ(testhost::get(grown, x, y), grey(inBlock ? 255 : 0)) << x << "," << y;
        }
    }
}

TEST_F(FilterTest, RankOrderUnknownMethodGivesNilAfterOnlyTheFinalProgressCall) {
    for (int method : {3, -1}) {
        SkyloomObject* progress = host.progressHandler();
        // The methods just outside 0..2 are tried on both sides. A height of 50 leaves room for
        // earlier progress calls, so the single pair {50, 50} shows that no row was reported
        // before the refusal.
        EXPECT_EQ(rankOrder()(host.flat(4, 50, 32, grey(9)), method, nullptr, progress), nullptr);
        EXPECT_EQ(progress->calls, (Progress{{50, 50}}));
        expectClean(nullptr);
    }
}

TEST_F(FilterTest, RankOrderNeedsTwoByTwo) {
    // Each picture is too small in one direction only, so width and height are checked
    // independently, once at each depth.
    EXPECT_EQ(rankOrder()(host.flat(1, 5, 32, grey(1)), 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(rankOrder()(host.flat(5, 1, 24, grey(1)), 0, nullptr, nullptr), nullptr);
    expectClean(nullptr);
}

TEST_F(FilterTest, RankOrderMaskHalvesFilteredAndKept) {
    SkyloomPicture* src = host.picture(6, 4, 32, [](int x, int y) {
        return Rgb{u8(x * 40 + 10), u8(y * 60), u8(255 - x * y)};
    });
    SkyloomPicture* mask =
        host.picture(6, 4, 24, [](int x, int) { return x < 3 ? grey(0) : grey(255); });
    // The unmasked result is the reference for the left half. It also covers x = 2, whose
    // neighbourhood reaches into the white part of the mask: the mask decides where the filtered
    // value is used, not which source pixels are ranked.
    SkyloomPicture* plain = rankOrder()(src, 1, nullptr, nullptr);
    SkyloomPicture* masked = rankOrder()(src, 1, mask, nullptr);
    ASSERT_TRUE(plain && masked);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const Rgb s = testhost::get(src, x, y);
            // Under white the source is kept, but scaled by 255 / 256 with the fraction dropped,
            // so a non-zero channel comes out one lower: 130 gives 33150 / 256 = 129 and 255 gives
            // 254, while 0 stays 0.
            const Rgb expected =
                x < 3 ? testhost::get(plain, x, y)
                      : Rgb{u8(255 * s.r / 256), u8(255 * s.g / 256), u8(255 * s.b / 256)};
            EXPECT_EQ(testhost::get(masked, x, y), expected) << x << "," << y;
        }
    }
}

// ---- RedEyeReduction

TEST_F(FilterTest, RedEyeCorrectsMarkedPixelsByTheRedTest) {
    struct Case {
        Rgb in;
        int threshold;
        Rgb out;
    };
    // Only red is rewritten; green and blue come out as they went in. The threshold shifts the
    // test: grey 128 is left alone at 0 but gets red 148 at 255. In the second row 101 / 1.0266666
    // is about 98.4, stored as 98.
    const Case cases[] = {
        {{255, 0, 0}, 0, {0, 0, 0}},           // r = 130 passes, new red 0
        {{200, 90, 60}, 0, {98, 90, 60}},      // r = 102, new red 101 / 1.0266666
        {{128, 128, 128}, 0, {128, 128, 128}}, // r = 65 < 128
        {{128, 128, 128}, 255, {148, 128, 128}},
        {{255, 255, 255}, 255, {255, 255, 255}}, // 296 is limited to 255
        {{255, 200, 255}, -255, {255, 200, 255}},
    };
    for (int depth : {24, 32}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " " << testhost::toString(c.in)
                                            << " t " << c.threshold);
            SkyloomPicture* src = host.flat(3, 2, depth, c.in);
            SkyloomPicture* mask = host.flat(3, 2, depth, grey(0));
            SkyloomPicture* result = redEye()(src, c.threshold, mask, nullptr);
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->depth, depth);
            // Source and mask are flat, so one pixel can stand for all; (2, 1) is the last one of
            // the 3 x 2 picture.
            EXPECT_EQ(testhost::get(result, 2, 1), c.out);
            EXPECT_TRUE(testhost::guardsIntact(result));
        }
    }
}

TEST_F(FilterTest, RedEyeLeavesPixelsWhoseMaskRedIsNotZero) {
    SkyloomPicture* src = host.flat(4, 4, 32, Rgb{255, 0, 0});
    // Red under a black patch; the rest of the mask has red but no green or blue.
    SkyloomPicture* mask = host.picture(4, 4, 24, [](int x, int y) {
        // Red 1 is the smallest value that is not zero, so this pins the rule to exactly zero
        // rather than to some dark range.
        return x >= 1 && x <= 2 && y >= 1 && y <= 2 ? grey(0) : Rgb{1, 0, 0};
    });
    SkyloomPicture* result = redEye()(src, 0, mask, nullptr);
    ASSERT_NE(result, nullptr);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool patch = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            // Pure red at threshold 0 turns black, as in the first case of the table above;
            // outside the patch it must stay exactly 255.
            EXPECT_EQ(testhost::get(result, x, y), patch ? grey(0) : (Rgb{255, 0, 0}));
        }
    }
}

TEST_F(FilterTest, RedEyeRefusals) {
    SkyloomPicture* src = host.flat(4, 4, 32, Rgb{255, 0, 0});
    SkyloomPicture* mask = host.flat(4, 4, 32, grey(0));
    // The threshold may run from -255 to 255. The two calls at the end use those limits and must
    // succeed with the same source and mask, so the refusals here come from the threshold alone.
    EXPECT_EQ(redEye()(src, 256, mask, nullptr), nullptr);
    EXPECT_EQ(redEye()(src, -256, mask, nullptr), nullptr);
    // The mask is required here, unlike in the other two filters, which accept null for it.
    EXPECT_EQ(redEye()(src, 0, nullptr, nullptr), nullptr);
    // A mask smaller than the source would be read past its end.
    EXPECT_EQ(redEye()(src, 0, host.flat(3, 4, 32, grey(0)), nullptr), nullptr);
    EXPECT_EQ(redEye()(src, 0, host.flat(4, 3, 32, grey(0)), nullptr), nullptr);
    // This has to come before the accepted calls below, because their results would count as live
    // plug-in pictures.
    expectClean(nullptr);
    EXPECT_NE(redEye()(src, 255, mask, nullptr), nullptr);
    EXPECT_NE(redEye()(src, -255, mask, nullptr), nullptr);
}

TEST_F(FilterTest, RedEyeProcessesOneByOne) {
    // There is no 2 x 2 minimum for this filter. The colour and threshold are those of the second
    // table case, now with a 24-bit mask for a 32-bit source.
    SkyloomPicture* result =
        redEye()(host.flat(1, 1, 32, Rgb{200, 90, 60}), 0, host.flat(1, 1, 24, grey(0)), nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(testhost::get(result, 0, 0), (Rgb{98, 90, 60}));
}

// ---- OilPaintFilter

TEST_F(FilterTest, OilPaintKeepsAFlatColour) {
    for (int depth : {24, 32}) {
        // Brush 5 reaches five pixels each way, so on 9 x 7 it is clipped at every position and
        // the pixel count varies. The average must still be the exact colour, since count * c /
        // count is c for whatever count is used.
        SkyloomPicture* result =
            oilPaint()(host.flat(9, 7, depth, Rgb{17, 130, 201}), 5, 255, nullptr, nullptr);
        ASSERT_NE(result, nullptr);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 9; ++x) {
                EXPECT_EQ(testhost::get(result, x, y), (Rgb{17, 130, 201}));
            }
        }
        EXPECT_TRUE(testhost::guardsIntact(result));
    }
}

TEST_F(FilterTest, OilPaintTakesTheMostCommonLevelAndTheDarkerOnATie) {
    // Left half dark, right half bright: every brush that sees both in equal numbers picks
    // the dark one; elsewhere the majority wins.
    SkyloomPicture* src =
        host.picture(4, 4, 32, [](int x, int) { return x < 2 ? grey(20) : grey(230); });
    // Brush 1 reaches one pixel each way, so it sees at most three columns. Greys 20 and 230 are
    // far enough apart to fall into different levels and are never averaged together.
    SkyloomPicture* result = oilPaint()(src, 1, 50, nullptr, nullptr);
    ASSERT_NE(result, nullptr);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(testhost::get(result, 0, y), grey(20));  // 2 dark columns in the brush
        EXPECT_EQ(testhost::get(result, 1, y), grey(20));  // 2 dark, 1 bright column
        EXPECT_EQ(testhost::get(result, 2, y), grey(230)); // 1 dark, 2 bright
        EXPECT_EQ(testhost::get(result, 3, y), grey(230));
    }
    // On 2 x 2 every brush holds all four pixels: two of each, the darker wins.
    SkyloomPicture* small =
        host.picture(2, 2, 24, [](int x, int) { return x == 0 ? grey(230) : grey(20); });
    // The bright column is on the left here, so the dark result does not come from taking the
    // first pixel met in a row.
    SkyloomPicture* smallResult = oilPaint()(small, 1, 50, nullptr, nullptr);
    ASSERT_NE(smallResult, nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(testhost::get(smallResult, i % 2, i / 2), grey(20));
    }
}

TEST_F(FilterTest, OilPaintAveragesColoursOfOneLevel) {
    // Intensities 100 and 102 share level 19 at smoothness 50; per channel sum / count.
    SkyloomPicture* src = host.picture(2, 2, 32, [](int x, int y) {
        // The chequerboard gives two pixels of each colour, and at brush 1 each brush holds all
        // four.
        return (x + y) % 2 ? Rgb{100, 100, 100} : Rgb{103, 101, 99};
    });
    SkyloomPicture* result = oilPaint()(src, 1, 50, nullptr, nullptr);
    ASSERT_NE(result, nullptr);
    // The red sum is 2 * 103 + 2 * 100 = 406, and 406 / 4 = 101 with the half dropped. Green gives
    // 402 / 4 = 100 and blue 398 / 4 = 99.
    EXPECT_EQ(testhost::get(result, 0, 0), (Rgb{101, 100, 99}));
}

TEST_F(FilterTest, OilPaintBrushIsClippedAtTheCorner) {
    // One bright 6 x 6 corner in a dark 12 x 12 picture: with brush 5 the top-left brush
    // holds exactly that corner and 0 dark pixels, the pixel at (6, 6) 36 bright of 121.
    SkyloomPicture* src = host.picture(
        12, 12, 32, [](int x, int y) { return x < 6 && y < 6 ? grey(240) : grey(10); });
    SkyloomPicture* result = oilPaint()(src, 5, 50, nullptr, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(testhost::get(result, 0, 0), grey(240));
    // The brush at (6, 6) spans 1..11 in both directions and fits without clipping. It holds 5 x 5
    // bright pixels against 96 dark ones, so the dark level wins.
    EXPECT_EQ(testhost::get(result, 6, 6), grey(10));
}

TEST_F(FilterTest, OilPaintLevelsFollowTheIntensityScale) {
    // A 2 x 2 picture of two greys, two pixels each: one level gives their average, two
    // levels the darker grey. At smoothness 50 intensities 0..5 are level 0, 6 is level 1,
    // 254 is level 49 and 255 alone level 50.
    struct Case {
        int dark, bright, expected;
    };
    // For {0, 5} all four pixels share level 0, so the result is (0 + 0 + 5 + 5) / 4 = 2 with the
    // half dropped; {1, 4} has the same sum. For {5, 6} there are two pixels on each of levels 0
    // and 1, and the tie goes to 5.
    for (const Case& c : {Case{0, 5, 2}, Case{1, 4, 2}, Case{5, 6, 5}, Case{254, 255, 254}}) {
        SkyloomPicture* src =
            host.picture(2, 2, 32, [&](int, int y) { return grey(y == 0 ? c.bright : c.dark); });
        SkyloomPicture* result = oilPaint()(src, 1, 50, nullptr, nullptr);
        ASSERT_NE(result, nullptr);
        // Each brush covers the whole 2 x 2 picture, so any pixel would do.
        EXPECT_EQ(testhost::get(result, 1, 1), grey(c.expected)) << c.dark << " " << c.bright;
    }
}

TEST_F(FilterTest, OilPaintRefusals) {
    SkyloomPicture* src = host.flat(4, 4, 32, grey(50));
    // Each refused call breaks one limit only: brush 0 or 6, smoothness 9 or 256, then a width or
    // height of 1. The accepted calls at the end use the limits themselves, 1 with 10 and 5 with
    // 255.
    EXPECT_EQ(oilPaint()(src, 0, 50, nullptr, nullptr), nullptr);
    EXPECT_EQ(oilPaint()(src, 6, 50, nullptr, nullptr), nullptr);
    EXPECT_EQ(oilPaint()(src, 1, 9, nullptr, nullptr), nullptr);
    EXPECT_EQ(oilPaint()(src, 1, 256, nullptr, nullptr), nullptr);
    EXPECT_EQ(oilPaint()(host.flat(1, 4, 32, grey(1)), 1, 50, nullptr, nullptr), nullptr);
    EXPECT_EQ(oilPaint()(host.flat(4, 1, 32, grey(1)), 1, 50, nullptr, nullptr), nullptr);
    // Checked before the accepted calls, whose results would be counted.
    expectClean(nullptr);
    EXPECT_NE(oilPaint()(src, 1, 10, nullptr, nullptr), nullptr);
    EXPECT_NE(oilPaint()(src, 5, 255, nullptr, nullptr), nullptr);
}
