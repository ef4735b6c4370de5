/*
 * Draws rectangles, pictures and text on small pictures through their Graphics object and checks
 * the pixels that result. Settings such as ForeColor, Transparency and TextSize are fields that
 * have to be set before the call that uses them, and they stay set for later calls. Shapes are
 * checked by a predicate that says for each pixel whether it is red or still the white of a new
 * picture. Text is checked by the bounds of its dark pixels and by loose ranges, because glyph
 * shapes depend on the installed fonts.
 */
#include "platform/pictures/graphics.h"
#include "platform/pictures/picture.h"

#include <QFont>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A new picture starts out in this colour, so it also stands for pixels that nothing has drawn on.
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

// Every pixel is red where `inside` says so and white elsewhere.
void expectPixels(const fw::Picture& pic, const std::function<bool(int, int)>& inside) {
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            // ASSERT leaves only this helper, at the first wrong pixel. The message therefore
            // names one pixel instead of hundreds, and the calling test goes on.
            ASSERT_EQ(pic.Pixel(x, y), inside(x, y) ? kRed : kWhite) << "pixel " << x << "," << y;
        }
    }
}

struct Box {
    int x, y, w, h;
};

class FillRectSize : public ::testing::TestWithParam<Box> {};

// Runs once for each Box below. A negative size must not be read as a rectangle that extends to
// the left or upwards.
TEST_P(FillRectSize, NonPositiveSizeDrawsNothing) {
    fw::Picture pic(12, 12);
    pic.graphics().ForeColor = kRed;
    const Box b = GetParam();
    pic.graphics().FillRect(b.x, b.y, b.w, b.h);
    pic.graphics().DrawRect(b.x, b.y, b.w, b.h);
    expectPixels(pic, [](int, int) { return false; });
}

INSTANTIATE_TEST_SUITE_P(Graphics, FillRectSize,
                         ::testing::Values(Box{2, 2, 0, 5}, Box{2, 2, 5, 0}, Box{2, 2, -3, 5},
                                           Box{2, 2, 5, -3}));

TEST(Graphics, FillRectCoversExactlyItsArea) {
    // The boxes include clipped ones: {-2, -3, 4, 5} leaves only x 0 to 1 and y 0 to 1 visible.
    for (const Box b : {Box{3, 2, 4, 5}, Box{0, 0, 1, 1}, Box{-2, -3, 4, 5}, Box{8, 9, 20, 20},
                        Box{5, 5, 0x7fffffff, 0x7fffffff}}) {
        fw::Picture pic(10, 11);
        pic.graphics().ForeColor = kRed;
        pic.graphics().FillRect(b.x, b.y, b.w, b.h);
        expectPixels(pic, [b](int x, int y) {
            // The right edge is worked out in 64 bits, because 5 + 0x7fffffff does not fit an int.
            return x >= b.x && qint64(x) < qint64(b.x) + b.w && y >= b.y &&
                   qint64(y) < qint64(b.y) + b.h;
        });
    }
}

// Boxes with a side of 1 or 2 have no interior and come out solid. {2, 3, 6, 4} has 24 pixels, of
// which the inner 4 x 2 stay white.
TEST(Graphics, DrawRectColoursExactlyTheBorderPixels) {
    for (const Box b : {Box{4, 4, 1, 1}, Box{4, 4, 2, 2}, Box{4, 2, 1, 5}, Box{1, 6, 5, 1},
                        Box{2, 3, 6, 4}, Box{-1, -1, 5, 5}, Box{0, 0, 12, 10}}) {
        fw::Picture pic(12, 10);
        pic.graphics().ForeColor = kRed;
        pic.graphics().DrawRect(b.x, b.y, b.w, b.h);
        SCOPED_TRACE(testing::Message() << b.x << "," << b.y << " " << b.w << "x" << b.h);
        expectPixels(pic, [b](int x, int y) {
            const bool inBox = x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
            return inBox && (x == b.x || x == b.x + b.w - 1 || y == b.y || y == b.y + b.h - 1);
        });
    }
}

