// The main program's background, chains, frame and covering fit: the chains give the processing
// program's result byte for byte, and the geometry is checked by pixels.
#include "main/preprocess/composition.h"
#include "main/preprocess/monitorfitting.h"
#include "main/preprocess/runprofile.h"
#include "main/state/module1.h"
#include "platform/core/exceptions.h"
#include "platform/pictures/graphics.h"
#include "processor/backgrounds.h"
#include "processor/module1.h"
#include "processor/overlays.h"

#include <gtest/gtest.h>

namespace M = skyloom::Module1;
namespace S = slproc::Module1;
using skyloom::preprocess::RunProfile;

namespace {

// A picture with a gradient and a few blocks, so every filter changes something.
fw::PicturePtr sample(int w, int h) {
    // Starts as a plain picture of the given size. The pixels are written through the image first
    // and the block is drawn over them afterwards, so the block covers part of the gradient.
    auto p = std::make_shared<fw::Picture>(w, h);
    QImage& image = p->image();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Red grows with x and green with y, while blue is a sawtooth that starts again past
            // 255: at x + y = 37 it is 259 % 256 = 3. With w = 160 the last column has red 159 *
            // 255 / 160 = 253, so each channel stays within a byte.
            image.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, ((x + y) * 7) % 256));
        }
    }
    p->graphics().ForeColor = QColor(250, 250, 20);
    // For 160 x 100 this is a 32 x 16 block at (40, 25). Its hard edges give the blur, sharpen and
    // emboss entries something to act on besides the smooth slope.
    p->graphics().FillRect(w / 4, h / 4, w / 5, h / 6);
    return p;
}

// QImage::copy makes a deep copy, so a filter that works in place on one picture changes neither
// the source nor the other program's picture.
fw::PicturePtr copyOf(const fw::PicturePtr& p) {
    return std::make_shared<fw::Picture>(p->image().copy());
}

// Both sides of a comparison go through one format without alpha, because QImage equality also
// looks at the format. What is left to differ is size and colour.
QImage rgb(const fw::PicturePtr& p) {
    return p->image().convertToFormat(QImage::Format_RGB32);
}

// The tests work in slot 1 of picture stores that belong to the namespaces, not to the fixture.
// Only the pictures are cleared between tests; the S:: settings and the ADDesktop sizes keep their
// last values, so a test has to set the ones it relies on.
class Composition : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a picture left by a broken test can't reach the next one.
    void TearDown() override {
        M::imageStore[1] = nullptr;
        M::background[1] = nullptr;
        S::imageStore[1] = nullptr;
        S::background[1] = nullptr;
    }
};

} // namespace

