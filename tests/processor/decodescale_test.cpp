/*
 * Checks that a picture decoded at a smaller scale, or only where it lands on the desktop, ends up
 * like one decoded whole. Table tests feed plain ProfileFit values to the rules that choose the
 * scale, the rows and columns and the first fit. The other tests write profiles and pictures to a
 * data folder, open them through openMonitorPicture, scale, cut or compose them and compare with a
 * whole decode. They share the Module1 globals: sizes, papers and profile must be set before
 * opening, and imageStore is refilled before each run because those steps replace its pictures.
 */
#include "processor/decodescale.h"

#include "platform/core/exceptions.h"

#include "processor/backgrounds.h"
#include "processor/chain.h"
#include "processor/composition.h"
#include "processor/fitting.h"
#include "shared/filters/averagecolour.h"
#include "tests/processor/composition_fixture.h"
#include "tests/support/colours.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <array>
#include <optional>

namespace {

using slproc::FitLayout;
using slproc::ProfileFit;

// The starting profile of most table rows: fit into the box keeping proportions, with the other
// settings at their defaults.
ProfileFit aspect() {
    ProfileFit fit;
    fit.resizeAspect = true;
    return fit;
}

// The scale is a number of eighths, with 8 for a full decode, and the least one that still covers
// what will be drawn is expected. 6000 x 4000 fitted into 1920 x 1080 is drawn at 1620 x 1080: 2/8
// gives 1500 x 1000, too small, and 3/8 gives 2250 x 1500, so the answer is 3.
TEST(DecodeScale, Table) {
    // Changes a copy of the fitting profile, so that a row states just what differs from a plain
    // fit.
    const auto with = [](auto change) {
        ProfileFit fit = aspect();
        change(fit);
        return fit;
    };
    ProfileFit none;
    ProfileFit stretch;
    stretch.resizeStretch = true;
    ProfileFit larger;
    larger.resizeLarger = true;
    ProfileFit fill;
    fill.resizeAspectFill = true;
    ProfileFit crop;
    crop.resizeNone = true;
    struct Case {
        const char* name;
        ProfileFit fit;
        FitLayout layout;
        QSize box;
        QSize picture;
        int scale;
    };
    const QSize hd(1920, 1080);
    const QSize big(6000, 4000);
    // The rows sit on both sides of a step: a stretch to 1500 x 1000 is met exactly by 2/8, and
    // one column more needs 3/8. Where the picture keeps its own size, is enlarged, or has no
    // known size, the answer is 8. A spread fill over 5760 x 1080 is drawn at 5760 x 3840, which
    // 7/8 (5250 wide) does not cover.
    const std::vector<Case> cases{
        {"fit: 1620x1080 from 2250x1500", aspect(), FitLayout::Monitor, hd, big, 3},
        {"fit beyond 3/8", aspect(), FitLayout::Monitor, {2251, 1500}, big, 4},
        {"fit covered by a quarter", aspect(), FitLayout::Monitor, hd, {6480, 4320}, 2},
        {"fit into a small box", aspect(), FitLayout::Monitor, {800, 600}, big, 2},
        {"fit into a tiny box", aspect(), FitLayout::Monitor, {320, 200}, big, 1},
        {"picture smaller than the box", aspect(), FitLayout::Monitor, hd, {1600, 1200}, 8},
        {"stretch needs the whole box", stretch, FitLayout::Monitor, {1500, 1000}, big, 2},
        {"stretch beyond a quarter", stretch, FitLayout::Monitor, {1501, 1000}, big, 3},
        {"larger only, and it is", larger, FitLayout::Monitor, hd, big, 3},
        {"larger only, and it is not", larger, FitLayout::Monitor, hd, {1900, 1000}, 8},
        {"natural size", none, FitLayout::Monitor, hd, big, 8},
        {"crop", crop, FitLayout::Monitor, hd, big, 8},
        {"tiled", with([](ProfileFit& f) { f.tileImage = true; }), FitLayout::Monitor, hd, big, 8},
        {"mosaic", with([](ProfileFit& f) { f.mosaic = true; }), FitLayout::Monitor, hd, big, 8},
        {"fill of a larger picture fits first", fill, FitLayout::Monitor, hd, big, 3},
        {"fill of a smaller picture enlarges it", fill, FitLayout::Monitor, hd, {1800, 1000}, 8},
        {"spread fill covers the desktop", fill, FitLayout::SpanSideBySide, {5760, 1080}, big, 8},
        {"spread fill of one head", fill, FitLayout::SpanSideBySide, hd, big, 3},
        {"spread over the grid", aspect(), FitLayout::SpanGrid, hd, big, 8},
        {"maximum box", with([](ProfileFit& f) {
             // The maximum box replaces the monitor's: 6000 x 4000 fits into 700 x 500 at about
             // 700 x 467, which 1/8 (750 x 500) covers.
             f.resizeMax = true;
             f.resizeMaxWidth = 700;
             f.resizeMaxHeight = 500;
         }),
         FitLayout::Monitor, hd, big, 1},
        {"resize skipped for a narrow picture", with([](ProfileFit& f) {
             // The picture's 6000 columns are under the limit of 7000, so the resize is skipped
             // and the picture is needed at full size.
             f.ignoreResize = true;
             f.ignoreResizeWidth = 7000;
         }),
         FitLayout::Monitor, hd, big, 8},
        {"small pictures enlarged", with([](ProfileFit& f) {
             // 6000 columns count as small against 6500, so the picture is to be enlarged and no
             // pixel can be spared.
             f.resizeSmall = true;
             f.resizeSmallX = 6500;
         }),
         FitLayout::Monitor, hd, big, 8},
        {"background from the picture",
         with([](ProfileFit& f) { f.backgroundImage = true; }),
         FitLayout::Monitor,
         {2400, 1000},
         big,
         4},
        {"task bar known",
         with([](ProfileFit& f) {
             // The bar lowers the box from 1040 to 1000 rows, so the fit is 1500 x 1000 and 2/8
             // meets it exactly. Without the deduction 2/8 would be too small.
             f.resizeTaskbar = true;
             f.taskBarSize = 40;
         }),
         FitLayout::Monitor,
         {1500, 1040},
         big,
         2},
        {"task bar unknown: the whole box",
         with([](ProfileFit& f) { f.resizeTaskbar = true; }),
         FitLayout::Monitor,
         {1501, 1000},
         big,
         3},
        {"no picture size", aspect(), FitLayout::Monitor, hd, {}, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(slproc::decodeScale(c.fit, c.layout, c.box, c.picture), c.scale) << c.name;
    }
}

// The chain of rules is tied together here: decodeTarget names the size to cover,
// jpegScaledDecodeSize the size the decoder then delivers. Pictures of 4001 x 3001 and 7777 x 3333
// have sides that eighths do not divide, so rounding is put to the test as well.
TEST(DecodeScale, DecodedPictureCoversWhatIsDrawn) {
    // Whatever the rule picks, the fitted size drawn from it is never an enlargement.
    for (const QSize picture : {QSize(6000, 4000), QSize(4001, 3001), QSize(7777, 3333)}) {
        for (const QSize box : {QSize(1920, 1080), QSize(1280, 1024), QSize(640, 480)}) {
            const QSize target = slproc::decodeTarget(aspect(), FitLayout::Monitor, box, picture);
            const QSize fitted =
                slproc::fitSize(box.width(), box.height(), picture.width(), picture.height());
            const QSize decoded = fw::jpegScaledDecodeSize(picture, target);
            // Both sides are checked, because a decode one pixel short on either would have to be
            // enlarged to the fitted size.
            EXPECT_GE(decoded.width(), fitted.width());
            EXPECT_GE(decoded.height(), fitted.height());
        }
    }
}

// A covering spread reads the band coverBand gives, or the rows the whole shrink reads for the
// desktop, and the columns the shrink reads; every other profile reads every row.
TEST(DecodeScale, RowsTable) {
    ProfileFit fill;
    fill.resizeAspectFill = true;
    // The position decides which rows land on the desktop, so the covering profile needs one; the
    // rows below that test the top and the bottom replace it.
    fill.position = QStringLiteral("Centred");
    const auto with = [&](auto change) {
        ProfileFit fit = fill;
        change(fit);
        return fit;
    };
    using slproc::DecodeRows;
    // Three heads of 1920 x 1080 side by side: wide and low, so a covering picture loses most of
    // its rows.
    const QSize three(5760, 1080);
    const QSize big(6000, 4000);
    struct Case {
        const char* name;
        ProfileFit fit;
        FitLayout layout;
        QSize box;
        QSize decoded;
        // The first two numbers are the first row and the one after the last, the next two the
        // same for columns. Columns left out mean the full width. The centred case traces as 1380
        // * 25 / 24 = 1437.5 and 2460 * 25 / 24 = 2562.5, widened to whole units of 25 rows: 1425
        // to 2575. At the top, 1080 * 25 / 24 is 1125 exactly.
        DecodeRows rows;
    };
    // 4000 rows shrink to 3840 (25 to 24); centred, rows 1380 to 2460 land on the desktop.
    const std::vector<Case> cases{
        {"three heads, centred", fill, FitLayout::SpanSideBySide, three, big, {1425, 2575}},
        {"three heads, at the top",
         with([](ProfileFit& f) { f.position = QStringLiteral("Top-Left"); }),
         FitLayout::SpanSideBySide,
         three,
         big,
         {0, 1125}},
        {"three heads, at the bottom",
         with([](ProfileFit& f) { f.position = QStringLiteral("Bottom-Right"); }),
         FitLayout::SpanSideBySide,
         three,
         big,
         {2875, 4000}},
        {"decoded at half size",
         fill,
         FitLayout::SpanSideBySide,
         {2880, 540},
         {3000, 2000},
         {700, 1300}},
        {"no small whole units: the rows the shrink reads",
         fill,
         FitLayout::SpanSideBySide,
         three,
         {6000, 4001},
         {1434, 2566}}, // rows 1380 to 2460 of 3841 land: 1437.5 to 2562.5, three rows more
        // 1326 rows shrink to 1080 and 5303 columns to 4320, of which 1200 to 3120 land when
        // centred: 1473.1 to 3829.9, three columns more.
        {"a panorama: the columns the shrink reads",
         fill,
         FitLayout::SpanSideBySide,
         {1920, 1080},
         {5303, 1326},
         {0, 1326, 1470, 3833}},
        {"a panorama at the left",
         with([](ProfileFit& f) { f.position = QStringLiteral("Top-Left"); }),
         FitLayout::SpanSideBySide,
         {1920, 1080},
         {5303, 1326},
         {0, 1326, 0, 2360}},
        {"the band is the whole height",
         fill,
         FitLayout::SpanSideBySide,
         {3000, 1900},
         {3000, 2000},
         {0, 2000}},
        {"an enlarged picture", fill, FitLayout::SpanSideBySide, three, {1920, 1280}, {0, 1280}},
        {"one monitor's own chain", fill, FitLayout::Monitor, three, big, {0, 4000}},
        {"spread over the grid", fill, FitLayout::SpanGrid, three, big, {0, 4000}},
        {"average colour background",
         with([](ProfileFit& f) { f.backgroundAuto = true; }),
         FitLayout::SpanSideBySide,
         three,
         big,
         {0, 4000}},
        {"gradient background",
         with([](ProfileFit& f) { f.backgroundGradient = true; }),
         FitLayout::SpanSideBySide,
         three,
         big,
         {0, 4000}},
        {"picture background",
         with([](ProfileFit& f) { f.backgroundImage = true; }),
         FitLayout::SpanSideBySide,
         three,
         big,
         {0, 4000}},
        {"another picture's background",
         with([](ProfileFit& f) { f.altBackground = true; }),
         FitLayout::SpanSideBySide,
         three,
         big,
         {0, 4000}},
        {"fit first when larger",
         with([](ProfileFit& f) { f.resizeLarger = true; }),
         FitLayout::SpanSideBySide,
         three,
         big,
         {0, 4000}},
        {"lowered by the task bar",
         with([](ProfileFit& f) { f.resizeTaskbar = true; }),
         FitLayout::SpanSideBySide,
         three,
         big,
         {0, 4000}},
        {"maximum box",
         with([](ProfileFit& f) { f.resizeMax = true; }),
         FitLayout::SpanSideBySide,
         three,
         big,
         {0, 4000}},
        {"resize may be skipped",
         with([](ProfileFit& f) { f.ignoreResize = true; }),
         FitLayout::SpanSideBySide,
         three,
         big,
         {0, 4000}},
        {"tiled",
         with([](ProfileFit& f) { f.tileImage = true; }),
         FitLayout::SpanSideBySide,
         three,
         big,
         {0, 4000}},
        {"fitted, not covering",
         with([](ProfileFit& f) {
             // The fill must be switched off here, as the shared starting profile has it on and it
             // would still count as covering.
             f.resizeAspectFill = false;
             f.resizeAspect = true;
         }),
         FitLayout::SpanSideBySide,
         three,
         big,
         {0, 4000}},
    };
    for (const Case& c : cases) {
        // The decoded size is passed as the header size too, so these cases see a picture decoded
        // at full scale; the check after the loop separates the two.
        EXPECT_EQ(slproc::decodeRows(c.fit, c.layout, c.box, c.decoded, c.decoded), c.rows)
            << c.name;
    }
    // Geometry from the header, rows from the decoded size.
    EXPECT_EQ(slproc::decodeRows(fill, FitLayout::SpanSideBySide, {2880, 540}, {6000, 4000},
                                 {3000, 2000}),
              (DecodeRows{700, 1300}));
}

TEST(DecodeScale, ProfileLines) {
    QStringList lines(126);
    lines[2] = QStringLiteral("True");  // 3: fit with aspect
    lines[5] = QStringLiteral("1000");  // 6
    lines[9] = QStringLiteral("True");  // 10: lower by the task bar
    lines[77] = QStringLiteral("44");   // 78
    lines[97] = QStringLiteral("True"); // 98: mosaic
    const ProfileFit fit = slproc::profileFit(lines);
    EXPECT_TRUE(fit.resizeAspect);
    EXPECT_FALSE(fit.resizeStretch);
    EXPECT_EQ(fit.ignoreResizeWidth, 1000);
    EXPECT_TRUE(fit.resizeTaskbar);
    EXPECT_EQ(fit.taskBarSize, 44);
    EXPECT_TRUE(fit.mosaic);
    // An empty size is reported as -1 and not 0, which keeps "not known" apart from a bar without
    // height.
    lines[77].clear();
    EXPECT_EQ(slproc::profileFit(lines).taskBarSize, -1);
}

// What of a picture shown at its own size reaches the box, and when the whole of it is read.
TEST(DecodeScale, ShownAtItsOwnSizeTable) {
    using slproc::DecodeRows;
    // Starts from a profile that resizes nothing and is centred, unlike the fitting one of the
    // scale table. The position has to be set because it decides which part shows.
    const auto profile = [](auto change) {
        ProfileFit fit;
        fit.position = QStringLiteral("Centred");
        change(fit);
        return fit;
    };
    const ProfileFit crop = profile([](ProfileFit& f) { f.resizeNone = true; });
    const ProfileFit tile = profile([](ProfileFit& f) { f.tileImage = true; });
    const ProfileFit none = profile([](ProfileFit&) {});
    const QSize monitor(1920, 1080);
    const QSize big(8660, 5774);
    // The rows that the average colour samples in a picture of 5774 rows: 0, 20, up to 5760, which
    // is 289 of them.
    std::vector<int> everyTwentieth;
    for (int y = 0; y < big.height(); y += 20) {
        everyTwentieth.push_back(y);
    }
    struct Case {
        const char* name;
        ProfileFit fit;
        FitLayout layout;
        QSize box;
        QSize picture;
        // The fifth member lists single rows that are needed outside the band, for background
        // colours taken from the picture.
        DecodeRows rows;
    };
    // Offsets are cut towards zero, which matters in the odd box: 639.5 - 4330 = -3690.5 becomes
    // -3690, so columns 3690 to 4969 show, and 511.5 - 2887 = -2375.5 gives rows 2375 to 3398. A
    // picture that is taller only, 1000 x 3000, loses rows but no columns, so its column range
    // stays 0 to 0. A background drawn from the big picture can use 2/8, about 2165 x 1444, so the
    // crop keeps its small part.
    const std::vector<Case> cases{
        // Centred: x = trunc(960 - 4330) = -3370, y = trunc(540 - 2887) = -2347.
        {"crop, centred", crop, FitLayout::Monitor, monitor, big, {2347, 3427, 3370, 5290}},
        {"crop, odd box", crop, FitLayout::Monitor, {1279, 1023}, big, {2375, 3398, 3690, 4969}},
        {"crop, taller only", crop, FitLayout::Monitor, monitor, {1000, 3000}, {960, 2040}},
        {"crop, smaller", crop, FitLayout::Monitor, monitor, {1000, 800}, {0, 800}},
        {"crop, spread", crop, FitLayout::SpanGrid, {3840, 1080}, big, {2347, 3427, 2410, 6250}},
        {"tile, the first tile", tile, FitLayout::Monitor, monitor, big, {0, 1080, 0, 1920}},
        {"tile, narrower", tile, FitLayout::Monitor, monitor, {1000, 3000}, {0, 1080}},
        {"tile, spread: placed",
         tile,
         FitLayout::SpanSideBySide,
         monitor,
         big,
         {2347, 3427, 3370, 5290}},
        {"nothing resizes, spread at the top left",
         profile([](ProfileFit& f) { f.position = QStringLiteral("Top-Left"); }),
         FitLayout::SpanSideBySide,
         monitor,
         big,
         {0, 1080, 0, 1920}},
        {"nothing resizes, a monitor's own", none, FitLayout::Monitor, monitor, big, {0, 5774}},
        {"crop, spread with effects",
         profile([](ProfileFit& f) { f.resizeNone = f.imageProcess = true; }),
         FitLayout::SpanGrid,
         monitor,
         big,
         {2347, 3427, 3370, 5290}},
        {"tile, spread with effects",
         profile([](ProfileFit& f) { f.tileImage = f.imageProcess = true; }),
         FitLayout::SpanGrid,
         monitor,
         big,
         {0, 5774}},
        {"spread with a border",
         profile([](ProfileFit& f) { f.drawBorder = true; }),
         FitLayout::SpanGrid,
         monitor,
         big,
         {0, 5774}},
        {"crop and tile",
         profile([](ProfileFit& f) { f.resizeNone = f.tileImage = true; }),
         FitLayout::Monitor,
         monitor,
         big,
         {0, 5774}},
        // The average colour samples rows 0, 20, ..., 5760 over every column.
        {"crop with an average background",
         profile([](ProfileFit& f) { f.resizeNone = f.backgroundAuto = true; }),
         FitLayout::Monitor,
         monitor,
         big,
         {2347, 3427, 3370, 5290, everyTwentieth}},
        // The gradient's bands: rows 1 to 5 lie in the first tile, 2992 to 2996 do not.
        {"tile, narrower, with a gradient",
         profile([](ProfileFit& f) { f.tileImage = f.backgroundGradient = true; }),
         FitLayout::Monitor,
         monitor,
         {1000, 3000},
         {0, 1080, 0, 0, {2992, 2993, 2994, 2995, 2996}}},
        // The background is stretched from a decode of its own, at 1/4.
        {"crop with a background drawn from the picture",
         profile([](ProfileFit& f) { f.resizeNone = f.backgroundImage = true; }),
         FitLayout::Monitor,
         monitor,
         big,
         {2347, 3427, 3370, 5290}},
        // No smaller decode covers the monitor's height: one decode serves both.
        {"crop, a background drawn from a picture shorter than the monitor",
         profile([](ProfileFit& f) { f.resizeNone = f.backgroundImage = true; }),
         FitLayout::Monitor,
         monitor,
         {8000, 1000},
         {0, 1000}},
        {"crop, spread, with an average background",
         profile([](ProfileFit& f) { f.resizeNone = f.backgroundAuto = true; }),
         FitLayout::SpanGrid,
         monitor,
         big,
         {2347, 3427, 3370, 5290, everyTwentieth}},
        {"tile with a mosaic",
         profile([](ProfileFit& f) { f.tileImage = f.mosaic = true; }),
         FitLayout::Monitor,
         monitor,
         big,
         {0, 5774}},
        {"crop, lowered by the task bar",
         profile([](ProfileFit& f) { f.resizeNone = f.resizeTaskbar = true; }),
         FitLayout::Monitor,
         monitor,
         big,
         {0, 5774}},
        {"crop, scaled as well",
         profile([](ProfileFit& f) { f.resizeNone = f.resizeAspect = true; }),
         FitLayout::Monitor,
         monitor,
         big,
         {0, 5774}},
    };
    // Header and decoded size are equal again, which is what makes these pictures ones shown at
    // their own size.
    for (const Case& c : cases) {
        EXPECT_EQ(slproc::decodeRows(c.fit, c.layout, c.box, c.picture, c.picture), c.rows)
            << c.name;
    }
    // Decoded smaller, the picture is not one shown at its own size.
    EXPECT_EQ(slproc::decodeRows(crop, FitLayout::Monitor, monitor, big, big / 2),
              (DecodeRows{0, 2887}));
}

// Prepares the Module1 globals for tests that go through openMonitorPicture. The data folder, with
// dataPath and writeLines, comes from the base class. Monitors are numbered from 1 in the global
// arrays, so index 0 stays untouched.
class OpenMonitorPicture : public slproc::testing::DataFolderTest {
protected:
    // One monitor, its own profile honoured, warnings off so nothing waits.
    static void oneMonitor() {
        namespace M = slproc::Module1;
        M::MonitorCount = 1;
        M::MultiPaper = false;
        // With this set a monitor follows its own "Monitor 1.cfg" and not the profile for a
        // spread.
        M::chkMultiIgnore = true;
        M::chkMultiOverscale = false;
        M::chkHighQuality = false;
        M::SLProcWarnings = true;
    }
    // Three 640 x 360 monitors side by side, spreading honoured.
    static void threeMonitorsSideBySide() {
        namespace M = slproc::Module1;
        M::MonitorCount = 3;
        for (size_t n = 1; n <= 3; ++n) {
            // The left edges become 0, 640 and 1280, without gaps, so the pieces cut for the three
            // monitors join up.
            M::ADDesktopX[n] = int(n - 1) * 640;
            M::ADDesktopY[n] = 0;
            M::ADDesktopWidth[n] = 640;
            M::ADDesktopHeight[n] = 360;
        }
        // The desktop size is held apart from the monitors' sizes and must agree with them: 3 *
        // 640 across and one height of 360.
        M::desktopFullWidth = 1920;
        M::desktopFullheight = 360;
        // Clearing this is what lets one picture be spread; the profile then read is "Monitor
        // Multi.cfg".
        M::chkMultiIgnore = false;
        M::chkMultiOverscale = false;
        M::SLProcWarnings = true;
    }
    // Gradients across and down, noise in blue.
    static QImage noisyImage(QSize size, quint32 seed) {
        // Builds a picture in which a shift is easy to notice: red depends on the column, green on
        // the row, and blue differs from pixel to pixel. The same size and seed give the same
        // picture on each run.
        QImage image(size, QImage::Format_RGB32);
        quint32 state = seed;
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // The unsigned product wraps at 32 bits by definition. Blue takes the top byte,
                // since the low bits of such a generator repeat after short periods.
                state = state * 1664525u + 1013904223u;
                row[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), int(state >> 24));
            }
        }
        return image;
    }
    // The globals outlive a test, and a failed ASSERT leaves the test body before its own clean-up
    // lines, so the values that would disturb the next test are put back here. The base class goes
    // last, after the papers that name files in its folder are gone.
    void TearDown() override {
        namespace M = slproc::Module1;
        M::Papers = {};
        M::MonitorCount = 0;
        M::chkHighQuality = false;
        M::SLProcWarnings = false;
        DataFolderTest::TearDown();
    }
};

