/*
 * Checks where a border frame is placed on a monitor's picture and what the border filters do in
 * the band. The first tests pass plain values: texts become four band sizes, and these with a
 * thickness and sides become rectangles. The later ones fill Module1's globals and picture slot 2,
 * call drawBorder or processImageBorder, and read the slot back. Those globals outlive a test, so
 * a shared fixture resets them each time.
 */
#include "processor/borderband.h"
#include "processor/frame.h"
#include "processor/overlays.h"
#include "processor/overlaystate.h"
#include "shared/filters/borderfilters.h"

#include "inkpictures.h"
#include "tests/shared/filters/filterpictures.h"

#include <gtest/gtest.h>

using testsupport::filledPicture;

namespace {

using namespace slproc;

FrameShape outline(int x, int y, int w, int h) {
    return {QRect(x, y, w, h), true};
}
FrameShape bar(int x, int y, int w, int h) {
    return {QRect(x, y, w, h), false};
}

TEST(FrameShapes, EdgeModeOutlinesAndBars) {
    const FrameSides all{true, true, true, true};
    // With all four sides on, the frame is nested one-pixel outlines: outline i starts at (i, i)
    // and is 2i smaller each way, so the third is 796 x 596.
    EXPECT_EQ(frameShapes(800, 600, 3, all, nullptr),
              (std::vector<FrameShape>{outline(0, 0, 800, 600), outline(1, 1, 798, 598),
                                       outline(2, 2, 796, 596)}));
    EXPECT_EQ(frameShapes(800, 600, 5, FrameSides{true, false, false, true}, nullptr),
              (std::vector<FrameShape>{bar(0, 0, 5, 600), bar(0, 595, 800, 5)}));
    EXPECT_EQ(frameShapes(800, 600, 4, FrameSides{false, true, true, false}, nullptr),
              (std::vector<FrameShape>{bar(796, 0, 4, 600), bar(0, 0, 800, 4)}));
    EXPECT_TRUE(frameShapes(800, 600, 0, all, nullptr).empty());
    EXPECT_TRUE(frameShapes(800, 600, -3, FrameSides{true, false, false, true}, nullptr).empty());
    // Outlines stop once no inside is left; bars are cut to the picture.
    EXPECT_EQ(frameShapes(10, 6, 1000, all, nullptr).size(), 3u);
    // The largest int as thickness: adding to it or doubling it would overflow, yet the bar must
    // come out as just the picture's 10 x 6.
    EXPECT_EQ(frameShapes(10, 6, 2147483647, FrameSides{false, false, true, false}, nullptr),
              (std::vector<FrameShape>{bar(0, 0, 10, 6)}));
}

TEST(FrameShapes, InsetModeFollowsTheBand) {
    const FrameSides all{true, true, true, true};
    const BandSizes band = borderBandSizes(QStringLiteral("120"), QStringLiteral("120"),
                                           QStringLiteral("0"), QStringLiteral("0"), false, {});
    // Given a band, even all four sides come as bars, along the band's inner edge: the right one
    // starts at 1920 - 120 - 2 = 1798 and the top one spans 1920 - 240 = 1680.
    EXPECT_EQ(frameShapes(1920, 1080, 2, all, &band),
              (std::vector<FrameShape>{bar(120, 0, 2, 1080), bar(1798, 0, 2, 1080),
                                       bar(120, 0, 1680, 2), bar(120, 1078, 1680, 2)}));
    const BandSizes over =
        borderBandSizes(QStringLiteral("120"), QStringLiteral("120"), QStringLiteral("0"),
                        QStringLiteral("0"), true, QStringLiteral("60"));
    EXPECT_EQ(frameShapes(1920, 1080, 2, all, &over),
              (std::vector<FrameShape>{bar(180, 60, 2, 960), bar(1738, 60, 2, 960),
                                       bar(180, 60, 1560, 2), bar(180, 1018, 1560, 2)}));
    // Bands that cross leave the side bars where they fall and no room for the others.
    const BandSizes wide{1000, 1000, 0, 0};
    // The right bar falls at 1920 - 1000 - 2 = 918, left of the left one. The width between the
    // bands is 1920 - 2000 = -80, so there is no top or bottom bar.
    EXPECT_EQ(frameShapes(1920, 1080, 2, all, &wide),
              (std::vector<FrameShape>{bar(1000, 0, 2, 1080), bar(918, 0, 2, 1080)}));
}

TEST(FrameShapes, Thickness) {
    // An unset thickness means 1, while a text that is no number gives 0 and so no frame.
    EXPECT_EQ(frameThickness(QString()), 1);
    EXPECT_EQ(frameThickness(QStringLiteral("0")), 0);
    EXPECT_EQ(frameThickness(QStringLiteral("7")), 7);
    EXPECT_EQ(frameThickness(QStringLiteral("thick")), 0);
}

TEST(BorderBandSizes, TextsAndOverscale) {
    // Texts in the order left, right, top, bottom.
    EXPECT_EQ(borderBandSizes(QStringLiteral("120"), QStringLiteral("120"), QStringLiteral("0"),
                              QStringLiteral("0"), true, QStringLiteral("60")),
              (BandSizes{180, 180, 60, 60}));
    EXPECT_EQ(borderBandSizes(QStringLiteral("120"), QStringLiteral("120"), QStringLiteral("0"),
                              QStringLiteral("0"), false, QStringLiteral("60")),
              (BandSizes{120, 120, 0, 0}));
    EXPECT_EQ(borderBandSizes({}, {}, {}, {}, false, {}), (BandSizes{0, 0, 0, 0}));
    // Each size is cut to a whole number before 2.5 is added, and the sum is cut again, toward
    // zero: 10 + 2.5 gives 12, and -4 + 2.5 = -1.5 gives -1.
    EXPECT_EQ(borderBandSizes(QStringLiteral("10.9"), QStringLiteral("x"), QStringLiteral("-4"),
                              QStringLiteral("3"), true, QStringLiteral("2.5")),
              (BandSizes{12, 2, -1, 5}));
}

// Puts the border settings at neutral values, so that a test sets only what it needs. SetUp leaves
// slot 2 alone; TearDown empties it, and the missing-picture test relies on finding it empty.
class ProfileState : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace Module1;
        chkBorderLeftRight = chkBorderTopBottom = chkBorderRight = chkBorderBottom = false;
        chkImageBorderRepos = chkImageBorder = chkMultiOverscale = false;
        spnBorderSize.clear();
        spnImageBorderSizeLeft = spnImageBorderSizeRight = spnImageBorderSizeTop =
            spnImageBorderSizeBottom = QString();
        txtMultiOverscale = QStringLiteral("0");
        cboImageBorder.clear();
        spnImageBorderRed = spnImageBorderGreen = spnImageBorderBlue = QStringLiteral("0");
        colBorderTint = QColor(255, 255, 255);
    }
    void TearDown() override { Module1::imageStore[2].reset(); }
};