// Black at alpha 128 over white gives 127. A corner covered by two edges would be darkened again,
// to about 63, so all corners are compared with each other and with pixels along the sides.
TEST(Graphics, TranslucentOutlineIsLaidOnEachPixelOnce) {
    fw::Picture pic(8, 8);
    pic.graphics().ForeColor = QColor(0, 0, 0, 128);
    pic.graphics().DrawRect(1, 1, 6, 5);
    const QColor first = pic.Pixel(1, 1);
    EXPECT_NEAR(first.red(), 127, 2);
    for (const auto& [x, y] : {std::pair{6, 1}, {1, 5}, {6, 5}, {3, 1}, {1, 3}, {6, 3}, {3, 5}}) {
        EXPECT_EQ(pic.Pixel(x, y), first) << x << "," << y;
    }
}

TEST(Graphics, TransparencyBlendsFills) {
    fw::Picture pic(4, 4);
    auto& g = pic.graphics();
    g.ForeColor = QColor(0, 0, 0);
    // The value is a percentage of see-through: 75 leaves a quarter of the black, so white falls
    // to 255 * 0.75 = 191.
    g.Transparency = 75;
    g.FillRect(0, 0, 4, 4);
    EXPECT_NEAR(pic.Pixel(2, 2).red(), 191, 2);
    EXPECT_EQ(pic.Pixel(2, 2).alpha(), 255);
}

// A source whose pixel (x, y) has the colour (10 x, 10 y, 200).
fw::PicturePtr numberedSource(int w, int h) {
    auto src = fw::Picture::create(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Each pixel's colour tells its position, which holds up to x or y = 25, where the
            // channel reaches 250.
            src->setPixel(x, y, QColor(10 * x, 10 * y, 200));
        }
    }
    return src;
}

TEST(Graphics, DrawPictureAtNegativeOffsetIsClipped) {
    auto src = numberedSource(4, 3);
    fw::Picture pic(5, 5);
    pic.graphics().DrawPicture(*src, -2, -1);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Source pixel (2, 1) lands on (0, 0), so 4 - 2 columns and 3 - 1 rows of the source
            // remain visible.
            const bool covered = x < 2 && y < 2;
            EXPECT_EQ(pic.Pixel(x, y), covered ? src->Pixel(x + 2, y + 1) : kWhite)
                << x << "," << y;
        }
    }
}

TEST(Graphics, PictureDrawnOntoItselfReadsItsOldPixels) {
    auto pic = numberedSource(4, 1);
    auto before = pic->copy();
    // Copying in place from left to right would spread pixel 0 along the row. With reds 0, 10, 20,
    // 30 the result has to be 0, 0, 10, 20 and not four zeros.
    pic->graphics().DrawPicture(*pic, 1, 0);
    EXPECT_EQ(pic->Pixel(0, 0), before->Pixel(0, 0));
    for (int x = 1; x < 4; ++x) {
        EXPECT_EQ(pic->Pixel(x, 0), before->Pixel(x - 1, 0)) << x;
    }
}

TEST(Graphics, DrawPictureScalesOnlyTheSourceRectangle) {
    // Left half blue, right half red: drawing the right half must show no blue at all.
    auto src = fw::Picture::create(8, 8);
    src->graphics().ForeColor = QColor(0, 0, 255);
    src->graphics().FillRect(0, 0, 4, 8);
    src->graphics().ForeColor = kRed;
    src->graphics().FillRect(4, 0, 4, 8);
    for (const Box dest : {Box{2, 3, 12, 10}, Box{1, 1, 2, 3}, Box{-4, -4, 10, 10}}) {
        fw::Picture pic(16, 16);
        // The target rectangle comes first, then the source rectangle. Smoothing at the left edge
        // must not reach across x = 4 into the blue half.
        pic.graphics().DrawPicture(*src, dest.x, dest.y, dest.w, dest.h, 4, 0, 4, 8);
        SCOPED_TRACE(testing::Message()
                     << dest.x << "," << dest.y << " " << dest.w << "x" << dest.h);
        expectPixels(pic, [dest](int x, int y) {
            return x >= dest.x && x < dest.x + dest.w && y >= dest.y && y < dest.y + dest.h;
        });
    }
}