// The scaled decode and the full one give the same fitted picture, within what scaling leaves.
TEST_F(OpenMonitorPicture, ScaledDecodeKeepsTheHeaderSizeAndTheResult) {
    namespace M = slproc::Module1;
    QStringList profile(126, QStringLiteral("False"));
    profile[2] = QStringLiteral("True");
    writeLines(QStringLiteral("effects/Monitor 1.cfg"), profile);
    M::ADDesktopWidth[1] = 1920;
    M::ADDesktopHeight[1] = 1080;
    M::desktopFullWidth = 1920;
    M::desktopFullheight = 1080;
    M::chkMultiIgnore = true;

    // Blue is a chessboard of squares 200 pixels wide, which gives hard edges, over smooth slopes
    // in red and green.
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            row[x] = qRgb(x * 255 / 4000, y * 255 / 3000, ((x / 200 + y / 200) & 1) * 200);
        }
    }
    const QString path = dataPath(QStringLiteral("big.jpg"));
    ASSERT_TRUE(image.save(path, "JPEG", 92));

    // Both scaling qualities are tried, because each has to give nearly the same result from the
    // smaller decode as from the full one.
    for (const bool highQuality : {false, true}) {
        M::chkHighQuality = highQuality;
        M::imageStore[1] = M::openMonitorPicture(1, path, QSize(4000, 3000));
        ASSERT_TRUE(M::imageStore[1]);
        // The fit is 1440 x 1080. 2/8 would be 1000 x 750, so 3/8 is taken and the picture is 1500
        // wide.
        EXPECT_EQ(M::imageStore[1]->Width(), 1500);
        // Rules that compare sizes must decide as if the file had been decoded in full, so the
        // picture carries the header's size beside its real one.
        EXPECT_EQ(M::ruleSize(M::imageStore[1]), QSize(4000, 3000));
        M::ImageScale(1920, 1080, 1);
        const QImage scaled = M::imageStore[1]->image();
        // Once fitted, the picture stands for itself, and the rules see the size it now has.
        EXPECT_EQ(M::ruleSize(M::imageStore[1]), QSize(1440, 1080));

        // The first picture was replaced by its scaled form, so the comparison starts again from
        // the file, opened at full size.
        M::imageStore[1] = fw::OpenAsPicture(fw::Path::fromCarried(path));
        M::ImageScale(1920, 1080, 1);
        const QImage full = M::imageStore[1]->image();
        ASSERT_EQ(scaled.size(), full.size());
        // Square edges blur a little differently; flat areas agree.
        EXPECT_LE(testsupport::worstChannelDifference(scaled, full, 7), 100) << highQuality;
        long long total = 0;
        for (int y = 0; y < full.height(); ++y) {
            for (int x = 0; x < full.width(); ++x) {
                // Green rises by 255 over 1080 rows, about 0.24 a row, so a mean difference of 2
                // is reached by a shift of some eight rows. The loose limit on the worst pixel
                // above could not tell such a drift from a blurred edge.
                total += std::abs(qGreen(scaled.pixel(x, y)) - qGreen(full.pixel(x, y)));
            }
        }
        EXPECT_LE(double(total) / (full.width() * full.height()), 2.0) << highQuality;
    }

    // Without a readable profile the pass's values are unknown: the picture is decoded in full.
    QFile::remove(dataPath(QStringLiteral("effects/Monitor 1.cfg")));
    // The profile is gone, so nothing says that the picture will be scaled down, and a smaller
    // decode could turn out too small.
    M::imageStore[1] = M::openMonitorPicture(1, path, QSize(4000, 3000));
    ASSERT_TRUE(M::imageStore[1]);
    EXPECT_EQ(M::imageStore[1]->Width(), 4000);
    M::chkHighQuality = false;
    M::chkMultiIgnore = false;
}

