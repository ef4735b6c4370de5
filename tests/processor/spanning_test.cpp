// Spreading one picture over all monitors: the pieces each monitor gets in both layouts,
// the multi-monitor preview file and the failures that end the pass.

#include "platform/pictures/graphics.h"
#include "platform/ui/messagebox.h"
#include "processor/composition.h"
#include "processor/module1.h"
#include "processor/spanningsteps.h"
#include "tests/processor/composition_fixture.h"
#include "tests/support/printers.h"

#include <QFile>

namespace slproc::Module1 {
namespace {

using testing::filledPicture;
using testing::near;

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// Every pixel of the picture has the colour.
bool allOf(const fw::Picture& picture, const QColor& colour) {
    // Samples every seventh row and column to keep large pictures quick. A stray pixel between the
    // samples goes unnoticed.
    for (int y = 0; y < picture.Height(); y += 7) {
        for (int x = 0; x < picture.Width(); x += 7) {
            if (picture.Pixel(x, y) != colour) {
                return false;
            }
        }
    }
    // The far corner is tested by itself because the steps can miss it: in a width of 1920 the
    // last sampled column is 1918, not 1919.
    return picture.Pixel(picture.Width() - 1, picture.Height() - 1) == colour;
}

// Fixture for the cuts, which take their settings from module globals instead of arguments. SetUp
// gives every option used here a neutral value, and each test then switches on just what it needs.
class Spanning : public testing::DataFolderTest {
protected:
    // The base class goes first, then the options are set on top of whatever it prepared.
    void SetUp() override {
        DataFolderTest::SetUp();
        SLProcWarnings = true; // the empty profile folder then loads nothing, silently
        // No resizing together with the Absolute position below keeps a picture at its own size
        // from the desktop's top left corner, so the tests can predict pixels by plain
        // coordinates.
        rdoResizeNone = true;
        rdoResizeStretch = rdoResizeAspect = rdoResizeLarger = rdoResizeAspectFill = false;
        rdoBackgroundPlain = rdoBackgroundAuto = rdoBackgroundGradient = false;
        rdoBackgroundImage = false;
        chkIgnoreResize = chkResizeMax = chkResizeTaskbar = false;
        chkImageProcess = chkImageBorder = chkDrawBorder = chkFullBorder = false;
        chkMultiOverscale = false;
        cboPosition = QStringLiteral("Absolute");
        spnTaskBarSize = QStringLiteral("0");
        chkUserAccount = true;
    }