using DrawBorder = ProfileState;

TEST_F(DrawBorder, ColoursTheOutlinesOnTheMonitorPicture) {
    using namespace Module1;
    imageStore[2] = filledPicture(800, 600, Qt::white);
    // A second hold on the picture, to show that drawBorder paints on it in place and puts no
    // other in the slot.
    const fw::PicturePtr before = imageStore[2];
    chkBorderLeftRight = chkBorderTopBottom = chkBorderRight = chkBorderBottom = true;
    spnBorderSize = QStringLiteral("3");
    // Repositioning without a band stays on the edges.
    chkImageBorderRepos = true;
    drawBorder(2, QColor(255, 0, 0));
    const fw::Picture& p = *imageStore[2];
    EXPECT_EQ(imageStore[2], before);
    const QColor red(255, 0, 0), white(Qt::white);
    EXPECT_EQ(p.Pixel(0, 0), red);
    EXPECT_EQ(p.Pixel(2, 300), red);
    EXPECT_EQ(p.Pixel(3, 300), white);
    EXPECT_EQ(p.Pixel(797, 300), red);
    EXPECT_EQ(p.Pixel(796, 300), white);
    EXPECT_EQ(p.Pixel(400, 597), red);
    EXPECT_EQ(p.Pixel(400, 596), white);
    // A frame 3 pixels thick: 800 x 600 less the 794 x 594 inside.
    EXPECT_EQ(inktest::countColour(p, QRect(0, 0, 800, 600), red), 800 * 600 - 794 * 594);
}