// A picture that an earlier monitor's spread replaces is only checked, not decoded: it keeps
// its own size for the rules, and a file cut short or not a picture is still refused, on a
// worker (PictureDecodes) or not.
TEST_F(OpenMonitorPicture, APictureTheSpreadReplacesIsCheckedNotDecoded) {
    namespace M = slproc::Module1;
    M::MonitorCount = 2;
    for (const int n : {1, 2}) {
        M::ADDesktopWidth[static_cast<size_t>(n)] = 1920;
        M::ADDesktopHeight[static_cast<size_t>(n)] = 1080;
    }
    // Two monitors side by side with spreading honoured: the first picture covers both, which is
    // why the second one is never shown.
    M::desktopFullWidth = 3840;
    M::desktopFullheight = 1080;
    M::chkMultiIgnore = false;
    QImage image(4000, 3000, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    const QString first = dataPath(QStringLiteral("first.jpg"));
    const QString second = dataPath(QStringLiteral("second.jpg"));
    ASSERT_TRUE(image.save(first, "JPEG", 90));
    ASSERT_TRUE(image.save(second, "JPEG", 90));
    QFile whole(second);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // The bytes of a good JPEG are kept in memory so that half of them can be written as the cut
    // file; its beginning still looks like a picture.
    const QByteArray bytes = whole.readAll();
    whole.close();
    const QString cut = dataPath(QStringLiteral("cut.jpg"));
    const QString notPicture = dataPath(QStringLiteral("text.jpg"));
    const QString cutPng = dataPath(QStringLiteral("cut.png"));
    for (const auto& [path, content] :
         {std::pair{cut, bytes.left(bytes.size() / 2)},
          std::pair{notPicture, QByteArray("not a picture at all")}}) {
        // The file is closed, and its contents written out, when f leaves the scope at the end of
        // each turn, before the picture is opened.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "PNG"));
        QFile f(cutPng);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The 20 bytes taken off are the closing chunk of 12 bytes and the last 8 before it. The
        // header is intact, so a check that reads no further than the size would accept the file.
        f.write(png.left(png.size() - 20));
    }
    // The papers decide whether a monitor's picture is replaced by a spread, so they are set
    // before the first open.
    M::Papers[1] = first;

    for (const bool onWorkers : {false, true}) {
        // Set anew on each turn, as the loop over the refused files leaves the last of them here.
        M::Papers[2] = second;
        // Held in an optional so that the worker object covers the opens of this turn in the
        // second pass and does not exist in the first.
        std::optional<M::PictureDecodes> decodes;
        if (onWorkers) {
            decodes.emplace(2);
        }
        const fw::PicturePtr spread = M::openMonitorPicture(1, first, QSize(4000, 3000));
        const fw::PicturePtr replaced = M::openMonitorPicture(2, second, QSize(4000, 3000));
        ASSERT_TRUE(spread && replaced) << onWorkers;
        EXPECT_EQ(spread->Width(), 4000) << "no profile read: in full";
        // 500 x 375 is 1/8 of the file's size, the smallest scale used in these tests. Fewer
        // pixels than that show that the picture was not decoded even at this scale.
        EXPECT_LT(replaced->Width() * replaced->Height(), 500 * 375) << onWorkers;
        EXPECT_EQ(M::ruleSize(replaced), QSize(4000, 3000)) << onWorkers;
        for (const QString& refused : {cut, notPicture, cutPng}) {
            M::Papers[2] = refused;
            // A refused file gives an empty pointer. The paper is set to the same path first, so
            // that the monitor's entry and the opened file agree.
            EXPECT_FALSE(
                M::openMonitorPicture(2, refused, fw::pictureSize(fw::Path::fromCarried(refused))))
                << refused.toStdString() << onWorkers;
            // Confirms with the ordinary open that the files are bad, so that the refusal above is
            // not down to the spread.
            EXPECT_FALSE(fw::openPicture(fw::Path::fromCarried(refused)))
                << "the same files do not open";
        }
    }
    M::chkMultiIgnore = true;
    // Each monitor keeps its picture once spreading is ignored. No profile was written, so it
    // comes in full, 4000 wide.
    EXPECT_EQ(M::openMonitorPicture(2, second, QSize(4000, 3000))->Width(), 4000)
        << "without spreading each monitor keeps its picture";
    M::Papers = {};
    M::MonitorCount = 0;
    M::chkMultiIgnore = false;
}

// Asks whether the first thing done to a picture is a plain fit into the box, which can be made
// ahead of its turn. If so the box is returned, otherwise nothing. Settings that read the unfitted
// picture, change the box or may skip the resize all give nothing.
TEST(DecodeScale, FirstFitBox) {
    ProfileFit fill;
    fill.resizeAspectFill = true;
    ProfileFit larger;
    larger.resizeLarger = true;
    ProfileFit stretchFirst = aspect();
    stretchFirst.resizeLarger = false;
    // Both switches are on, and the expected answer is no first fit: the stretch comes before the
    // fill and changes the picture's shape.
    ProfileFit stretch;
    stretch.resizeStretch = true;
    stretch.resizeAspectFill = true;
    const auto with = [](ProfileFit fit, auto change) {
        change(fit);
        return fit;
    };
    const QSize hd(1920, 1080);
    const QSize big(6000, 4000);
    // Smaller than the box both ways, so a fill has nothing to fit first, and a profile that
    // resizes larger pictures leaves it alone.
    const QSize small(1600, 900);
    struct Case {
        const char* name;
        ProfileFit fit;
        QSize picture;
        bool fitted;
    };
    const std::vector<Case> cases{
        {"fit", aspect(), big, true},
        {"fit of a smaller picture enlarges it", aspect(), small, true},
        {"fill of a larger picture fits first", fill, big, true},
        {"fill of a smaller picture only enlarges", fill, small, false},
        {"larger only, and it is", larger, big, true},
        {"larger only, and it is not", larger, small, false},
        {"stretched first", stretch, big, false},
        {"natural size", ProfileFit{}, big, false},
        {"background from the picture",
         with(aspect(), [](ProfileFit& f) { f.backgroundAuto = true; }), big, false},
        {"gradient", with(aspect(), [](ProfileFit& f) { f.backgroundGradient = true; }), big,
         false},
        {"background picture", with(aspect(), [](ProfileFit& f) { f.backgroundImage = true; }), big,
         false},
        {"mosaic", with(aspect(), [](ProfileFit& f) { f.mosaic = true; }), big, false},
        {"tiled", with(aspect(), [](ProfileFit& f) { f.tileImage = true; }), big, false},
        {"task bar lowers the box", with(aspect(), [](ProfileFit& f) { f.resizeTaskbar = true; }),
         big, false},
        {"maximum box", with(aspect(), [](ProfileFit& f) { f.resizeMax = true; }), big, false},
        {"small pictures enlarged", with(aspect(), [](ProfileFit& f) { f.resizeSmall = true; }),
         big, false},
        {"resize skipped when narrow", with(aspect(), [](ProfileFit& f) { f.ignoreResize = true; }),
         big, false},
    };
    for (const Case& c : cases) {
        // The same box is used throughout, so where a fit is expected the returned value has to be
        // this box unchanged.
        const std::optional<QSize> box = slproc::firstFitBox(c.fit, hd, c.picture);
        EXPECT_EQ(box.has_value(), c.fitted) << c.name;
        if (box) {
            EXPECT_EQ(*box, hd) << c.name;
        }
    }
    // Without a picture size it cannot be told whether a fit comes first, so no box is given even
    // for the plain fitting profile.
    EXPECT_FALSE(slproc::firstFitBox(aspect(), hd, {}));
}

// A later monitor's own picture decoded on a worker comes fitted as the chain fits it: the
// same pixels, the file's size for the rules until the chain's fit takes it, and a profile
// that asks for another fit, or none, gets its source decoded again.
TEST_F(OpenMonitorPicture, AWorkersFitIsTheChainsFit) {
    namespace M = slproc::Module1;
    QStringList profile(126, QStringLiteral("False"));
    profile[67] = QStringLiteral("True"); // 68: fill keeping proportions
    for (const int n : {1, 2}) {
        // Both monitors get the same profile and size, so their fits can be compared with one
        // expected picture.
        writeLines(QStringLiteral("effects/Monitor %1.cfg").arg(n), profile);
        M::ADDesktopWidth[static_cast<size_t>(n)] = 1920;
        M::ADDesktopHeight[static_cast<size_t>(n)] = 1080;
    }
    M::MonitorCount = 2;
    M::desktopFullWidth = 3840;
    M::desktopFullheight = 1080;
    M::chkMultiIgnore = true;
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Blocks of 90 x 70 pixels put edges at many places, so a fit made from another source
            // size would give other pixels.
            row[x] = qRgb(x * 255 / 4000, y * 255 / 3000, ((x / 90 + y / 70) & 1) * 200);
        }
    }
    const QString path = dataPath(QStringLiteral("big.jpg"));
    ASSERT_TRUE(image.save(path, "JPEG", 92));
    const QSize header(4000, 3000);

    for (const bool highQuality : {false, true}) {
        M::chkHighQuality = highQuality;
        // The chain's own fit of the picture as opened without workers.
        M::imageStore[1] = M::openMonitorPicture(1, path, header);
        ASSERT_TRUE(M::imageStore[1]);
        M::ImageScale(1920, 1080, 1);
        // The picture is larger than the box, so the fill begins with a fit, here 1440 x 1080.
        // This copy is what the workers have to match.
        const QImage expected = M::imageStore[1]->image();
        // A second open, left unfitted at 3/8, is kept for the other box further down.
        const fw::PicturePtr source = M::openMonitorPicture(1, path, header);

        M::Papers[1] = path;
        M::Papers[2] = path;
        {
            // The worker object lives for this block alone. The pictures it handed out must stay
            // usable after it is gone, as the checks below use them.
            const M::PictureDecodes decodes(2);
            M::imageStore[1] = M::openMonitorPicture(1, path, header);
            M::imageStore[2] = M::openMonitorPicture(2, path, header);
        }
        ASSERT_TRUE(M::imageStore[1] && M::imageStore[2]);
        // Compared for equality, without a tolerance: the worker has to start from the same decode
        // and scale it in the same way as the chain.
        EXPECT_EQ(M::imageStore[1]->image(), expected) << "held fitted: " << highQuality;
        EXPECT_EQ(M::ruleSize(M::imageStore[1]), header) << "the rules see the file's size";
        // The picture is already the right size, so this call must leave its pixels alone. Scaling
        // it a second time would soften them.
        M::ImageScale(1920, 1080, 1);
        EXPECT_EQ(M::imageStore[1]->image(), expected) << highQuality;
        EXPECT_EQ(M::ruleSize(M::imageStore[1]), expected.size()) << "then its own";

        // Another box: the source again, then that fit.
        M::ImageScale(1280, 1024, 2);
        // Monitor 2 holds a fit for 1920 x 1080 and is asked for 1280 x 1024. Scaling the fitted
        // 1440 x 1080 once more would lose detail, so the result has to equal a fit made from the
        // unfitted picture placed here.
        M::imageStore[1] = source;
        M::ImageScale(1280, 1024, 1);
        EXPECT_EQ(M::imageStore[2]->image(), M::imageStore[1]->image()) << highQuality;
    }

    // A profile loaded at the turn that fits nothing first gets the source.
    M::chkHighQuality = false;
    {
        const M::PictureDecodes decodes(2);
        M::imageStore[1] = M::openMonitorPicture(1, path, header);
        M::imageStore[2] = M::openMonitorPicture(2, path, header);
    }
    // An average background takes its colour from the picture before it is fitted, so a picture
    // that was fitted ahead cannot serve this profile.
    ProfileFit background;
    background.resizeAspectFill = true;
    background.backgroundAuto = true;
    // Replaces the held picture by its unfitted source when the profile now in force does not
    // begin with the fit that was made.
    M::requireUnfitted(M::imageStore[2], background, QSize(1920, 1080));
    EXPECT_EQ(M::imageStore[2]->Width(), 1500) << "decoded again as opened: 3/8";
    EXPECT_EQ(M::ruleSize(M::imageStore[2]), header);
    // A file gone by then ends the pass.
    ASSERT_TRUE(QFile::remove(path));
    // The held picture was fitted for 1920 x 1080, so another box needs the file again. With the
    // file deleted that decode fails, and the failure is thrown and not hidden by scaling what is
    // at hand.
    EXPECT_THROW(M::ImageScale(1280, 1024, 1), fw::RuntimeException);
    // The pictures are dropped here because TearDown does not clear imageStore.
    M::imageStore = {};
    M::Papers = {};
    M::MonitorCount = 0;
    M::chkMultiIgnore = false;
}

