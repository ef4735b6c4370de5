// One monitor's chain with a one-colour background: what shows of the background, and that a
// picture held elsewhere is not drawn on by the steps after the merge.

#include "platform/pictures/graphics.h"
#include "processor/chain.h"
#include "processor/module1.h"
#include "tests/processor/composition_fixture.h"

namespace slproc::Module1 {
namespace {

using testing::filledPicture;

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);

class MonitorChain : public testing::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        SLProcWarnings = true; // the empty profile folder then loads nothing, silently
        MultiPaper = false;
        MonitorCount = 1;
        ADDesktopWidth[1] = 320;
        ADDesktopHeight[1] = 200;
        rdoResizeNone = true;
        rdoResizeStretch = rdoResizeAspect = rdoResizeLarger = rdoResizeAspectFill = false;
        rdoTileImage = chkTileImage = chkResizeSmall = chkIgnoreResize = chkResizeMax = false;
        chkResizeTaskbar = false;
        rdoBackgroundPlain = rdoBackgroundAuto = rdoBackgroundGradient = rdoBackgroundImage = false;
        chkImageProcess = chkImageBorder = chkDrawBorder = chkFullBorder = false;
        chkZiv1 = chkDisplayFilename = chkDisplayDate = chkCalDisplay = false;
        cboPosition = QStringLiteral("Centred");
    }
};

TEST_F(MonitorChain, TheBackgroundShowsOnlyWhereThePictureLeavesIt) {
    struct Case {
        const char* name;
        QSize picture;
        bool plain;
        QPoint inside;  // a point the picture covers
        QPoint outside; // a point it leaves, or (-1, -1)
        QColor around;
    };
    const Case cases[] = {
        {"covering, black", {320, 200}, false, {0, 0}, {-1, -1}, Qt::black},
        {"covering, plain", {320, 200}, true, {319, 199}, {-1, -1}, kBlue},
        {"centred, black", {100, 60}, false, {160, 100}, {5, 5}, Qt::black},
        {"centred, plain", {100, 60}, true, {160, 100}, {315, 195}, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rdoBackgroundPlain = c.plain;
        colBackground = kBlue;
        imageStore[1] = filledPicture(c.picture.width(), c.picture.height(), kRed);
        PictureOffsets offsets;
        composeMonitor(1, offsets);
        const fw::Picture& result = *imageStore[1];
        ASSERT_EQ(QSize(result.Width(), result.Height()), QSize(320, 200));
        EXPECT_EQ(result.Pixel(c.inside.x(), c.inside.y()), kRed);
        if (c.outside.x() >= 0) {
            EXPECT_EQ(result.Pixel(c.outside.x(), c.outside.y()), c.around);
        }
        EXPECT_EQ(background[1], nullptr);
    }
}

TEST_F(MonitorChain, APictureHeldElsewhereIsNotDrawnOnAfterTheMerge) {
    // A frame round the whole monitor is drawn after the merge.
    chkFullBorder = chkDrawBorder = chkBorderLeftRight = true;
    spnBorderSize = QStringLiteral("4");
    colBorder = kGreen;
    const fw::PicturePtr held = filledPicture(320, 200, kRed);
    imageStore[1] = held;
    PictureOffsets offsets;
    composeMonitor(1, offsets);
    EXPECT_EQ(imageStore[1]->Pixel(0, 100), kGreen);
    EXPECT_EQ(held->Pixel(0, 100), kRed);
    EXPECT_EQ(imageStore[1]->Pixel(160, 100), kRed);
}

} // namespace
} // namespace slproc::Module1