// Drawn whole over a rectangle that holds the target, an opaque picture leaves nothing of what
// the target held, enlarged, shrunk or at its size: a target that is drawn over so need not be
// cleared first.
TEST(Graphics, AnOpaquePictureOverTheWholeTargetLeavesNothingOfIt) {
    auto src = fw::Picture::create(90, 60);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 90; ++x) {
            src->setPixel(x, y, QColor((x * 37 + y * 11) % 256, (x * 5 + y * 23) % 256, 90));
        }
    }
    // The rule holds for opaque sources only, so this makes sure the test picture is one.
    ASSERT_TRUE(src->opaque());
    struct Case {
        int width, height; // the target
        Box dest;
    };
    // Each dest holds its whole target: {-3, -7, 101, 68} spans x up to 97 and y up to 60 over a
    // target of 96 x 54.
    for (const Case c : {Case{96, 54, {0, -5, 96, 64}}, Case{96, 54, {-3, -7, 101, 68}},
                         Case{55, 40, {-2, -3, 60, 48}}, Case{90, 60, {0, 0, 90, 60}},
                         Case{80, 50, {-4, -6, 90, 60}}, Case{13, 11, {0, 0, 13, 11}},
                         Case{40, 40, {-25, 0, 90, 40}}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " from " << c.dest.x << ","
                                        << c.dest.y << " " << c.dest.w << "x" << c.dest.h);
        fw::Picture onWhite(c.width, c.height);
        // Two targets with different old contents get the same drawing. Anything that shines
        // through, such as a blended edge, makes the two images differ.
        auto onMagenta = fw::Picture::filled(c.width, c.height, QColor(255, 0, 255));
        for (fw::Picture* target : {&onWhite, onMagenta.get()}) {
            target->graphics().DrawPicture(*src, c.dest.x, c.dest.y, c.dest.w, c.dest.h, 0, 0, 90,
                                           60);
        }
        EXPECT_EQ(onWhite.image(), onMagenta->image());
    }
}

TEST(Graphics, DrawPictureShrinksByAveraging) {
    // One-pixel stripes shrunk to half width come out as their average, not as one of them.
    auto src = fw::Picture::create(16, 4);
    src->graphics().ForeColor = QColor(0, 0, 0);
    for (int x = 0; x < 16; x += 2) {
        src->graphics().FillRect(x, 0, 1, 4);
    }
    fw::Picture pic(8, 2);
    pic.graphics().DrawPicture(*src, 0, 0, 8, 2, 0, 0, 16, 4);
    // Black and white columns alternate, so each pair averages to about 128. The outer columns are
    // left out because the picture's edge may affect them.
    for (int x = 1; x < 7; ++x) {
        EXPECT_NEAR(pic.Pixel(x, 1).red(), 128, 10) << x;
    }
}

TEST(Graphics, MaskDecidesWhatIsDrawn) {
    auto src = fw::Picture::create(3, 1);
    src->graphics().ForeColor = kRed;
    src->graphics().FillRect(0, 0, 3, 1);
    auto mask = fw::Picture::create(3, 1);
    mask->setPixel(0, 0, QColor(0, 0, 0));
    mask->setPixel(1, 0, QColor(255, 255, 255));
    mask->setPixel(2, 0, QColor(128, 128, 128));
    // The mask belongs to the source picture: black draws the pixel, white leaves it out and grey
    // mixes.
    src->setMask(mask);
    fw::Picture pic(3, 1);
    pic.graphics().DrawPicture(*src, 0, 0);
    EXPECT_EQ(pic.Pixel(0, 0), kRed);
    EXPECT_EQ(pic.Pixel(1, 0), kWhite);
    EXPECT_EQ(pic.Pixel(2, 0).red(), 255);
    // Half red over white keeps red at 255, so green shows the mix: 255 * 128 / 255 = 128. The
    // target itself stays opaque.
    EXPECT_NEAR(pic.Pixel(2, 0).green(), 128, 2);
    EXPECT_EQ(pic.Pixel(2, 0).alpha(), 255);
}

struct Ink {
    // The value -1 means that no dark pixel was found.
    int top = -1, bottom = -1, left = -1, right = -1;
};

// The rows and columns that hold dark pixels.
Ink inkOf(const fw::Picture& pic) {
    Ink ink;
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            // Faint pixels at the smoothed edges of a glyph do not count as ink.
            if (pic.Pixel(x, y).red() < 128) {
                ink.top = ink.top < 0 ? y : ink.top;
                ink.bottom = y;
                // Rows are visited from top to bottom, so the first hit fixes the top, but a later
                // row may reach further left and needs the minimum.
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    }
    return ink;
}

class CaptionFont : public ::testing::TestWithParam<const char*> {};