TEST_F(Composition, ChainsAndFrameGiveTheProcessingProgramsPicture) {
    struct Case {
        const char* list;
        const char *red, *green, *blue;
        QColor tint;
    };
    // The lists come with and without a closing comma. The colour texts include a negative number,
    // an empty text and 300, which is beyond a byte, and one tint is a single step away from
    // white. No expected values are written here: both programs only have to agree.
    const Case cases[] = {
        {"GrayScale,Sepia:40,", "0", "0", "0", QColor(255, 255, 255)},
        {"Emboss,Smooth:20,Inverse Colour,", "30", "-20", "", QColor(200, 120, 40)},
        {"Gaussian Blur:3,Sharpen,Mean Removal", "0", "0", "0", QColor(255, 255, 254)},
        {"No effects", "300", "0", "0", QColor(255, 255, 255)},
    };
    for (const Case& c : cases) {
        const fw::PicturePtr source = sample(160, 100);
        RunProfile p;
        // One list feeds the picture, band and background chains, so each case checks all three.
        p.cboImageProcess = p.cboImageBorder = p.cboBackgroundImage = QString::fromLatin1(c.list);
        p.spnImageProcessRed = p.spnImageBorderRed = p.spnBackgroundRed = c.red;
        p.spnImageProcessGreen = p.spnImageBorderGreen = p.spnBackgroundGreen = c.green;
        p.spnImageProcessBlue = p.spnImageBorderBlue = p.spnBackgroundBlue = c.blue;
        p.colImageTint = p.colBorderTint = p.colBackTint = c.tint;
        p.chkImageBorder = true;
        p.spnImageBorderSizeLeft = "30";
        p.spnImageBorderSizeRight = "20";
        p.spnImageBorderSizeTop = "10";
        // An empty size next to three filled ones: both programs must read the missing number
        // alike.
        p.spnImageBorderSizeBottom = "";
        p.chkImageBorderRepos = true;
        p.chkBorderLeftRight = p.chkBorderTopBottom = p.chkBorderBottom = true;
        p.spnBorderSize = "3";

        // The processing program reads its settings from namespace variables, while the main
        // program gets them in the profile. Each value in p that affects the result must be
        // mirrored here, or the two runs are no longer comparable.
        S::cboImageProcess = S::cboImageBorder = S::cboBackgroundImage = p.cboImageProcess;
        S::spnImageProcessRed = S::spnImageBorderRed = S::spnBackgroundRed = p.spnImageProcessRed;
        S::spnImageProcessGreen = S::spnImageBorderGreen = S::spnBackgroundGreen =
            p.spnImageProcessGreen;
        S::spnImageProcessBlue = S::spnImageBorderBlue = S::spnBackgroundBlue =
            p.spnImageProcessBlue;
        S::colimagetint = S::colBorderTint = S::colBackTint = c.tint;
        S::chkImageBorder = true;
        S::chkMultiOverscale = false;
        S::spnImageBorderSizeLeft = p.spnImageBorderSizeLeft;
        S::spnImageBorderSizeRight = p.spnImageBorderSizeRight;
        S::spnImageBorderSizeTop = p.spnImageBorderSizeTop;
        S::spnImageBorderSizeBottom = p.spnImageBorderSizeBottom;
        S::chkImageBorderRepos = true;
        S::chkBorderLeftRight = S::chkBorderTopBottom = S::chkBorderBottom = true;
        // The variables outlive a single case, so the false ones are written out as well. Left,
        // top and bottom bars are on and the right one is off, as in p.
        S::chkBorderRight = false;
        S::spnBorderSize = p.spnBorderSize;
        S::chkHighQuality = false;
        // The same 200 x 120 as the background pictures created further down.
        S::ADDesktopWidth[1] = 200;
        S::ADDesktopHeight[1] = 120;

        // Each program gets its own copy. With one shared picture the second call would filter the
        // first one's result, and the comparison would set a picture against itself.
        M::imageStore[1] = copyOf(source);
        S::imageStore[1] = copyOf(source);
        M::processImage(1, p);
        S::processImage(1);
        EXPECT_EQ(rgb(M::imageStore[1]), rgb(S::imageStore[1])) << "picture " << c.list;
        // The steps build on each other: the band is made from the filtered picture and the frame
        // is drawn on that result. An early difference can therefore show up in the later checks
        // too, so read the first failing label first.
        M::processImageBorder(1, p);
        S::processImageBorder(1);
        EXPECT_EQ(rgb(M::imageStore[1]), rgb(S::imageStore[1])) << "band " << c.list;
        M::drawBorder(1, QColor(9, 8, 7), p);
        S::drawBorder(1, QColor(9, 8, 7));
        EXPECT_EQ(rgb(M::imageStore[1]), rgb(S::imageStore[1])) << "frame " << c.list;

        // The background is made from the untouched source again, not from the filtered and framed
        // picture of the steps above.
        M::imageStore[1] = copyOf(source);
        S::imageStore[1] = copyOf(source);
        M::background[1] = std::make_shared<fw::Picture>(200, 120);
        S::background[1] = std::make_shared<fw::Picture>(200, 120);
        M::drawBackgroundImage(1, p, false);
        S::drawBackgroundImage(1, false);
        // A wrong width ends the whole test here, including the cases still to come.
        ASSERT_EQ(M::background[1]->Width(), 200);
        EXPECT_EQ(rgb(M::background[1]), rgb(S::background[1])) << "background " << c.list;
    }
}

