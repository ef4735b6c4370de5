// The fitted-size rule and the two fitting calls on a passed picture.
#include "main/preprocess/picturefitting.h"
#include "main/preprocess/rules/fitrules.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/exceptions.h"
#include "platform/pictures/graphics.h"

#include <gtest/gtest.h>

namespace pp = skyloom::preprocess;
namespace M = skyloom::Module1;
using skyloom::frmPreferences;

// Ratios are compared as width / height times ten, rounded. If they match, the picture takes the
// whole target; otherwise it keeps its shape and one side touches. 1920 x 1080 gives 18 against
// 13, so the width touches and the height is 1080 * 1280 / 1920 = 720.
TEST(FittedSize, RatioTestThenOneSideTouching) {
    struct Case {
        int w, h, W, H, ew, eh;
    };
    // Capital W and H are the target, ew and eh the expected size. The last two rows have a zero
    // side, for which no ratio can be formed, and get the whole target.
    const Case cases[] = {
        {1600, 1200, 1280, 1024, 1280, 1024}, // 13.33 and 12.5 both round to 13: stretched
        {640, 480, 1280, 1024, 1280, 1024},   {1920, 1080, 1280, 1024, 1280, 720},
        {3000, 2000, 1280, 1024, 1280, 853}, // 853.33 truncated
        {1200, 1600, 1280, 1024, 768, 1024},  {800, 600, 1920, 1200, 1600, 1200}, // enlarged
        {1000, 800, 360, 232, 290, 231}, // 800 x 0.29 falls just short
        {0, 10, 360, 232, 360, 232},          {10, 0, 360, 232, 360, 232},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pp::fittedSize(c.w, c.h, c.W, c.H), QSize(c.ew, c.eh))
            << c.w << "x" << c.h << " into " << c.W << "x" << c.H;
    }
}

namespace {

fw::PicturePtr halves(int w, int h) {
    // Left half red, right half blue, so a fit that crops or mirrors shows.
    auto p = std::make_shared<fw::Picture>(w, h);
    p->graphics().ForeColor = QColor(255, 0, 0);
    p->graphics().FillRect(0, 0, w / 2, h);
    p->graphics().ForeColor = QColor(0, 0, 255);
    // Takes the rest of the width, so an odd w leaves no blank column: 5 splits into 2 and 3.
    p->graphics().FillRect(w / 2, 0, w - w / 2, h);
    return p;
}

} // namespace

TEST(PassedFitting, ReplacesThePictureInBothQualities) {
    for (const bool high : {false, true}) {
        // The fitting calls take no quality argument; it is set through this shared preference.
        frmPreferences()->chkHighQuality()->setValue(high);
        fw::PicturePtr picture = halves(1920, 1080);
        // Keeps the first picture alive, so it can be checked for changes after the variable has
        // been given a new one.
        const fw::PicturePtr original = picture;
        M::ImageScalePassed(1280, 1024, picture);
        ASSERT_TRUE(picture) << high;
        EXPECT_NE(picture, original) << high;
        EXPECT_EQ(QSize(picture->Width(), picture->Height()), QSize(1280, 720)) << high;
        EXPECT_EQ(picture->Pixel(10, 360).red(), 255) << high;
        EXPECT_EQ(picture->Pixel(1270, 360).blue(), 255) << high;
        EXPECT_EQ(QSize(original->Width(), original->Height()), QSize(1920, 1080));

        // Works on the 1280 x 720 result. Keeping the shape would give 360 x 202, so a height of
        // 232 proves that both sides are stretched.
        M::ImageStretch1Passed(360, 232, picture);
        ASSERT_TRUE(picture) << high;
        EXPECT_EQ(QSize(picture->Width(), picture->Height()), QSize(360, 232)) << high;
        EXPECT_EQ(picture->Pixel(5, 100).red(), 255) << high;
        EXPECT_EQ(picture->Pixel(355, 100).blue(), 255) << high;
    }
    // The preference outlives this test, so it is switched off again for those that follow.
    frmPreferences()->chkHighQuality()->setValue(false);
}

TEST(PassedFitting, AbsentPictureIsANilError) {
    fw::PicturePtr none;
    EXPECT_THROW(M::ImageScalePassed(100, 100, none), fw::NilObjectException);
    EXPECT_THROW(M::ImageStretch1Passed(100, 100, none), fw::NilObjectException);
    // The failed calls must not leave a new picture in the caller's variable.
    EXPECT_FALSE(none);
}
