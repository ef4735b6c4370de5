// Fitting routines on real pictures: sizes, where the content lands, and bad input.

#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/pictures/graphics.h"
#include "processor/composition.h"
#include "processor/fitting.h"
#include "processor/module1.h"
#include "shared/filters/fitgeometry.h"
#include "tests/support/colours.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace slproc::Module1 {
namespace {

// Vertical stripes: each (until x, colour) covers the columns up to that x.
fw::PicturePtr stripes(int width, int height, std::initializer_list<std::pair<int, QColor>> bands) {
    auto picture = std::make_shared<fw::Picture>(width, height);
    int from = 0;
    for (const auto& [until, colour] : bands) {
        picture->graphics().ForeColor = colour;
        picture->graphics().FillRect(from, 0, until - from, height);
        from = until;
    }
    return picture;
}

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);

// Colour distance small enough for scaled edges not to matter away from them.
bool near(const QColor& a, const QColor& b) {
    return testsupport::nearColour(a, b, 8);
}

// A picture of noise over gradients, with translucent blocks when asked.
fw::PicturePtr noisyPicture(bool translucent) {
    auto picture = std::make_shared<fw::Picture>(640, 400);
    quint32 state = 7;
    for (int y = 0; y < 400; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture->image().scanLine(y));
        for (int x = 0; x < 640; ++x) {
            state = state * 1664525u + 1013904223u;
            // Some translucent pixels, which the white canvas shows through.
            const int alpha = translucent && (x / 64 + y / 40) % 3 == 0 ? 128 : 255;
            row[x] = qPremultiply(qRgba(int(state >> 24), x * 255 / 640, y * 255 / 400, alpha));
        }
    }
    return picture;
}

class Fitting : public ::testing::Test {
protected:
    void SetUp() override {
        chkHighQuality = false;
        cboPosition.clear();
        desktopFullWidth = 0;
        desktopFullheight = 0;
    }
    void TearDown() override {
        imageStore = {};
        chkHighQuality = false;
    }
};

TEST_F(Fitting, ScaleGivesTheFittedSizeInBothQualities) {
    for (const bool high : {false, true}) {
        chkHighQuality = high;
        auto picture = stripes(1600, 1000, {{800, kRed}, {1600, kBlue}});
        ImageScalePassed(1920, 1080, picture);
        ASSERT_EQ(picture->Width(), 1728) << high;
        EXPECT_EQ(picture->Height(), 1080);
        EXPECT_TRUE(near(picture->Pixel(100, 500), kRed)) << high;
        EXPECT_TRUE(near(picture->Pixel(1700, 500), kBlue)) << high;

        auto near1 = stripes(1900, 1080, {{1900, kGreen}});
        ImageScalePassed(1920, 1080, near1);
        EXPECT_EQ(near1->Width(), 1920);
        EXPECT_EQ(near1->Height(), 1080);

        auto tall = stripes(200, 281, {{200, kGreen}});
        ImageScalePassed(1000, 600, tall);
        EXPECT_EQ(tall->Width(), 427);
        EXPECT_EQ(tall->Height(), 599);
    }
}

TEST_F(Fitting, StretchIgnoresProportions) {
    auto picture = stripes(100, 100, {{50, kRed}, {100, kBlue}});
    ImageStretch1Passed(300, 40, picture);
    EXPECT_EQ(picture->Width(), 300);
    EXPECT_EQ(picture->Height(), 40);
    EXPECT_TRUE(near(picture->Pixel(140, 20), kRed));
    EXPECT_TRUE(near(picture->Pixel(160, 20), kBlue));
}

TEST_F(Fitting, OverscaleCoversCentredAndCuts) {
    // Drawn at (-200, 0) with size 1200 x 600: source columns scale by 1.2.
    auto picture = stripes(1000, 500, {{200, kRed}, {800, kGreen}, {1000, kBlue}});
    ImageOverscalePassed(800, 600, picture);
    ASSERT_EQ(picture->Width(), 800);
    EXPECT_EQ(picture->Height(), 600);
    EXPECT_TRUE(near(picture->Pixel(10, 300), kRed));   // source 175
    EXPECT_TRUE(near(picture->Pixel(50, 300), kGreen)); // source 208
    EXPECT_TRUE(near(picture->Pixel(750, 300), kGreen));
    EXPECT_TRUE(near(picture->Pixel(790, 300), kBlue));
    EXPECT_TRUE(near(picture->Pixel(400, 0), kGreen)); // covered to the top edge
    EXPECT_TRUE(near(picture->Pixel(400, 599), kGreen));
}

