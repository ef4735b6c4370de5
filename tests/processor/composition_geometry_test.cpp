// The arithmetic of fitting, spreading and the mosaic, without pictures.

#include "processor/mosaicgeometry.h"
#include "processor/spangeometry.h"
#include "shared/filters/fitgeometry.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

#include <set>

namespace slproc {
namespace {

using namespace Filters;

// A box of boxW x boxH, a picture of pw x ph and the size it should get. Where expected is {}, it
// is Qt's default QSize of -1 x -1, not 0 x 0.
struct FitCase {
    int boxW, boxH, pw, ph;
    QSize expected;
};

TEST(FittedSize, QuotedCasesAndEdges) {
    // Ratios are compared as tenths. If they agree the picture is stretched to the box; if the
    // picture's is smaller it fills the height, otherwise the width. For 1600 x 1000 that is 16
    // against 18, so the height is filled and the width is 1600 * 1.08 = 1728. Results are cut to
    // whole pixels but held to at least 1.
    const FitCase cases[] = {
        {1920, 1080, 1600, 1000, {1728, 1080}}, // ratios 18 and 16: fills the height
        {1920, 1080, 1900, 1080, {1920, 1080}}, // both 18: stretched to the box
        {1000, 600, 200, 281, {427, 599}},      // 281 * (600 / 281) falls just short of 600
        {1920, 1080, 1920, 1080, {1920, 1080}}, // same size
        {1000, 1000, 4000, 1000, {1000, 250}},  // too wide for the height: fills the width
        {1920, 1080, 100, 50, {1920, 960}},     // enlarged like any other
        {1920, 1080, 1, 32767, {1, 1080}},      // a thin side keeps one pixel
        {1920, 1080, 32767, 1, {1920, 1}},
        {1920, 1080, 3, 32000, {1, 1080}}, // 0.1 of a pixel wide
        {0, 1080, 100, 50, {}},            // no box: nothing to fit to
        {1920, -5, 100, 50, {}},
        {1920, 1080, 0, 50, {}},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(fittedSize(c.boxW, c.boxH, c.pw, c.ph), c.expected)
            << c.pw << "x" << c.ph << " into " << c.boxW << "x" << c.boxH;
    }
}

TEST(FittedSize, AspectTestRoundsRatiosToOneDecimal) {
    EXPECT_TRUE(aspectMatchesAtOneDecimal(176, 100, 184, 100));  // 1.76 and 1.84: both 18
    // A difference of only 0.02 fails because 17.4 and 17.6 round to different whole numbers,
    // while 1.76 and 1.84 above differ by more and pass.
    EXPECT_FALSE(aspectMatchesAtOneDecimal(174, 100, 176, 100)); // 17 and 18
}

TEST(CoveringSize, StepsToCoverTheBox) {
    // Width falls to 800 (height 400), then grows in steps of 0.5 until the height is 600.
    const CoverSize cover = coveringSize(800, 600, 1000, 500);
    EXPECT_EQ(cover.width, 1200);
    EXPECT_EQ(cover.height, 600);
    // The overscale margin example: widening to 1940 leaves 1091.25, so on to 1956.
    const CoverSize margin = coveringSize(1940, 1100, 1920, 1080);
    EXPECT_EQ(margin.width, 1956);
    // 1955.5 gives a height of about 1099.97, still short of 1100, so one more half step leads to
    // 1956 and 1100.25.
    EXPECT_NEAR(margin.height, 1100.25, 1e-6);
    const CoverSize same = coveringSize(640, 480, 640, 480);
    EXPECT_EQ(same.width, 640);
    EXPECT_EQ(same.height, 480);
    // A box without width gives an empty result and no search.
    EXPECT_EQ(coveringSize(0, 480, 640, 480).width, 0);
}

TEST(CoveringSize, AbsurdShapesFinishQuickly) {
    // A one-pixel-high strip under a tall box would take a billion single steps.
    const CoverSize cover = coveringSize(100, 30000, 32000, 1);
    EXPECT_GE(cover.height, 30000);
    // A fast route must still stop near the first covering size: less than one pixel too high. At
    // this shape one pixel of height equals 32000 of width, hence the tolerance below.
    EXPECT_LT(cover.height, 30000 + 1.0);
    EXPECT_NEAR(cover.width, 30000.0 * 32000, 32000);
}

TEST(Placement, ProportionalFillMeasuresFromTheBox) {
    // The cover is 400 wider than the box and equally high, so only the horizontal part of a name
    // shows: 0 for left, -200 for centre, -400 for right. Names that are no anchor, "Absolute" and
    // the empty one included, are centred.
    const CoverSize cover{1200, 600}; // 1000 x 500 covering 800 x 600
    const struct {
        const char* position;
        QPoint expected;
    } cases[] = {
        {"Top-Left", {0, 0}},        {"Top-Centre", {-200, 0}}, {"Top-Right", {-400, 0}},
        {"Left-Centre", {0, 0}},     {"Centred", {-200, 0}},    {"Right-Centre", {-400, 0}},
        {"Bottom-Left", {0, 0}},     {"bottom-left", {0, 0}},   {"Bottom-Centre", {-200, 0}},
        {"Bottom-Right", {-400, 0}}, {"Absolute", {-200, 0}},   {"", {-200, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(proportionalFillPosition(QString::fromLatin1(c.position), 800, 600, cover),
                  c.expected)
            << c.position;
    }
    // A tall cover: the vertical names take effect.
    const CoverSize tall{800, 1000};
    EXPECT_EQ(proportionalFillPosition(QStringLiteral("Bottom-Right"), 800, 600, tall),
              QPoint(0, -400));
    EXPECT_EQ(proportionalFillPosition(QStringLiteral("Left-Centre"), 800, 600, tall),
              QPoint(0, -200));
}

TEST(Placement, OnFullSizeAbsoluteIsTheOrigin) {
    // (3201 - 1600) / 2 is 800.5, cut to 800, and (1080 - 1000) / 2 is 40.
    EXPECT_EQ(placementOnFullSize(QStringLiteral("Centred"), 3201, 1080, 1600, 1000),
              QPoint(800, 40));
    // Unlike in proportionalFillPosition, "Absolute" is not centred here.
    EXPECT_EQ(placementOnFullSize(QStringLiteral("Absolute"), 3200, 1080, 1600, 1000),
              QPoint(0, 0));
    EXPECT_EQ(placementOnFullSize(QStringLiteral("BOTTOM-RIGHT"), 3200, 1080, 1600, 1000),
              QPoint(1600, 80));
    EXPECT_EQ(placementOnFullSize(QStringLiteral("Top-Centre"), 3200, 1080, 1600, 1000),
              QPoint(800, 0));
    // A picture wider than the area keeps its right edge aligned and starts at 3200 - 4000 = -800.
    EXPECT_EQ(placementOnFullSize(QStringLiteral("Right-Centre"), 3200, 1080, 4000, 1000),
              QPoint(-800, 40));
}

TEST(Placement, ThePositionNamesAndNothingElseAreAnchors) {
    using A = Along;
    // The pair holds the horizontal part first, then the vertical, and nullopt marks names that
    // must be refused. Case is ignored, but a leading space or the near miss "Centre" is not
    // accepted.
    const struct {
        const char* name;
        std::optional<std::pair<Along, Along>> anchor;
    } cases[] = {
        {"Top-Left", {{A::Start, A::Start}}},
        {"top-centre", {{A::Centre, A::Start}}},
        {"TOP-RIGHT", {{A::End, A::Start}}},
        {"Left-Centre", {{A::Start, A::Centre}}},
        {"Centred", {{A::Centre, A::Centre}}},
        {"Right-Centre", {{A::End, A::Centre}}},
        {"Bottom-left", {{A::Start, A::End}}},
        {"Bottom-Centre", {{A::Centre, A::End}}},
        {"Bottom-Right", {{A::End, A::End}}},
        {"Absolute", std::nullopt},
        {"", std::nullopt},
        {"Centre", std::nullopt},
        {" Top-Left", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<Anchor> anchor = parsePosition(QString::fromLatin1(c.name));
        // Has to be an ASSERT: the lines below read c.anchor whenever a value was parsed, so a
        // mismatch must end the test here.
        ASSERT_EQ(anchor.has_value(), c.anchor.has_value()) << c.name;
        if (anchor) {
            EXPECT_EQ(anchor->horizontal, c.anchor->first) << c.name;
            EXPECT_EQ(anchor->vertical, c.anchor->second) << c.name;
        }
    }
}

TEST(TileCounts, ExtraClippedColumn) {
    // A tile smaller than the area gets the whole quotient plus one, so 1600 / 800 = 2 becomes 3
    // even though two fit exactly. A tile as large as the area or larger gives 1.
    EXPECT_EQ(tileCounts(800, 600, 1600, 1200), QSize(3, 3));
    EXPECT_EQ(tileCounts(700, 500, 1600, 1200), QSize(3, 3));
    EXPECT_EQ(tileCounts(2000, 1500, 1600, 1200), QSize(1, 1));
    EXPECT_EQ(tileCounts(1600, 1200, 1600, 1200), QSize(1, 1));
    // A tile without width gives 0 x 0, so no tile is laid.
    EXPECT_EQ(tileCounts(0, 600, 1600, 1200), QSize(0, 0));
}

TEST(SpanBox, TaskBarAndMaximumBox) {
    const QString none;
    // The task bar's 22 rows come off both heights: 1080 - 22 = 1058.
    SpanBox box = horizontalSpanBox(3200, 1080, true, 22, false, none, none);
    EXPECT_EQ(box.width, 3200);
    EXPECT_EQ(box.height, 1058);
    EXPECT_EQ(box.fullHeight, 1058);

    box = horizontalSpanBox(3200, 1080, false, 22, true, QStringLiteral("1600"),
                            QStringLiteral("900"));
    EXPECT_EQ(box.width, 1600);
    EXPECT_EQ(box.height, 900);
    // The maximum box limits the picture's height but not fullHeight.
    EXPECT_EQ(box.fullHeight, 1080);

    // Boxes without area are ignored rather than divided by.
    box = horizontalSpanBox(3200, 1080, false, 0, true, QStringLiteral("0"), QStringLiteral("900"));
    EXPECT_EQ(box.width, 3200);
    EXPECT_EQ(box.height, 1080);
    // A task bar as high as the area would leave nothing, so it is not deducted.
    box = horizontalSpanBox(3200, 1080, true, 1080, false, none, none);
    EXPECT_EQ(box.height, 1080);
    EXPECT_EQ(box.fullHeight, 1080);
}

TEST(SpanPieces, OrderPiecesAndOverscale) {
    const std::vector<QRect> swapped{{1920, 0, 1280, 1024}, {0, 0, 1920, 1080}};
    // The results are monitor numbers counted from 1, not indexes: the second rectangle starts at
    // x = 0 and so comes first.
    EXPECT_EQ(monitorsByLeftEdge(swapped), (std::vector<int>{2, 1}));
    const std::vector<QRect> stacked{{0, 1080, 1920, 1080}, {0, 0, 1920, 1080}};
    // With equal left edges the list order stays, although the second monitor lies above the
    // first.
    EXPECT_EQ(monitorsByLeftEdge(stacked), (std::vector<int>{1, 2}));

    // The piece keeps its monitor's left edge and width but takes the span's full height from row
    // 0, not the monitor's own 56 and 1024.
    EXPECT_EQ(horizontalPiece(QRect(1920, 56, 1280, 1024), 1080), QRect(1920, 0, 1280, 1080));
    EXPECT_EQ(overscaleBox(1920, 1080, 10), QSize(1940, 1100));
    // The margin is doubled before it is cut: 2 * 0.75 = 1.5 adds 1 pixel, where cutting first
    // would add none.
    EXPECT_EQ(overscaleBox(1920, 1080, 0.75), QSize(1921, 1081));
    EXPECT_EQ(smallestTop(stacked), 0);
    // Tops may be negative, for a monitor placed above the origin.
    EXPECT_EQ(smallestTop({{0, -1024, 1280, 1024}, {0, 0, 1920, 1080}}), -1024);
}

TEST(MosaicGrid, WriterRuleAndClamping) {
    const struct {
        const char* wide;
        const char* high;
        bool remote;
        int lines, w, h;
        int columns, rows;
    } cases[] = {
        {"8", "5", true, 30, 1920, 1080, 6, 5},  // web pictures: landscape 6 x 5
        {"8", "5", true, 30, 1080, 1920, 5, 6},  // portrait 5 x 6
        {"8", "5", true, 30, 1200, 1200, 5, 6},  // square 5 x 6
        {"5", "6", true, 30, 1920, 1080, 5, 6},  // exactly 30 keeps the profile's grid
        {"8", "5", false, 40, 1920, 1080, 8, 5}, // a local list of 40 lines
        {"8", "5", false, 30, 1920, 1080, 6, 5}, // 30 lines: the writer capped it
        {"5", "4", false, 20, 1920, 1080, 5, 4},
        {"0", "abc", false, 1, 1920, 1080, 1, 1},  // below 1 held to 1
        {"25", "3", false, 60, 1920, 1080, 20, 3}, // above the editor's 20 held to 20
        {"31", "1", true, 30, 1920, 1080, 6, 5},   // the writer's rule sees 31, not 20
    };
    for (const auto& c : cases) {
        const MosaicGrid g = mosaicGrid(QString::fromLatin1(c.wide), QString::fromLatin1(c.high),
                                        c.remote, c.lines, c.w, c.h);
        EXPECT_EQ(g.columns, c.columns) << c.wide << "x" << c.high << " lines " << c.lines;
        EXPECT_EQ(g.rows, c.rows) << c.wide << "x" << c.high << " lines " << c.lines;
    }
}

TEST(MosaicLayout, CellsWithAndWithoutBorders) {
    // 1920 / 5 = 384 and 1080 / 4 = 270. cellOrigin takes the row first, so (1, 2) is the third
    // column of the second row.
    const MosaicLayout plain = mosaicLayout({5, 4}, 1920, 1080, false, false);
    EXPECT_EQ(plain.tileWidth, 384);
    EXPECT_EQ(plain.tileHeight, 270);
    EXPECT_EQ(plain.canvas, QSize(1920, 1080));
    EXPECT_EQ(plain.cellOrigin(1, 2), QPoint(768, 270));

    // Five columns need six lines of one pixel: (1920 - 6) / 5 is 382.8, cut to 382. Cells then
    // repeat every 383 pixels from x = 1, and the canvas comes out at 1916 x 1077, a little
    // smaller than the monitor.
    const MosaicLayout lined = mosaicLayout({5, 4}, 1920, 1080, true, true);
    EXPECT_EQ(lined.tileWidth, 382);
    EXPECT_EQ(lined.tileHeight, 268);
    EXPECT_EQ(lined.cellOrigin(0, 0), QPoint(1, 1));
    EXPECT_EQ(lined.cellOrigin(0, 1), QPoint(384, 1));
    EXPECT_EQ(lined.cellOrigin(1, 0), QPoint(1, 270));
    EXPECT_EQ(lined.canvas, QSize(5 * 382 + 6, 4 * 268 + 5));
    EXPECT_TRUE(lined.central);
    // Three tiles and two lines wide, 3 * 382 + 2 = 1148, and two tiles and one line high, 2 * 268
    // + 1 = 537.
    EXPECT_EQ(lined.centre, QRect(384, 270, 1148, 537));
    // The centre covers columns 2 to 4 and rows 2 to 3 with the lines between them.
    EXPECT_EQ(lined.centre.right(), lined.cellOrigin(2, 3).x() + 382 - 1);
    EXPECT_EQ(lined.centre.bottom(), lined.cellOrigin(2, 3).y() + 268 - 1);

    const MosaicLayout centred = mosaicLayout({5, 4}, 1920, 1080, false, true);
    EXPECT_EQ(centred.centre, QRect(384, 270, 1152, 540));
}

TEST(MosaicLayout, CentralPictureOnlyOuterRingDrawn) {
    const MosaicLayout layout = mosaicLayout({5, 4}, 1920, 1080, false, true);
    std::set<int> skipped;
    int drawn = 0;
    for (int r = 0, k = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c, ++k) {
            // k numbers the cells row by row from 0. The comma expression gives both branches the
            // type int, which the conditional needs.
            layout.cellDrawn(r, c) ? ++drawn : (skipped.insert(k), 0);
        }
    }
    // The centre takes 3 x 2 of the 20 cells, leaving 14 in the outer ring.
    EXPECT_EQ(drawn, 14);
    EXPECT_EQ(skipped, (std::set<int>{6, 7, 8, 11, 12, 13}));

    // Fewer than 3 columns or rows leave no centre: every cell gets a tile.
    const MosaicLayout narrow = mosaicLayout({2, 4}, 1920, 1080, true, true);
    EXPECT_FALSE(narrow.central);
    EXPECT_TRUE(narrow.cellDrawn(1, 1));
}

TEST(MosaicLayout, TinyMonitorKeepsCellsOfOnePixel) {
    // The 21 lines alone exceed the 10 pixels, so tile sizes are held to 1 and the canvas grows
    // past the monitor: 20 * 1 + 21 = 41.
    const MosaicLayout layout = mosaicLayout({20, 20}, 10, 10, true, false);
    EXPECT_EQ(layout.tileWidth, 1);
    EXPECT_EQ(layout.tileHeight, 1);
    EXPECT_EQ(layout.canvas, QSize(41, 41));
}

} // namespace
} // namespace slproc