TEST_F(Composition, BackgroundAppliesALastEntryWithoutAComma) {
    // One entry with no closing ",": inverted, as every non-empty entry is.
    RunProfile p;
    p.cboBackgroundImage = "Inverse Colour";
    p.spnBackgroundRed = p.spnBackgroundGreen = p.spnBackgroundBlue = "0";
    auto source = std::make_shared<fw::Picture>(40, 20);
    source->graphics().ForeColor = QColor(10, 20, 30);
    source->graphics().FillRect(0, 0, 40, 20);
    M::imageStore[1] = source;
    M::background[1] = std::make_shared<fw::Picture>(80, 60);
    M::drawBackgroundImage(1, p, true);
    ASSERT_EQ(QSize(M::background[1]->Width(), M::background[1]->Height()), QSize(80, 60));
    // The source has a single colour, so scaling 40 x 20 up to 80 x 60 can't blur the value in the
    // middle: 255 - 10 = 245, 255 - 20 = 235, 255 - 30 = 225.
    EXPECT_EQ(M::background[1]->Pixel(40, 30), QColor(245, 235, 225));
    EXPECT_EQ(M::imageStore[1], source); // the working picture is only read
}

TEST_F(Composition, BandTintStaysInRange) {
    // Grey 282 of a light band times 250 / 255 is 276: unbounded it would wrap to 20.
    RunProfile p;
    p.chkImageBorder = true;
    p.spnImageBorderSizeLeft = "10";
    p.spnImageBorderRed = p.spnImageBorderGreen = p.spnImageBorderBlue = "0";
    p.colBorderTint = QColor(250, 100, 0);
    auto light = std::make_shared<fw::Picture>(40, 20);
    light->graphics().ForeColor = QColor(200, 200, 200);
    light->graphics().FillRect(0, 0, 40, 20);
    M::imageStore[1] = light;
    M::processImageBorder(1, p);
    // Red is 276 and is held at 255, green is 282 * 100 / 255 = 110 and blue is 0. The pixel at x
    // = 2 lies in the 10 pixel left band, the one at x = 20 beyond it.
    EXPECT_EQ(M::imageStore[1]->Pixel(2, 5), QColor(255, 110, 0));
    EXPECT_EQ(M::imageStore[1]->Pixel(20, 5), QColor(200, 200, 200)); // inside untouched
}

TEST_F(Composition, OverscaleCoversTheTargetAndAnchorsAgainstIt) {
    // 800 x 450 into 800 x 600 (a 1920 x 1080 desktop plays no part): every pixel covered.
    M::ADDesktopWidth[1] = 1920;
    M::ADDesktopHeight[1] = 1080;
    auto red = std::make_shared<fw::Picture>(800, 450);
    red->graphics().ForeColor = QColor(255, 0, 0);
    red->graphics().FillRect(0, 0, 800, 450);
    M::imageStore[1] = red;
    // Covering needs the larger of the two scales, here 600 / 450, which makes the picture about
    // 1067 x 600 and cuts off the sides.
    M::ImageOverscale(800, 600, 1, "centred");
    const fw::Picture& out = *M::imageStore[1];
    ASSERT_EQ(QSize(out.Width(), out.Height()), QSize(800, 600));
    // Fitting the picture inside the target would leave strips above and below, and the corners
    // would show them.
    for (const QPoint pt :
         {QPoint(0, 0), QPoint(799, 0), QPoint(0, 599), QPoint(799, 599), QPoint(400, 300)}) {
        EXPECT_EQ(out.Pixel(pt.x(), pt.y()), QColor(255, 0, 0)) << pt.x() << "," << pt.y();
    }

    // 1280 x 720 into 1280 x 1024: 1821 x 1024 at (-270, 0) centred, (-541, 0) bottom-right,
    // (0, 0) for "Absolute". A marker column at x = 640 of the source shows where it landed.
    struct Case {
        const char* position;
        int markerX;
    };
    // The integer division gives 910, so the marker is expected at 640, 369 and 910. The width
    // 1821 is 1820.4 rounded up, which keeps the last column covered; half of the 541 surplus is
    // cut to 270.
    for (const Case c :
         {Case{"Centred", 640 * 1821 / 1280 - 270}, Case{"Bottom-Right", 640 * 1821 / 1280 - 541},
          Case{"Absolute", 640 * 1821 / 1280}}) {
        auto marked = std::make_shared<fw::Picture>(1280, 720);
        marked->graphics().ForeColor = QColor(0, 0, 0);
        marked->graphics().FillRect(0, 0, 1280, 720);
        marked->graphics().ForeColor = QColor(0, 255, 0);
        // Eight columns become about eleven after scaling, roughly 905 to 916 before the offset.
        // The expected column is inside them and the one 20 further right is well outside, with
        // limits that leave room for smoothing.
        marked->graphics().FillRect(636, 0, 8, 720);
        M::imageStore[1] = marked;
        M::ImageOverscale(1280, 1024, 1, c.position);
        const fw::Picture& fitted = *M::imageStore[1];
        ASSERT_EQ(QSize(fitted.Width(), fitted.Height()), QSize(1280, 1024)) << c.position;
        EXPECT_GT(fitted.Pixel(c.markerX, 500).green(), 200) << c.position;
        EXPECT_LT(fitted.Pixel(c.markerX + 20, 500).green(), 50) << c.position;
    }
}