// A covering spread decodes only its band and gives the same pieces as a whole decode; a
// Multi profile changed between opening and cutting makes the picture whole again.
TEST_F(OpenMonitorPicture, ACoveringSpreadIsDecodedInItsBandWithTheSamePieces) {
    namespace M = slproc::Module1;
    threeMonitorsSideBySide();
    // 2000 x 1500 covers the 1920 x 360 desktop at 1920 x 1440, a ratio of 25 to 24, so a quarter
    // of the rows is enough.
    const QImage image = noisyImage(QSize(2000, 1500), 7);
    const QString path = dataPath(QStringLiteral("wide.jpg"));
    ASSERT_TRUE(image.save(path, "JPEG", 90));
    M::Papers[1] = path;
    const auto profile = [&](const QString& position, bool averageBackground) {
        QStringList lines(126, QStringLiteral("False"));
        lines[10] = position;
        lines[15] = averageBackground ? QStringLiteral("True") : QStringLiteral("False");
        lines[67] = QStringLiteral("True"); // 68: cover the box
        writeLines(QStringLiteral("effects/Monitor Multi.cfg"), lines);
    };
    const auto pieces = [&](fw::PicturePtr picture) {
        // The store is emptied first, so a piece left from an earlier cut cannot pass for a new
        // one.
        M::imageStore = {};
        M::imageStore[1] = std::move(picture);
        EXPECT_TRUE(M::multiPaperCut(M::desktopFullWidth));
        std::vector<QImage> out;
        for (size_t n = 1; n <= 3; ++n) {
            // A monitor without a piece gives an empty image, so it shows up as a difference and
            // not as a null pointer. The copies also stay as they are when the next cut refills
            // the store.
            out.push_back(M::imageStore[n] ? M::imageStore[n]->image().copy() : QImage());
        }
        return out;
    };
    // Only a quarter of the rows (or, of a panorama, a third of the columns) lands on the desktop:
    // the rest are not made, and the pieces are those of a whole decode.
    const auto expectBands = [&](const QString& file, QSize header, bool byColumns) {
        for (const char* position : {"Centred", "Top-Left", "Bottom-Right"}) {
            profile(QString::fromLatin1(position), false);
            const fw::PicturePtr band = M::openMonitorPicture(1, file, header);
            ASSERT_TRUE(band) << position;
            const QImage& decoded = band->image();
            // The probes are at the start, middle and end of the side that is cut. For 1500 rows
            // they are 0, 749 and 1499. Centred rows 550 to 950, the top 0 to 375 and the bottom
            // 1125 to 1500 each hold one of them.
            const int thirds[] = {0, 1, 2};
            const int made = int(std::count_if(std::begin(thirds), std::end(thirds), [&](int i) {
                // The first, middle and last row (or column), in the middle of the other way.
                const int x = byColumns ? i * (decoded.width() - 1) / 2 : decoded.width() / 2;
                const int y = byColumns ? decoded.height() / 2 : i * (decoded.height() - 1) / 2;
                return qAlpha(decoded.pixel(x, y)) == 255;
            }));
            // Rows or columns that were not made are transparent, so just one opaque probe means
            // that the rest of the picture was left out.
            EXPECT_EQ(made, 1) << position;
            // Both calls go through the same global store, but each returns its own copies, so it
            // does not matter which runs first.
            EXPECT_EQ(pieces(band), pieces(fw::OpenAsPicture(fw::Path::fromCarried(file))))
                << position;
        }
    };
    expectBands(path, QSize(2000, 1500), false);
    // 1501 rows shrink to 1441, a ratio without small whole units: the whole picture is shrunk,
    // from the rows it reads for the desktop.
    const QString odd = dataPath(QStringLiteral("odd.jpg"));
    ASSERT_TRUE(image.scaled(2000, 1501).save(odd, "JPEG", 90));
    M::Papers[1] = odd;
    expectBands(odd, QSize(2000, 1501), false);
    // A panorama covers the desktop by its height: every row lands, and of the 5400 columns it
    // shrinks to only 1920.
    const QString panorama = dataPath(QStringLiteral("panorama.jpg"));
    // 6000 x 400 shrinks to 5400 x 360, as high as the desktop, and 1920 of the 5400 columns land.
    // This is the case where columns are cut and not rows.
    ASSERT_TRUE(image.scaled(6000, 400).save(panorama, "JPEG", 90));
    M::Papers[1] = panorama;
    expectBands(panorama, QSize(6000, 400), true);
    // The paper has to name the file being opened, so it is set back to the first picture for the
    // checks at the end.
    M::Papers[1] = path;

    // A PNG or TIFF is made whole whatever the codec was asked: its pieces are the same, and
    // nothing opens it again.
    {
        QImage big(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < big.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(big.scanLine(y));
            for (int x = 0; x < big.width(); ++x) {
                row[x] = qRgb(x * 255 / 4000, y * 255 / 3000, (x ^ y) & 255);
            }
        }
        profile(QStringLiteral("Centred"), false);
        for (const char* format : {"PNG", "TIFF"}) {
            const QString other = dataPath(QStringLiteral("big.") + QLatin1String(format));
            ASSERT_TRUE(big.save(other, format)) << format;
            M::Papers[1] = other;
            fw::PicturePtr opened = M::openMonitorPicture(1, other, QSize(4000, 3000));
            ASSERT_TRUE(opened) << format;
            // A plain pointer kept for comparing addresses; opened still owns the picture. Reading
            // the file again would put another picture in its place.
            const fw::Picture* const made = opened.get();
            // Asks for a picture with every row. One that was made whole has them already and must
            // come back as the same object.
            M::requireAllRows(opened);
            EXPECT_EQ(opened.get(), made) << format;
            EXPECT_EQ(pieces(opened), pieces(fw::OpenAsPicture(fw::Path::fromCarried(other))))
                << format;
        }
        M::Papers[1] = path;
    }

    // Opened for one profile, cut for another that draws other rows or reads every row.
    for (const bool averageBackground : {false, true}) {
        // The band made for a centred picture is rows 550 to 950. The profile is then changed to
        // one that shows rows 0 to 375, and on the second turn also averages the whole picture.
        // The cut has to notice that it lacks rows and decode again, or transparent parts would
        // reach the monitors.
        profile(QStringLiteral("Centred"), false);
        const fw::PicturePtr band = M::openMonitorPicture(1, path, QSize(2000, 1500));
        profile(QStringLiteral("Top-Left"), averageBackground);
        EXPECT_EQ(pieces(band), pieces(fw::OpenAsPicture(fw::Path::fromCarried(path))))
            << averageBackground;
    }
    M::Papers = {};
    M::MonitorCount = 0;
    M::SLProcWarnings = false;
}

} // namespace