    // Describes the desktop to the module. Monitors are numbered from 1 in the order given, which
    // need not be their order from left to right.
    void monitors(std::initializer_list<QRect> rects) {
        MonitorCount = 0;
        for (const QRect& r : rects) {
            ++MonitorCount;
            ADDesktopX[MonitorCount] = r.x();
            ADDesktopY[MonitorCount] = r.y();
            ADDesktopWidth[MonitorCount] = r.width();
            ADDesktopHeight[MonitorCount] = r.height();
        }
        // Starts as a null rectangle, which leaves the first union equal to the first monitor. The
        // full size is the box around all monitors: 1920 x 1080 with 1280 x 1024 to its right
        // gives 3200 x 1080.
        QRect box;
        for (const QRect& r : rects) {
            box |= r;
        }
        desktopFullWidth = box.width();
        desktopFullheight = box.height();
    }
};

TEST_F(Spanning, SideBySidePiecesFollowTheMonitorsPositions) {
    // Runs with the monitors numbered from left to right and then the other way round, to show
    // that a piece is chosen by the monitor's position and not by its number.
    for (const bool swapped : {false, true}) {
        const QRect wide(0, 0, 1920, 1080);
        const QRect narrow(1920, 0, 1280, 1024);
        swapped ? monitors({narrow, wide}) : monitors({wide, narrow});
        auto picture = filledPicture(3200, 1080, kBlue);
        // FillRect paints with ForeColor, so it is set first. Columns 0-1919 become red and
        // 1920-3199 stay blue, matching the two monitors.
        picture->graphics().ForeColor = kRed;
        picture->graphics().FillRect(0, 0, 1920, 1080);
        imageStore[1] = picture;

        ASSERT_TRUE(multiPaperCut(desktopFullWidth));
        // When swapped, the wide left monitor is number 2, so its red piece must be in slot 2.
        const auto& red = imageStore[swapped ? 2 : 1];
        const auto& blue = imageStore[swapped ? 1 : 2];
        ASSERT_TRUE(red && blue);
        EXPECT_EQ(red->Width(), 1920) << swapped;
        EXPECT_EQ(red->Height(), 1080);
        EXPECT_TRUE(allOf(*red, kRed)) << swapped;
        EXPECT_EQ(blue->Width(), 1280);
        EXPECT_EQ(blue->Height(), 1080); // pieces have the composite's full height
        EXPECT_TRUE(allOf(*blue, kBlue)) << swapped;
        // The working pictures are released once the pieces exist, so no full-size composite or
        // background stays in memory.
        EXPECT_EQ(compositeImage, nullptr);
        EXPECT_EQ(background[1], nullptr);
    }
}

// The spread's composite and pieces are taken from an opaque picture rather than drawn over
// black: the same bytes as drawing, which a translucent picture still gets.
TEST_F(Spanning, SideBySidePiecesHoldThePicturesOwnPixels) {
    // The picture has exactly the desktop's size, 112 x 40, so centring puts it at 0, 0 and the
    // pieces can be compared with a plain drawing.
    cboPosition = QStringLiteral("Centred");
    // With two monitors each piece is a part of the composite, with one it is the whole width.
    // Both are tried with opaque and translucent pictures.
    for (const int count : {2, 1}) {
        for (const bool translucent : {false, true}) {
            count == 2 ? monitors({QRect(0, 0, 64, 40), QRect(64, 0, 48, 32)})
                       : monitors({QRect(0, 0, 112, 40)});
            auto picture = filledPicture(112, 40, kBlue);
            // Seeded anew for each picture, so every run gets the same noise. The unsigned
            // arithmetic wraps around at 32 bits, which is well defined.
            quint32 state = 3;
            for (int y = 0; y < 40; ++y) {
                // Writes pixels directly as 32-bit values, which relies on the picture's image
                // having a 32-bit format.
                auto* row = reinterpret_cast<QRgb*>(picture->image().scanLine(y));
                for (int x = 0; x < 112; ++x) {
                    state = state * 1664525u + 1013904223u;
                    // In the translucent case columns 0, 5, 10 and so on get alpha 100, and the
                    // rest stay opaque.
                    const int alpha = translucent && x % 5 == 0 ? 100 : 255;
                    // Premultiplied storage needs each colour scaled by its alpha. The column
                    // number serves as blue and stays within a byte, as x ends at 111.
                    row[x] =
                        qPremultiply(qRgba(int(state >> 24), int(state >> 16) & 255, x, alpha));
                }
            }
            // The reference: the same picture drawn over black in the ordinary way. The pieces
            // must equal it bit for bit, with no tolerance.
            auto drawn = filledPicture(112, 40, Qt::black);
            drawn->graphics().DrawPicture(*picture, 0, 0);
            imageStore[1] = picture;
            ASSERT_TRUE(multiPaperCut(desktopFullWidth));
            for (int m = 1; m <= count; ++m) {
                // The height is 40 even for the monitor that is 32 high, because side by side
                // pieces keep the composite's full height.
                const QRect monitor(ADDesktopX[m], 0, ADDesktopWidth[m], 40);
                ASSERT_TRUE(imageStore[m]) << m;
                EXPECT_EQ(imageStore[m]->image(), drawn->image().copy(monitor))
                    << count << " monitors: " << m << " " << translucent;
            }
        }
    }
}

// A one-colour background is made only at the merge, once the picture's resizing has let its
// larger decode go, and only where the picture leaves it to show.
TEST_F(Spanning, AOneColourBackgroundIsMadeOnlyAtTheMerge) {
    monitors({QRect(0, 0, 160, 100)});
    cboPosition = QStringLiteral("Centred");
    rdoResizeNone = false;
    rdoResizeAspect = true;
    // The first round has a plain green background, the second none at all, where the area around
    // the picture must come out black.
    for (const bool plain : {true, false}) {
        rdoBackgroundPlain = plain;
        colBackground = QColor(0, 128, 0);
        // Called before the cut, as a request for the background. For one colour it must not
        // create a picture yet, which the next check confirms.
        paintSpanBackground(160, 100, QRect(0, 0, 160, 100), QRect(0, 0, 160, 100));
        EXPECT_EQ(background[1], nullptr) << plain;

        // 320 x 100 fits as 160 x 50, centred at y 25.
        imageStore[1] = filledPicture(320, 100, kRed);
        ASSERT_TRUE(multiPaperCut(desktopFullWidth));
        const fw::Picture& shown = *imageStore[1];
        const QColor around = plain ? QColor(0, 128, 0) : QColor(Qt::black);
        // The scaled picture covers rows 25-74. Rows 24 and 25 test its upper edge, row 74 its
        // last line, and the bottom left corner the background below.
        EXPECT_EQ(shown.Pixel(80, 24), around) << plain;
        EXPECT_EQ(shown.Pixel(80, 25), kRed) << plain;
        EXPECT_EQ(shown.Pixel(80, 74), kRed) << plain;
        EXPECT_EQ(shown.Pixel(0, 99), around) << plain;
        EXPECT_EQ(background[1], nullptr);
    }
}

TEST_F(Spanning, SideBySideTaskBarAndOverscale) {
    monitors({QRect(0, 0, 1920, 1080)});
    // The task bar's 22 pixels come off the desktop height: 1080 - 22 = 1058, which is why the
    // picture below is 1058 high.
    chkResizeTaskbar = true;
    spnTaskBarSize = QStringLiteral("22");
    chkMultiOverscale = true;
    txtMultiOverscale = QStringLiteral("10");
    // A 10-pixel frame that the margin zooms away.
    auto picture = filledPicture(1920, 1058, kBlue);
    picture->graphics().ForeColor = kRed;
    // 1900 x 1038 from 10, 10 leaves a blue frame of 10 pixels on all four sides.
    picture->graphics().FillRect(10, 10, 1900, 1038);
    imageStore[1] = picture;
    ASSERT_TRUE(multiPaperCut(desktopFullWidth));
    // The cut itself updates these two globals, so the reduced height is still in force after it
    // returns.
    EXPECT_EQ(TaskBarHeight, 22);
    EXPECT_EQ(desktopFullheight, 1058);
    ASSERT_EQ(imageStore[1]->Width(), 1920);
    EXPECT_EQ(imageStore[1]->Height(), 1058);
    // Columns 1 and 1918 lay in the blue frame and turn red only if the margin was zoomed away.
    // Scaling blends colours, so the comparison allows a small difference.
    EXPECT_TRUE(near(imageStore[1]->Pixel(1, 529), kRed));
    EXPECT_TRUE(near(imageStore[1]->Pixel(1918, 529), kRed));
}

TEST_F(Spanning, GridGivesEachMonitorItsOwnRectangle) {
    // The second monitor stands below the first and is narrower. The full size is 1920 x 2104,
    // from 1080 + 1024.
    monitors({QRect(0, 0, 1920, 1080), QRect(0, 1080, 1280, 1024)});
    auto picture = filledPicture(1920, 2104, kBlue);
    picture->graphics().ForeColor = kRed;
    picture->graphics().FillRect(0, 0, 1920, 1080);
    imageStore[1] = picture;

    ASSERT_TRUE(multiPaperCutGrid(desktopFullWidth, desktopFullheight));
    ASSERT_EQ(imageStore[1]->Width(), 1920);
    EXPECT_EQ(imageStore[1]->Height(), 1080);
    EXPECT_TRUE(allOf(*imageStore[1], kRed));
    ASSERT_EQ(imageStore[2]->Width(), 1280);
    // Unlike the side by side cut, the grid cut gives a piece its monitor's own height: 1024 here,
    // not the composite's 2104.
    EXPECT_EQ(imageStore[2]->Height(), 1024);
    // This piece starts at row 1080, just below the red area, so one red row in it would mean a
    // wrong vertical offset.
    EXPECT_TRUE(allOf(*imageStore[2], kBlue));
    EXPECT_EQ(offsetX, 0);
    EXPECT_EQ(offsetY, 0);
    EXPECT_TRUE(debugLog.contains("Full size detected as 1920x2104"));
    EXPECT_TRUE(debugLog.contains("Slice - 1280,1024 0,1080(r) 0-0"));
    EXPECT_EQ(compositeImage, nullptr);

    // The decorated composite is the profile's preview, in the data folder.
    const auto preview =
        fw::OpenAsPicture(fw::Path::fromCarried(dataPath(QStringLiteral("monitor Multi.jpg"))));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->Width(), 1920);
    EXPECT_EQ(preview->Height(), 2104);
    // JPEG changes colours slightly, so the saved preview is compared with a tolerance while the
    // pieces are compared exactly.
    EXPECT_TRUE(near(preview->Pixel(100, 100), kRed));
}

TEST_F(Spanning, GridPlacesThePictureByPosition) {
    monitors({QRect(0, 0, 1600, 1000), QRect(1600, 0, 1600, 1000)});
    cboPosition = QStringLiteral("Centred");
    rdoBackgroundPlain = true;
    colBackground = QColor(0, 128, 0);
    imageStore[1] = filledPicture(1600, 500, kRed);
    ASSERT_TRUE(multiPaperCutGrid(desktopFullWidth, desktopFullheight));
    EXPECT_TRUE(debugLog.contains("Piece position - Centred"));
    // Centred at (800, 250) on 3200 x 1000: half on each monitor, background around it.
    EXPECT_EQ(imageStore[1]->Pixel(799, 500), QColor(0, 128, 0));
    // The picture covers columns 800-2399 and rows 250-749 of the desktop. Column 800 of the first
    // monitor is its first red one. Column 799 of the second is desktop column 2399, the last.
    EXPECT_EQ(imageStore[1]->Pixel(800, 500), kRed);
    EXPECT_EQ(imageStore[2]->Pixel(799, 500), kRed);
    EXPECT_EQ(imageStore[2]->Pixel(800, 500), QColor(0, 128, 0));
    EXPECT_EQ(imageStore[2]->Pixel(100, 100), QColor(0, 128, 0));
}

TEST_F(Spanning, FailedPreviewSaveLeavesADebugLine) {
    monitors({QRect(0, 0, 640, 480)});
    // A folder in the file's place: the save cannot succeed.
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("monitor Multi.jpg"))));
    imageStore[1] = filledPicture(640, 480, kRed);
    // The preview is a by-product: failing to save it is logged, but the cut still succeeds and
    // delivers its piece.
    ASSERT_TRUE(multiPaperCutGrid(640, 480));
    EXPECT_TRUE(debugLog.contains("Could not save monitor Multi.jpg"));
    EXPECT_TRUE(allOf(*imageStore[1], kRed)); // the cut goes on
}

// A desktop width of 0 leaves no picture to spread on. Either cut must then return false, show one
// message and leave the stored picture as it was.
TEST_F(Spanning, NoSpreadPictureEndsThePass) {
    monitors({QRect(0, 0, 1920, 1080)});
    const auto picture = filledPicture(100, 100, kRed);
    for (const bool grid : {false, true}) {
        imageStore[1] = picture;
        desktopFullWidth = 0;
        // Created anew in each round, so that the count of one applies to each cut separately.
        fw::MessageRecorder messages;
        EXPECT_FALSE(grid ? multiPaperCutGrid(0, 1080) : multiPaperCut(0));
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].text,
                  "Could not create wallpaper image, insufficient memory?");
        // Compared by pointer: the failed cut has not replaced the picture in the slot.
        EXPECT_EQ(imageStore[1], picture);
        EXPECT_EQ(compositeImage, nullptr);
    }
}

} // namespace
} // namespace slproc::Module1