TEST_F(Composition, OverscaleNeverReducesAndNeedsAPicture) {
    auto big = sample(2000, 1500);
    M::imageStore[1] = big;
    // Covering alone would need only a scale of about 0.68. Red at x = 1000 is 127 unscaled, but
    // would be about 186 if the picture had been reduced, so the comparison below tells them
    // apart.
    M::ImageOverscale(1280, 1024, 1, "Top-Left");
    // Drawn at its own size: the top-left 1280 x 1024 of the picture, unscaled.
    EXPECT_EQ(M::imageStore[1]->Pixel(1000, 700), big->Pixel(1000, 700));
    M::imageStore[1] = nullptr;
    EXPECT_THROW(M::ImageOverscale(1280, 1024, 1, "Centred"), fw::NilObjectException);
    // Slot 11 is past the end of the store, and that has its own exception type, distinct from the
    // one for an empty slot.
    EXPECT_THROW(M::ImageScale(10, 10, 11), fw::OutOfBoundsException);
}

TEST_F(Composition, FrameOnThePictureOrAlongTheBand) {
    RunProfile p;
    // The pair switch alone gives the left bar; the right edge stays white, as the check at x = 99
    // shows.
    p.chkBorderLeftRight = true;
    p.chkBorderTopBottom = true; // left and top only
    p.spnBorderSize = "";        // empty: 1 pixel
    M::imageStore[1] = std::make_shared<fw::Picture>(100, 50);
    M::drawBorder(1, QColor(0, 0, 0), p);
    const fw::Picture& edge = *M::imageStore[1];
    EXPECT_EQ(edge.Pixel(0, 25), QColor(0, 0, 0));
    EXPECT_EQ(edge.Pixel(50, 0), QColor(0, 0, 0));
    // White one pixel in: this proves the empty size gave a bar exactly 1 wide.
    EXPECT_EQ(edge.Pixel(1, 25), QColor(255, 255, 255));
    EXPECT_EQ(edge.Pixel(99, 25), QColor(255, 255, 255));

    // Along the inner edge of the band: left bar at x = 20 from y = 5 to 50 - 5.
    p.chkImageBorder = p.chkImageBorderRepos = true;
    // Without the top bar, only the left bar can colour the pixels checked below.
    p.chkBorderTopBottom = false;
    p.spnBorderSize = "2";
    p.spnImageBorderSizeLeft = "20";
    p.spnImageBorderSizeTop = "5";
    p.spnImageBorderSizeBottom = "5";
    // A new white picture, since the old one still carries the first frame. The band itself is
    // never painted here: drawBorder takes its position from the sizes in the profile.
    M::imageStore[1] = std::make_shared<fw::Picture>(100, 50);
    M::drawBorder(1, QColor(0, 0, 0), p);
    const fw::Picture& band = *M::imageStore[1];
    EXPECT_EQ(band.Pixel(20, 25), QColor(0, 0, 0));
    // The bar covers x = 20 and 21, and y = 5 to 44. Rows 4 and 45 are the first ones outside it
    // at either end.
    EXPECT_EQ(band.Pixel(21, 5), QColor(0, 0, 0));
    EXPECT_EQ(band.Pixel(21, 4), QColor(255, 255, 255));
    EXPECT_EQ(band.Pixel(21, 45), QColor(255, 255, 255));
    EXPECT_EQ(band.Pixel(0, 25), QColor(255, 255, 255));
}