namespace {

// Spread over the desktop and cropped to it, or placed on it at its own size (a profile that
// tiles, which a spread does not, or resizes nothing), a picture is decoded only where it lands
// and gives the pieces a whole decode gives.
TEST_F(OpenMonitorPicture, ASpreadPictureAtItsOwnSizeIsDecodedWhereItLands) {
    namespace M = slproc::Module1;
    threeMonitorsSideBySide();
    // Odd sides put the centre on half a pixel: 960 - 1150.5 = -190.5 and 180 - 750.5 = -570.5. A
    // decoded part that is rounded otherwise than the placing would be one row or column off.
    const QImage image = noisyImage(QSize(2301, 1501), 5);
    const QString path = dataPath(QStringLiteral("spread.jpg"));
    ASSERT_TRUE(image.save(path, "JPEG", 90));
    M::Papers[1] = path;
    const auto pieces = [&](fw::PicturePtr picture) {
        M::imageStore = {};
        M::imageStore[1] = std::move(picture);
        EXPECT_TRUE(M::multiPaperCut(M::desktopFullWidth));
        std::vector<QImage> out;
        for (size_t n = 1; n <= 3; ++n) {
            out.push_back(M::imageStore[n] ? M::imageStore[n]->image().copy() : QImage());
        }
        return out;
    };
    // With a plain background, the average colour (16) and the gradient (17).
    for (const int background : {0, 16, 17}) {
        for (const int line : {1, 58, 0}) {
            for (const char* position : {"Centred", "Top-Left", "Bottom-Right"}) {
                SCOPED_TRACE(testing::Message() << "line " << line << ", " << position
                                                << ", background " << background);
                QStringList lines(126, QStringLiteral("False"));
                lines[10] = QString::fromLatin1(position);
                if (line > 0) {
                    // Profile lines count from 1, the list from 0.
                    lines[size_t(line - 1)] = QStringLiteral("True");
                }
                if (background > 0) {
                    lines[size_t(background - 1)] = QStringLiteral("True");
                }
                writeLines(QStringLiteral("effects/Monitor Multi.cfg"), lines);
                const fw::PicturePtr opened = M::openMonitorPicture(1, path, QSize(2301, 1501));
                ASSERT_TRUE(opened);
                // The desktop is 360 rows high: row 10 or row 1499 (neither of them sampled
                // for a background) is left out.
                const QImage& decoded = opened->image();
                // Centred shows rows 570 to 930, the top 0 to 360 and the bottom 1141 to 1501, so
                // one of these two rows is always outside. Column 1150 lies within the shown
                // columns at each position, so transparency here comes from the row.
                EXPECT_TRUE(qAlpha(decoded.pixel(1150, 10)) == 0 ||
                            qAlpha(decoded.pixel(1150, 1499)) == 0);
                const fw::PicturePtr whole = fw::OpenAsPicture(fw::Path::fromCarried(path));
                ASSERT_TRUE(whole);
                // The colours are compared directly as well, since a sampled row that was not made
                // would shift them even where the picture hides the background.
                if (background == 16) {
                    EXPECT_EQ(Filters::averageColour(*opened), Filters::averageColour(*whole));
                }
                if (background == 17) {
                    EXPECT_EQ(Filters::topAverageColour(*opened),
                              Filters::topAverageColour(*whole));
                    EXPECT_EQ(Filters::bottomAverageColour(*opened),
                              Filters::bottomAverageColour(*whole));
                }
                EXPECT_EQ(pieces(opened), pieces(whole));
            }
        }
    }
    M::Papers = {};
    M::MonitorCount = 0;
    M::SLProcWarnings = false;
}

// A picture shown at its own size, cropped ("Don't resize image") or tiled ("Tile image"), is
// decoded only where it reaches the monitor, and the monitor's picture is the one a whole
// decode gives, pixel for pixel: larger both ways, larger one way, smaller, and turned by
// its Exif orientation.
TEST_F(OpenMonitorPicture, APictureShownAtItsOwnSizeIsDecodedOnlyWhereItShows) {
    namespace M = slproc::Module1;
    // Tagging needs an outside program. If it cannot be started, the result is not 0 and the
    // turned cases are skipped.
    const bool haveExiftool =
        QProcess::execute(QStringLiteral("exiftool"), {QStringLiteral("-ver")}) == 0;
    M::MonitorCount = 1;
    M::MultiPaper = false;
    M::ADDesktopX[1] = M::ADDesktopY[1] = 0;
    M::desktopFullWidth = 320;
    M::desktopFullheight = 200;
    M::chkMultiIgnore = true;
    M::chkMultiOverscale = false;
    M::chkHighQuality = false;
    M::SLProcWarnings = true;
    struct Case {
        // The size as saved, before the orientation tag is applied. Orientations 5, 6 and 8 swap
        // the sides, so 403 x 601 is shown as 601 x 403.
        QSize stored;
        int orientation;
        bool cropped; // less than the whole picture shows
    };
    // Against 320 x 200 the upright ones are larger both ways, taller only, wider only, and
    // smaller. The smaller one is shown complete, so it is the one marked as not cropped.
    const Case cases[] = {
        {{601, 403}, 1, true}, {{211, 403}, 1, true}, {{603, 97}, 1, true},  {{150, 90}, 1, false},
        {{403, 601}, 6, true}, {{601, 403}, 3, true}, {{403, 601}, 5, true}, {{601, 211}, 8, true},
    };
    for (const Case& c : cases) {
        if (c.orientation != 1 && !haveExiftool) {
            continue; // scripts/setup.sh installs exiftool
        }
        QImage image(c.stored, QImage::Format_RGB32);
        quint32 state = 11;
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                state = state * 1664525u + 1013904223u;
                // The noise and the chessboard can add up to more than 255; qRgb keeps the low
                // eight bits, which is fine for a test pattern.
                row[x] = qRgb(x * 255 / image.width(), y * 255 / image.height(),
                              int(state >> 26) * 4 + ((x / 16 + y / 16) & 1) * 120);
            }
        }
        const QString path = dataPath(QStringLiteral("shown.jpg"));
        ASSERT_TRUE(image.save(path, "JPEG", 90));
        if (c.orientation != 1) {
            ASSERT_EQ(
                QProcess::execute(QStringLiteral("exiftool"),
                                  {QStringLiteral("-q"), QStringLiteral("-n"),
                                   QStringLiteral("-overwrite_original"),
                                   QStringLiteral("-Orientation=%1").arg(c.orientation), path}),
                0);
        }
        // Read from the file after tagging, so that it describes the picture as it is shown. The
        // opened picture has to have this size even when most of it was not made.
        const QSize header = fw::pictureSize(fw::Path::fromCarried(path));
        M::Papers[1] = path;
        // What the profile adds: nothing, the average colour (16), the gradient (17), a
        // background drawn from the picture (18), the picture's own border and a drawn one
        // (28, 38).
        for (const int extra : {0, 16, 17, 18, 28}) {
            for (const int line : {1, 58}) {
                // The second size is odd both ways, so that centring falls on half pixels for some
                // pictures and not for others.
                for (const QSize monitor : {QSize(320, 200), QSize(317, 199)}) {
                    SCOPED_TRACE(testing::Message()
                                 << c.stored.width() << "x" << c.stored.height() << " turned "
                                 << c.orientation << ", line " << line << ", also line " << extra
                                 << ", monitor " << monitor.width());
                    QStringList profile(126, QStringLiteral("False"));
                    profile[10] = QStringLiteral("Centred");
                    profile[size_t(line - 1)] = QStringLiteral("True");
                    if (extra != 0) {
                        profile[size_t(extra - 1)] = QStringLiteral("True");
                    }
                    if (extra == 28) {
                        profile[37] = QStringLiteral("True");
                    }
                    // A drawn background reads every pixel, from a smaller decode of its own
                    // where one covers the monitor.
                    const bool whole =
                        extra == 18 && fw::jpegScaledDecodeSize(header, monitor) == header;
                    writeLines(QStringLiteral("effects/Monitor 1.cfg"), profile);
                    // Composes the monitor's picture from a given decode and returns a copy. Size,
                    // store and offsets are set afresh, so the two runs that are compared start
                    // from the same state.
                    const auto shown = [&](fw::PicturePtr picture) {
                        M::ADDesktopWidth[1] = monitor.width();
                        M::ADDesktopHeight[1] = monitor.height();
                        M::imageStore = {};
                        M::imageStore[1] = std::move(picture);
                        M::PictureOffsets offsets;
                        M::composeMonitor(1, offsets);
                        return M::imageStore[1] ? M::imageStore[1]->image().copy() : QImage();
                    };
                    M::ADDesktopWidth[1] = monitor.width();
                    M::ADDesktopHeight[1] = monitor.height();
                    const fw::PicturePtr opened = M::openMonitorPicture(1, path, header);
                    ASSERT_TRUE(opened);
                    ASSERT_EQ(QSize(opened->Width(), opened->Height()), header);
                    // Made only where it shows: the corners of a picture larger than the monitor
                    // are left out (each is outside the centred part or the first tile).
                    // The last row and the one above it are never both sampled.
                    const QImage& decoded = opened->image();
                    const int lastRow = decoded.height() - 1;
                    // The average reads each twentieth row, and such a row is made even outside
                    // the shown part. With 601 rows the last one, 600, is sampled, so 599 is
                    // probed. The gradient's lower band ends four rows above the edge and touches
                    // neither.
                    const int unsampled = lastRow % 20 == 0 ? lastRow - 1 : lastRow;
                    const int corner = qAlpha(decoded.pixel(decoded.width() - 1, unsampled));
                    // The far corner is left out exactly when part of the picture is cut and
                    // nothing needs it whole. A picture 211 wide that also serves as background
                    // for a monitor 320 wide is made whole, since no smaller decode would cover
                    // the width.
                    EXPECT_EQ(corner == 0, c.cropped && !whole);
                    if (extra == 0) {
                        // A tile starts at the picture's first pixel, so that corner is left out
                        // just for a centred crop. It is checked without extras because the
                        // average also makes row 0.
                        EXPECT_EQ(qAlpha(decoded.pixel(0, 0)) == 0, c.cropped && line == 1);
                    }
                    const fw::PicturePtr wholePicture =
                        fw::OpenAsPicture(fw::Path::fromCarried(path));
                    ASSERT_TRUE(wholePicture);
                    // A background the picture covers does not show: its colours are compared too.
                    if (extra == 16) {
                        EXPECT_EQ(Filters::averageColour(*opened),
                                  Filters::averageColour(*wholePicture));
                    }
                    if (extra == 17) {
                        EXPECT_EQ(Filters::topAverageColour(*opened),
                                  Filters::topAverageColour(*wholePicture));
                        EXPECT_EQ(Filters::bottomAverageColour(*opened),
                                  Filters::bottomAverageColour(*wholePicture));
                    }
                    const QImage wholeDecode = shown(wholePicture);
                    // The reference has to exist first; two empty images would compare as equal.
                    ASSERT_FALSE(wholeDecode.isNull());
                    EXPECT_EQ(shown(opened), wholeDecode);
                }
            }
        }
    }
    // Two heads of other sizes, their pictures decoded on workers: each is made where it shows
    // on its own head and gives the whole decode's picture there.
    {
        const QString path = dataPath(QStringLiteral("shown.jpg"));
        QImage image(901, 611, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                image.setPixel(x, y, qRgb(x * 255 / 901, y * 255 / 611, ((x ^ y) & 31) * 8));
            }
        }
        ASSERT_TRUE(image.save(path, "JPEG", 90));
        // Entry 0 is filler, so that the index is the monitor's number.
        const QSize heads[] = {{0, 0}, {320, 200}, {451, 301}};
        for (const int line : {1, 58}) {
            QStringList profile(126, QStringLiteral("False"));
            profile[10] = QStringLiteral("Centred");
            profile[size_t(line - 1)] = QStringLiteral("True");
            for (size_t n = 1; n <= 2; ++n) {
                writeLines(QStringLiteral("effects/Monitor %1.cfg").arg(n), profile);
                M::Papers[n] = path;
            }
            M::MonitorCount = 2;
            // 320 + 451 across, and the height of the taller head.
            M::desktopFullWidth = 771;
            M::desktopFullheight = 301;
            const auto setHeads = [&] {
                for (size_t n = 1; n <= 2; ++n) {
                    M::ADDesktopWidth[n] = heads[n].width();
                    M::ADDesktopHeight[n] = heads[n].height();
                }
            };
            setHeads();
            std::array<fw::PicturePtr, 3> opened;
            {
                // Both pictures come from the same file but for heads of different size, so a part
                // worked out for one head must not be handed to the other.
                const M::PictureDecodes decodes(2);
                opened[1] = M::openMonitorPicture(1, path, image.size());
                opened[2] = M::openMonitorPicture(2, path, image.size());
            }
            for (size_t n = 1; n <= 2; ++n) {
                SCOPED_TRACE(testing::Message() << "head " << n << ", line " << line);
                ASSERT_TRUE(opened[n]);
                // The last pixel of 901 x 611 is outside both heads' parts. On the second head, a
                // crop shows columns 225 to 676 and a tile columns 0 to 451.
                EXPECT_EQ(qAlpha(opened[n]->image().pixel(900, 610)), 0);
                const auto shown = [&](fw::PicturePtr picture) {
                    setHeads();
                    M::imageStore = {};
                    M::imageStore[n] = std::move(picture);
                    M::PictureOffsets offsets;
                    M::composeMonitor(int(n), offsets);
                    return M::imageStore[n]->image().copy();
                };
                EXPECT_EQ(shown(opened[n]), shown(fw::OpenAsPicture(fw::Path::fromCarried(path))));
            }
        }
        M::MonitorCount = 1;
        M::Papers = {};
    }
    // Opened for a crop, drawn by a profile that reads the whole picture (its average colour
    // for the background, which shows above and below it): it is made whole first.
    const QString path = dataPath(QStringLiteral("shown.jpg"));
    {
        // The picture is wider but lower than the monitor: a centred crop shows columns 140 to 460
        // and leaves 25 rows of background above and below it. The blue stripe in columns 0 to 99
        // is therefore never shown.
        QImage image(601, 150, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 30));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < 100; ++x) {
                image.setPixel(x, y, qRgb(20, 20, 220));
            }
        }
        ASSERT_TRUE(image.save(path, "JPEG", 95));
    }
    M::Papers[1] = path;
    M::ADDesktopWidth[1] = 320;
    M::ADDesktopHeight[1] = 200;
    QStringList profile(126, QStringLiteral("False"));
    profile[10] = QStringLiteral("Centred");
    profile[0] = QStringLiteral("True");
    writeLines(QStringLiteral("effects/Monitor 1.cfg"), profile);
    const fw::PicturePtr opened = M::openMonitorPicture(1, path, QSize(601, 150));
    ASSERT_TRUE(opened);
    // Proves that the blue stripe was not decoded, so the average cannot come out right from what
    // is held now.
    EXPECT_EQ(qAlpha(opened->image().pixel(0, 0)), 0);
    profile[15] = QStringLiteral("True"); // 16: the background takes the picture's average
    // The profile changes between opening and composing, as when it is edited during a pass.
    writeLines(QStringLiteral("effects/Monitor 1.cfg"), profile);
    const auto averaged = [&](fw::PicturePtr picture) {
        M::imageStore = {};
        M::imageStore[1] = std::move(picture);
        M::PictureOffsets offsets;
        M::composeMonitor(1, offsets);
        return M::imageStore[1]->image().copy();
    };
    // Five of the 30 sampled columns (1, 21, 41, 61 and 81) are blue, so the average blue is about
    // (5 * 220 + 25 * 30) / 30 = 62. Averaging the shown columns alone would give 30.
    const QImage whole = averaged(fw::OpenAsPicture(fw::Path::fromCarried(path)));
    // The average has the blue that does not show.
    EXPECT_GT(qBlue(whole.pixel(0, 0)), 30);
    EXPECT_EQ(averaged(opened), whole);
    M::Papers = {};
    M::MonitorCount = 0;
    M::SLProcWarnings = false;
}