// The y given to DrawString is the baseline, not the top. H has a flat foot and nothing below it,
// so its last row should be 69, give or take one. Its height is taken as about 0.7 of the text
// size: 28 pixels, within 4.
TEST_P(CaptionFont, CapitalSitsOnTheBaselineAtItsPixelSize) {
    fw::Picture pic(120, 100);
    auto& g = pic.graphics();
    g.TextFont = QString::fromLatin1(GetParam());
    g.TextSize = 40;
    g.DrawString(QStringLiteral("H"), 10, 70);
    const Ink ink = inkOf(pic);
    ASSERT_GE(ink.top, 0) << "nothing drawn";
    EXPECT_GE(ink.bottom, 68);
    EXPECT_LE(ink.bottom, 70);
    EXPECT_NEAR(ink.bottom - ink.top + 1, 40 * 0.7, 40 * 0.7 * 0.15);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 16);
}

TEST_P(CaptionFont, WidthsAddUp) {
    fw::Picture pic(10, 10);
    auto& g = pic.graphics();
    g.TextFont = QString::fromLatin1(GetParam());
    g.TextSize = 20;
    EXPECT_GT(g.StringWidth(QStringLiteral("W")), 10);
    EXPECT_NEAR(g.StringWidth(QStringLiteral("WW")), 2 * g.StringWidth(QStringLiteral("W")), 1);
}

// An empty or unknown font name must still give usable text of the same size.
INSTANTIATE_TEST_SUITE_P(Graphics, CaptionFont,
                         ::testing::Values("System", "", "Arial", "No Such Font Here"));

TEST(Graphics, TextSettingsPersistAndMeasure) {
    fw::Picture pic(10, 10);
    auto& g = pic.graphics();
    // A size of 0 stands for the default size, so both must measure the same height.
    g.TextSize = 0;
    const int defaultHeight = g.StringHeight(QStringLiteral("Ag"), 0);
    g.TextSize = fw::Graphics::kDefaultTextSize;
    EXPECT_EQ(g.StringHeight(QStringLiteral("Ag"), 0), defaultHeight);

    g.TextSize = 20;
    const double plain = g.StringWidth(QStringLiteral("Bold words"));
    g.Bold = true;
    EXPECT_GT(g.StringWidth(QStringLiteral("Bold words")), plain);
    EXPECT_EQ(g.font().pixelSize(), 20);
    EXPECT_TRUE(g.font().bold());

    const QString text = QStringLiteral("one two three four five six");
    // A width of 0 turns wrapping off, which gives the height of a single line.
    const int line = g.StringHeight(text, 0);
    EXPECT_GE(line, 20);
    EXPECT_GE(g.StringHeight(text, 80), 3 * line);
    // The 2 extra pixels make up for the fraction lost in the conversion to int, so the text just
    // fits on one line.
    EXPECT_EQ(g.StringHeight(text, int(g.StringWidth(text)) + 2), line);
}

TEST(Graphics, WrappedStringStartsAtTheBaseline) {
    fw::Picture one(200, 200);
    one.graphics().TextSize = 30;
    one.graphics().DrawString(QStringLiteral("Hi"), 10, 60);
    fw::Picture wrapped(200, 200);
    wrapped.graphics().TextSize = 30;
    // A width of 60 leaves room for one word per line. The first line must sit where the unwrapped
    // text does, with the two others below it.
    wrapped.graphics().DrawString(QStringLiteral("Hi Hi Hi"), 10, 60, 60);
    const Ink first = inkOf(one);
    const Ink all = inkOf(wrapped);
    EXPECT_EQ(all.top, first.top);
    EXPECT_GT(all.bottom, first.bottom + 50); // three lines
}

// With no pixels the drawing calls must do nothing, even when the picture is drawn onto itself.
// Measuring text does not depend on the picture's size and still works.
TEST(Graphics, EmptyPictureIgnoresDrawing) {
    fw::Picture pic(0, 0);
    auto& g = pic.graphics();
    g.FillRect(0, 0, 5, 5);
    g.DrawRect(0, 0, 5, 5);
    g.DrawString(QStringLiteral("x"), 0, 10);
    g.DrawPicture(pic, 0, 0);
    EXPECT_GT(g.StringWidth(QStringLiteral("x")), 0);
    EXPECT_EQ(g.Width(), 0);
}

} // namespace