TEST_F(Fitting, OverscaleMultiZoomsWithinItsOwnSize) {
    // A 10-pixel green frame: zoomed by the margin box 1940 x 1100 (drawn 1956 x 1100 at
    // (-18, -10)), the frame falls outside.
    auto picture = stripes(1920, 1080, {{960, kRed}, {1920, kBlue}});
    fw::Graphics& g = picture->graphics();
    g.ForeColor = kGreen;
    g.FillRect(0, 0, 10, 1080);
    g.FillRect(1910, 0, 10, 1080);
    g.FillRect(0, 0, 1920, 10);
    g.FillRect(0, 1070, 1920, 10);
    ImageOverscaleMulti(1940, 1100, picture);
    ASSERT_EQ(picture->Width(), 1920);
    EXPECT_EQ(picture->Height(), 1080);
    EXPECT_TRUE(near(picture->Pixel(1, 540), kRed));
    EXPECT_TRUE(near(picture->Pixel(1918, 540), kBlue));
    EXPECT_TRUE(near(picture->Pixel(500, 1), kRed));
}

TEST_F(Fitting, ProportionalFillPlacesOnTheBoxNotTheDesktop) {
    desktopFullWidth = 3840; // the box decides, whatever the desktop
    desktopFullheight = 2160;
    const struct {
        const char* position;
        QColor left, right;
    } cases[] = {
        {"Top-Left", kRed, kGreen},   // drawn at (0, 0): source 0 .. 666
        {"Top-Right", kGreen, kBlue}, // at (-400, 0): source 333 .. 999
        {"Absolute", kRed, kBlue},    // centred on the box: source 167 .. 832
    };
    for (const auto& c : cases) {
        cboPosition = QString::fromLatin1(c.position);
        auto picture = stripes(1000, 500, {{200, kRed}, {800, kGreen}, {1000, kBlue}});
        imageProportionalFill(800, 600, picture);
        ASSERT_EQ(picture->Width(), 800);
        EXPECT_EQ(picture->Height(), 600);
        EXPECT_TRUE(near(picture->Pixel(0, 300), c.left)) << c.position;
        EXPECT_TRUE(near(picture->Pixel(799, 300), c.right)) << c.position;
    }
}

TEST_F(Fitting, TileRepeatsFromTheTopLeft) {
    imageStore[2] = stripes(800, 600, {{400, kRed}, {800, kBlue}});
    tileImage(2, 1600, 1000);
    const auto& tiled = imageStore[2];
    ASSERT_EQ(tiled->Width(), 1600);
    EXPECT_EQ(tiled->Height(), 1000);
    EXPECT_EQ(tiled->Pixel(10, 10), kRed);
    EXPECT_EQ(tiled->Pixel(810, 10), kRed); // second column
    EXPECT_EQ(tiled->Pixel(1210, 10), kBlue);
    EXPECT_EQ(tiled->Pixel(810, 610), kRed); // second row

    imageStore[2] = stripes(2000, 1500, {{1000, kRed}, {2000, kBlue}});
    tileImage(2, 1600, 1200);
    EXPECT_EQ(imageStore[2]->Width(), 1600);
    EXPECT_EQ(imageStore[2]->Pixel(999, 0), kRed);
    EXPECT_EQ(imageStore[2]->Pixel(1000, 0), kBlue);
}

// A picture nothing else holds is shrunk before the routine's canvas is made, so the two are
// not held at once, and an opaque one that covers the canvas is cut from instead of drawn:
// the bytes are those of a picture that stays held elsewhere throughout.
TEST_F(Fitting, ShrinkingALonePictureGivesTheSameBytes) {
    const struct {
        const char* name;
        bool highQuality;
        void (*routine)(fw::PicturePtr&);
    } cases[] = {
        {"scale", false,
         [](fw::PicturePtr& p) {
             ImageScalePassed(320, 240, p);
         }},
        {"scale, high quality", true,
         [](fw::PicturePtr& p) {
             ImageScalePassed(320, 240, p);
         }},
        {"stretch", false,
         [](fw::PicturePtr& p) {
             ImageStretch1Passed(300, 150, p);
         }},
        {"stretch wider", false,
         [](fw::PicturePtr& p) {
             ImageStretch1Passed(700, 150, p);
         }},
        {"overscale", false,
         [](fw::PicturePtr& p) {
             ImageOverscalePassed(300, 150, p);
         }},
        {"overscale up", false,
         [](fw::PicturePtr& p) {
             ImageOverscalePassed(900, 700, p);
         }},
        {"multi", false,
         [](fw::PicturePtr& p) {
             ImageOverscaleMulti(660, 420, p);
         }},
        {"fill", false,
         [](fw::PicturePtr& p) {
             imageProportionalFill(301, 151, p);
         }},
    };
    for (const bool translucent : {true, false}) {
        for (const auto& c : cases) {
            chkHighQuality = c.highQuality;
            cboPosition = QStringLiteral("Top-Right");
            fw::PicturePtr alone = noisyPicture(translucent);
            const std::weak_ptr<fw::Picture> opened = alone;
            fw::PicturePtr shared = noisyPicture(translucent);
            const fw::PicturePtr elsewhere = shared;
            c.routine(alone);
            c.routine(shared);
            ASSERT_TRUE(alone && shared) << c.name;
            EXPECT_TRUE(opened.expired()) << c.name;
            EXPECT_EQ(alone->image(), shared->image()) << c.name << " " << translucent;
            EXPECT_EQ(elsewhere->Width(), 640) << c.name;
        }
    }
    // At its own size, an opaque picture over a lower box is its middle rows.
    fw::PicturePtr picture = noisyPicture(false);
    const QImage middle = picture->image().copy(0, 100, 640, 200);
    ImageOverscalePassed(640, 200, picture);
    EXPECT_EQ(picture->image(), middle);
}

