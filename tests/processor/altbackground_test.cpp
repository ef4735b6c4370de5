// The alternative background picture: finding it, fitting it, its effect list, failures.

#include "platform/ui/messagebox.h"
#include "processor/composition.h"
#include "processor/module1.h"
#include "tests/processor/composition_fixture.h"
#include "tests/support/printers.h"

namespace slproc::Module1 {
namespace {

using testing::filledPicture;
using testing::near;

// Prepares index 2 as a 1600 x 1200 monitor with a black background, no effects, zero shifts and a
// white tint. These settings live outside the fixture, so they are set again before each test.
class AltBackground : public testing::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        ADDesktopWidth[2] = 1600;
        ADDesktopHeight[2] = 1200;
        chkHighQuality = false;
        cboBackgroundImage.clear();
        spnBackgroundRed = spnBackgroundGreen = spnBackgroundBlue = QStringLiteral("0");
        colBackTint = QColor(255, 255, 255);
        black_ = filledPicture(1600, 1200, QColor(0, 0, 0));
        // Shares the picture with black_, so a test can tell by comparing pointers whether the
        // background was replaced.
        background[2] = black_;
    }
    void TearDown() override {
        chkHighQuality = false;
        DataFolderTest::TearDown();
    }

    // Writes the list file for index 2, with the picture's path on its first line.
    void nameBackground(const QString& path) {
        writeLines(QStringLiteral("process/background2.cfg"), {path, QStringLiteral("unused")});
    }

    fw::PicturePtr black_;
};

TEST_F(AltBackground, MissingPictureLeavesTheBackground) {
    // The first round names no picture at all; the second names a file that does not exist.
    for (const bool listed : {false, true}) {
        if (listed) {
            nameBackground(dataPath(QStringLiteral("gone.jpg")));
        }
        // A new recorder for each round keeps the count of one message from adding up.
        fw::MessageRecorder messages;
        loadBackgroundInfo(2);
        ASSERT_EQ(messages.messages().size(), 1u) << listed;
        EXPECT_EQ(messages.messages()[0].text, "Error loading alternative background image file");
        EXPECT_EQ(background[2], black_);
    }
    // With this set, the same failure shows no message, and the background still stays.
    SLProcWarnings = true;
    fw::MessageRecorder quiet;
    loadBackgroundInfo(2);
    EXPECT_TRUE(quiet.messages().empty());
    EXPECT_EQ(background[2], black_);
}

TEST_F(AltBackground, ScaledToTheMonitorInBothQualities) {
    // The picture is 2:1 and the monitor 4:3, so colour near both opposite corners shows that no
    // black bars are left. Colours are compared with near because JPEG is lossy.
    nameBackground(savePicture(QStringLiteral("small.jpg"), 1000, 500, QColor(200, 40, 40)));
    for (const bool high : {false, true}) {
        chkHighQuality = high;
        // Starts each round from black, so the first result can't pass for the second.
        background[2] = filledPicture(1600, 1200, QColor(0, 0, 0));
        loadBackgroundInfo(2);
        const auto& result = background[2];
        ASSERT_EQ(result->Width(), 1600) << high;
        EXPECT_EQ(result->Height(), 1200);
        EXPECT_TRUE(near(result->Pixel(10, 10), QColor(200, 40, 40))) << high;
        EXPECT_TRUE(near(result->Pixel(1590, 1190), QColor(200, 40, 40))) << high;
    }
}

TEST_F(AltBackground, EveryEntryOfTheListApplies) {
    nameBackground(savePicture(QStringLiteral("red.jpg"), 400, 300, QColor(255, 0, 0)));
    // The last entry counts without its closing comma; empty entries are skipped.
    cboBackgroundImage = QStringLiteral(",Inverse Colour");
    loadBackgroundInfo(2);
    EXPECT_TRUE(near(background[2]->Pixel(800, 600), QColor(0, 255, 255)));

    // Two inversions cancel out, so red shows that both entries ran and that loading starts from
    // the file again: inverting the cyan left by the previous load twice would give cyan.
    cboBackgroundImage = QStringLiteral("Inverse Colour,Inverse Colour,");
    loadBackgroundInfo(2);
    EXPECT_TRUE(near(background[2]->Pixel(800, 600), QColor(255, 0, 0)));
}

TEST_F(AltBackground, ShiftAndTintOnlyWhenAskedFor) {
    nameBackground(savePicture(QStringLiteral("grey.jpg"), 400, 300, QColor(100, 100, 100)));
    loadBackgroundInfo(2); // shift 0, 0, 0 and a white tint: neither applies
    EXPECT_TRUE(near(background[2]->Pixel(800, 600), QColor(100, 100, 100)));

    spnBackgroundRed = QStringLiteral("100");
    loadBackgroundInfo(2);
    const QColor shifted = background[2]->Pixel(800, 600);
    EXPECT_GT(shifted.red(), 150);
    // Red is replaced by its old value, so this compares green and blue only; they must not shift.
    EXPECT_TRUE(near(QColor(100, shifted.green(), shifted.blue()), QColor(100, 100, 100)));
}

} // namespace
} // namespace slproc::Module1