// A background drawn from a picture made only where it shows is the whole picture stretched,
// from a decode of its own at the least scale that covers the monitor.
TEST_F(OpenMonitorPicture, ABackgroundDrawnFromAPictureShownAtItsOwnSizeIsTheWholePicture) {
    namespace M = slproc::Module1;
    oneMonitor();
    M::cboBackgroundImage.clear(); // no effects, levels or tint
    M::spnBackgroundRed = M::spnBackgroundGreen = M::spnBackgroundBlue = QStringLiteral("0");
    M::colBackTint = QColor(255, 255, 255);
    const QString path = dataPath(QStringLiteral("shown.jpg"));
    // Smooth slopes without edges, so that stretching from a smaller decode changes a colour by a
    // few levels at most.
    QImage image(901, 611, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x * 255 / 901, y * 255 / 611, (x + y) * 255 / 1512));
        }
    }
    ASSERT_TRUE(image.save(path, "JPEG", 92));
    QStringList profile(126, QStringLiteral("False"));
    profile[10] = QStringLiteral("Centred");
    profile[0] = profile[17] = QStringLiteral("True"); // no resizing, the picture as background
    writeLines(QStringLiteral("effects/Monitor 1.cfg"), profile);
    M::Papers[1] = path;
    M::ADDesktopWidth[1] = 320;
    M::ADDesktopHeight[1] = 200;
    const fw::PicturePtr opened = M::openMonitorPicture(1, path, image.size());
    ASSERT_TRUE(opened);
    EXPECT_EQ(qAlpha(opened->image().pixel(0, 0)), 0); // only the centre was made

    for (const bool highQuality : {false, true}) {
        M::chkHighQuality = highQuality;
        const auto background = [&](fw::PicturePtr picture) {
            M::imageStore = {};
            M::imageStore[1] = std::move(picture);
            // The target starts black, so a part that was not drawn, or was drawn from rows that
            // were not made, stands out against the slopes.
            M::background[1] = fw::Picture::filled(320, 200, Qt::black);
            M::drawBackgroundImage(1, false);
            // Both results are brought to one pixel format, so that the comparison is about
            // colours and not about how they are stored.
            return M::background[1]->image().convertToFormat(QImage::Format_RGB32);
        };
        const QImage fromWhole = background(fw::OpenAsPicture(fw::Path::fromCarried(path)));
        const QImage drawn = background(opened);
        ASSERT_EQ(drawn.size(), QSize(320, 200));
        // The smaller decode stretched differs from the whole one stretched by a little,
        // everywhere; what was not made would be black.
        int worst = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                const QRgb a = drawn.pixel(x, y);
                const QRgb b = fromWhole.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        }
        // A difference of up to 8 in a channel is what the two scales may leave; the exact check
        // that follows pins down which decode was used.
        EXPECT_LE(worst, 8) << highQuality;
        fw::PictureOpenOptions covering;
        // The least scale of 901 x 611 that covers 320 x 200 is 3/8, about 338 x 229, as 2/8 is
        // just 225 wide. The drawn background has to equal one made from this decode exactly.
        covering.targetSize = QSize(320, 200);
        EXPECT_EQ(drawn, background(fw::openPicture(fw::Path::fromCarried(path), covering)))
            << highQuality;
    }
}