// A plain fit is the image scaler's shrink drawn over the white of a fresh picture, whether
// or not the picture covers that white.
TEST_F(Fitting, APlainFitIsTheShrinkOverWhite) {
    for (const bool translucent : {false, true}) {
        const fw::PicturePtr picture = noisyPicture(translucent);
        QImage expected(320, 200, fw::Picture::kFormat);
        expected.fill(Qt::white);
        QPainter(&expected).drawImage(
            0, 0,
            picture->image().scaled(320, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        const fw::PicturePtr fitted = scaledToFit(picture, {320, 200}, false);
        ASSERT_TRUE(fitted);
        EXPECT_EQ(fitted->image(), expected) << translucent;
        EXPECT_EQ(fitted->image().format(), fw::Picture::kFormat);
    }
}

// Of a picture shrunk to cover a lower box only the rows that land on it are scaled: at a
// ratio of whole rows (400 to 200) the bytes of scaling it all and drawing it; at another
// (400 to 384) within a level or two of them.
TEST_F(Fitting, OnlyTheRowsThatLandOnTheBoxAreShrunk) {
    const auto noisy = [](int width, int height) {
        auto picture = std::make_shared<fw::Picture>(width, height);
        quint32 state = 11;
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture->image().scanLine(y));
            for (int x = 0; x < width; ++x) {
                state = state * 1664525u + 1013904223u;
                row[x] = qRgb(int(state >> 24), x * 255 / width, (x + y) % 256);
            }
        }
        return picture;
    };
    const struct {
        QSize picture, box, drawn;
        int tolerance;
    } cases[] = {{{640, 400}, {320, 80}, {320, 200}, 0}, {{500, 400}, {480, 120}, {480, 384}, 2}};
    for (const auto& c : cases) {
        fw::PicturePtr picture = noisy(c.picture.width(), c.picture.height());
        // Drawn whole at the routine's own centred place.
        const Filters::CoverSize cover = Filters::coveringSize(
            c.box.width(), c.box.height(), c.picture.width(), c.picture.height());
        ASSERT_EQ(QSize(fw::roundToInt(cover.width), fw::roundToInt(cover.height)), c.drawn);
        auto drawn = std::make_shared<fw::Picture>(c.box.width(), c.box.height());
        drawn->graphics().DrawPicture(
            *picture, 0, Filters::centredOffset(c.box.height(), cover.height), c.drawn.width(),
            c.drawn.height(), 0, 0, c.picture.width(), c.picture.height());
        ImageOverscalePassed(c.box.width(), c.box.height(), picture);
        ASSERT_EQ(picture->image().size(), c.box);
        EXPECT_LE(testsupport::worstChannelDifference(picture->image(), drawn->image()),
                  c.tolerance)
            << c.picture.width();
    }
}

TEST_F(Fitting, MissingPictureRaisesAndEmptyBoxKeepsThePicture) {
    fw::PicturePtr none;
    EXPECT_THROW(ImageScalePassed(100, 100, none), fw::NilObjectException);
    EXPECT_THROW(ImageOverscalePassed(100, 100, none), fw::NilObjectException);
    EXPECT_THROW(tileImage(3, 100, 100), fw::NilObjectException);
    EXPECT_THROW(tileImage(11, 100, 100), fw::OutOfBoundsException);

    auto picture = stripes(100, 50, {{100, kRed}});
    const fw::PicturePtr before = picture;
    ImageScalePassed(0, 600, picture);
    ImageStretch1Passed(600, 0, picture);
    ImageOverscalePassed(-1, 600, picture);
    ImageOverscaleMulti(600, 0, picture);
    imageProportionalFill(0, 0, picture);
    EXPECT_EQ(picture, before);
}

} // namespace
} // namespace slproc::Module1