TEST_F(DrawBorder, InsetBarsAndAnEmptyThickness) {
    using namespace Module1;
    imageStore[2] = filledPicture(200, 100, Qt::white);
    chkBorderLeftRight = chkBorderBottom = true;
    chkImageBorderRepos = chkImageBorder = true;
    spnImageBorderSizeLeft = QStringLiteral("20");
    spnImageBorderSizeBottom = QStringLiteral("10");
    drawBorder(2, QColor(0, 0, 255));
    const fw::Picture& p = *imageStore[2];
    const QColor blue(0, 0, 255);
    // Left bar (20, 0, 1, 90), bottom bar (20, 89, 180, 1).
    EXPECT_EQ(inktest::inkBounds(p, QRect(0, 0, 200, 100), Qt::white), QRect(20, 0, 180, 90));
    // The two bars share the pixel (20, 89), which counts once: 269 in all.
    EXPECT_EQ(inktest::countColour(p, QRect(0, 0, 200, 100), blue), 90 + 180 - 1);
    EXPECT_EQ(p.Pixel(20, 0), blue);
    EXPECT_EQ(p.Pixel(199, 89), blue);
}

TEST_F(DrawBorder, AMissingPictureIsANilObjectFailure) {
    EXPECT_THROW(Module1::drawBorder(2, Qt::red), fw::NilObjectException);
}

using ProcessImageBorder = ProfileState;

TEST_F(ProcessImageBorder, RunsTheListThenShiftAndTintInTheBand) {
    using namespace Module1;
    const auto source = filtertest::gradient(40, 30);
    imageStore[2] = source->copy();
    // Random HFlip has no counterpart in the expected steps below: in the band it must change
    // nothing. The comma at the end must add no step either.
    cboImageBorder = QStringLiteral("GrayScale,Random HFlip,Gaussian Blur:8,");
    spnImageBorderSizeLeft = QStringLiteral("6");
    spnImageBorderSizeTop = QStringLiteral("4");
    spnImageBorderGreen = QStringLiteral("00");
    colBorderTint = QColor(255, 128, 0);
    chkImageBorder = true;
    processImageBorder(2);

    fw::PicturePtr expected = source->copy();
    // The same filters called by hand in the order processImageBorder must keep. The four numbers
    // are the left, right, top and bottom bands; right and bottom were left unset and count as 0.
    Filters::grayscaleBorder({}, 6, 0, 4, 0, expected);
    Filters::gaussianBorder(8, 6, 0, 4, 0, expected);
    Filters::imageTintBorder(QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("0"), 6, 0,
                             4, 0, expected);
    Filters::imageColorAdjustBorder(QColor(255, 128, 0), 6, 0, 4, 0, expected);
    EXPECT_TRUE(filtertest::samePixels(imageStore[2], expected));
}

TEST_F(ProcessImageBorder, ShiftAndTintOnlyWhileBorderingIsOn) {
    using namespace Module1;
    const auto source = filtertest::gradient(20, 20);
    imageStore[2] = source;
    spnImageBorderSizeLeft = QStringLiteral("5");
    spnImageBorderRed = QStringLiteral("40");
    colBorderTint = QColor(0, 0, 0);
    chkImageBorder = false;
    processImageBorder(2);
    // Compares pointers: with bordering off the slot must still hold the very picture put in,
    // although a band, a shift and a tint are set.
    EXPECT_EQ(imageStore[2], source);
}

} // namespace