// A PNG is made row by row only where a picture shown at its own size shows, and whole for
// every other method (no codec scales it): each gives the whole decode's monitor picture.
TEST_F(OpenMonitorPicture, APngIsMadeOnlyWhereItShowsAndWholeForEveryOtherMethod) {
    namespace M = slproc::Module1;
    oneMonitor();
    const QString path = dataPath(QStringLiteral("shown.png"));
    // PNG stores pixels without loss, so the two ways of reading the file can be held to exact
    // equality.
    QImage image(601, 403, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x * 255 / 601, y * 255 / 403, ((x ^ y) & 31) * 8));
        }
    }
    ASSERT_TRUE(image.save(path, "PNG"));
    M::Papers[1] = path;
    for (const int line : {1, 58, 2, 3, 4, 68}) {
        SCOPED_TRACE(testing::Message() << "line " << line);
        QStringList profile(126, QStringLiteral("False"));
        profile[10] = QStringLiteral("Centred");
        profile[size_t(line - 1)] = QStringLiteral("True");
        writeLines(QStringLiteral("effects/Monitor 1.cfg"), profile);
        const auto shown = [&](fw::PicturePtr picture) {
            M::ADDesktopWidth[1] = 320;
            M::ADDesktopHeight[1] = 200;
            M::imageStore = {};
            M::imageStore[1] = std::move(picture);
            M::PictureOffsets offsets;
            M::composeMonitor(1, offsets);
            return M::imageStore[1]->image().copy();
        };
        // The monitor's size is set before opening as well, because it decides which part of the
        // picture is made.
        M::ADDesktopWidth[1] = 320;
        M::ADDesktopHeight[1] = 200;
        const fw::PicturePtr opened = M::openMonitorPicture(1, path, image.size());
        ASSERT_TRUE(opened);
        const bool ownSize = line == 1 || line == 58;
        // The last pixel is outside both the centred part, columns 140 to 460 and rows 101 to 301,
        // and the first tile. It is transparent for those two methods and must be present for the
        // rest.
        EXPECT_EQ(qAlpha(opened->image().pixel(600, 402)) == 0, ownSize);
        EXPECT_EQ(shown(opened), shown(fw::OpenAsPicture(fw::Path::fromCarried(path))));
    }
}

} // namespace
