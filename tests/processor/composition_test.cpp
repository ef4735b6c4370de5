// The survey, fitting, background and lock rules on plain values.
#include "platform/pictures/picture.h"
#include "processor/fitting.h"
#include "processor/passlock.h"
#include "processor/screensurvey.h"
#include "shared/filters/averagecolour.h"
#include "shared/filters/effectentries.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using slproc::ScreenSurveyInput;

namespace {

// Builds survey input from plain rectangles, the first one being the main screen. Its available
// height is set to its full height, so there is no task bar until a test lowers that value. The
// default cap of 10 is above the screen counts used here and so limits none of them.
ScreenSurveyInput screensOf(std::vector<QRect> screens, int cap = 10) {
    ScreenSurveyInput input;
    input.screens = std::move(screens);
    input.mainAvailableHeight = input.screens.empty() ? 0 : input.screens[0].height();
    input.osVersion = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    input.monitorCap = cap;
    return input;
}

} // namespace

// The cap bounds the count from above and a negative cap counts as 0: three screens give 2 under a
// cap of 2, and 0 under -4. The old system version overrides the real count, so the same three
// screens under a cap of 10 are surveyed as 1.
TEST(ScreenSurvey, CountCapAndSystemLevel) {
    const std::vector<QRect> three{{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {3840, 0, 800, 600}};
    EXPECT_EQ(slproc::surveyScreens(screensOf(three, 2)).monitorCount, 2);
    EXPECT_EQ(slproc::surveyScreens(screensOf(three, 0)).monitorCount, 0);
    EXPECT_EQ(slproc::surveyScreens(screensOf(three, -4)).monitorCount, 0);
    auto old = screensOf(three);
    old.osVersion = QStringLiteral("Mac OS X 10.4.11");
    const auto low = slproc::surveyScreens(old);
    EXPECT_EQ(low.monitorCount, 1);
    EXPECT_EQ(low.macVersion, QStringLiteral("low"));
    EXPECT_EQ(low.layoutMode, QStringLiteral("Horizontal"));
    EXPECT_EQ(slproc::surveyScreens(screensOf(three)).macVersion, QStringLiteral("high"));
}

TEST(ScreenSurvey, RealPositionsInTheBoundingBox) {
    // Side by side: horizontal, 3840 x 1080.
    auto s = slproc::surveyScreens(screensOf({{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}));
    EXPECT_EQ(s.layoutMode, QStringLiteral("Horizontal"));
    EXPECT_EQ(s.fullWidth, 3840);
    EXPECT_EQ(s.fullHeight, 1080);
    // The result arrays count screens from 1, so index 2 is the second rectangle of the list.
    EXPECT_EQ(s.x[2], 1920);
    // A second screen left of the main one and lower: positions from the box's corner.
    s = slproc::surveyScreens(screensOf({{0, 0, 1920, 1080}, {-1280, 200, 1280, 1024}}));
    // The box runs from x -1280 to 1920 and from y 0 to 1224 (200 + 1024), which gives 3200 x
    // 1224. Subtracting its left edge moves the main screen from 0 to 1280 and the second one to
    // 0.
    EXPECT_EQ(s.x[1], 1280);
    EXPECT_EQ(s.y[1], 0);
    EXPECT_EQ(s.x[2], 0);
    EXPECT_EQ(s.y[2], 200);
    EXPECT_EQ(s.fullWidth, 3200);
    EXPECT_EQ(s.fullHeight, 1224);
    EXPECT_EQ(s.layoutMode, QStringLiteral("Horizontal"));
    // Directly above: grid; directly below: horizontal.
    s = slproc::surveyScreens(screensOf({{0, 1080, 1920, 1080}, {0, 0, 1920, 1080}}));
    EXPECT_EQ(s.layoutMode, QStringLiteral("Grid"));
    EXPECT_EQ(s.y[1], 1080);
    EXPECT_EQ(s.fullHeight, 2160);
    s = slproc::surveyScreens(screensOf({{0, 0, 1920, 1080}, {0, 1080, 1920, 1080}}));
    EXPECT_EQ(s.layoutMode, QStringLiteral("Horizontal"));
}

// The second rectangle lies below the first, but forced sizes drop the real positions: it starts
// where the first forced width ends, at 1024, on row 0. The full width is 1024 + 800 and the full
// height the larger of 768 and 600.
TEST(ScreenSurvey, ForcedSizesStandSideBySide) {
    auto input = screensOf({{0, 0, 1920, 1080}, {0, 1080, 1280, 1024}});
    input.forceScreens = true;
    input.forcedWidth[1] = 1024;
    input.forcedHeight[1] = 768;
    input.forcedWidth[2] = 800;
    input.forcedHeight[2] = 600;
    const auto s = slproc::surveyScreens(input);
    EXPECT_EQ(s.width[1], 1024);
    EXPECT_EQ(s.height[1], 768);
    EXPECT_EQ(s.x[2], 1024);
    EXPECT_EQ(s.y[2], 0);
    EXPECT_EQ(s.fullWidth, 1824);
    EXPECT_EQ(s.fullHeight, 768);
}

TEST(ScreenSurvey, TaskBarFromTheMainScreen) {
    auto input = screensOf({{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}});
    // 1080 - 1058 leaves 22; the second screen's height of 1024 plays no part.
    input.mainAvailableHeight = 1058;
    EXPECT_EQ(slproc::surveyScreens(input).taskBarHeight, 22);
}

TEST(Fitting, FitSize) {
    struct Case {
        int w, h, sw, sh;
        QSize expected;
    };
    // The box comes first, then the picture: 1024 x 768 grows by 1200 / 768 = 1.5625 to 1600 x
    // 1200. A side of zero or less gives {}, which is QSize's invalid -1 x -1 and not an empty 0 x
    // 0.
    const Case cases[] = {
        {1920, 1200, 1024, 768, {1600, 1200}},
        {1920, 1200, 2000, 800, {1920, 768}},
        {1920, 1080, 1000, 333, {1920, 639}},
        {1920, 1200, 1600, 1000, {1920, 1200}},
        {1600, 1200, 1280, 1024, {1600, 1200}},
        {1920, 1080, 1366, 768, {1920, 1080}},
        {1920, 1080, 1, 32767, {1, 1080}}, // a thin side keeps one pixel
        {1920, 1080, 32767, 1, {1920, 1}},
        {1920, 1080, 3, 32000, {1, 1080}},
        {0, 1080, 100, 100, {}},
        {1920, 1080, 0, 100, {}},
        {-5, -5, 100, 100, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(slproc::fitSize(c.w, c.h, c.sw, c.sh), c.expected)
            << c.sw << "x" << c.sh << " into " << c.w << "x" << c.h;
    }
}

TEST(AverageColour, SamplePoints) {
    fw::Picture small(20, 20);
    small.image().fill(QColor(10, 10, 10));
    // Samples lie at columns 1, 21 and so on and rows 0, 20 and so on, so a 20 x 20 picture has
    // this single one.
    small.setPixel(1, 0, QColor(200, 100, 50));
    EXPECT_EQ(Filters::averageColour(small), QColor(200, 100, 50));

    fw::Picture grid(41, 41);
    grid.image().fill(QColor(0, 0, 0));
    for (int y : {0, 20, 40}) {
        for (int x : {1, 21}) {
            grid.setPixel(x, y, QColor(60, 120, 240));
        }
    }
    EXPECT_EQ(Filters::averageColour(grid), QColor(60, 120, 240));
    grid.setPixel(21, 40, QColor(0, 0, 0)); // one of six samples black
    EXPECT_EQ(Filters::averageColour(grid), QColor(50, 100, 200));

    fw::Picture narrow(2, 50);
    narrow.image().fill(QColor(255, 255, 255));
    // Black is the answer when no sample point falls inside the picture; there is then nothing to
    // divide by.
    EXPECT_EQ(Filters::topAverageColour(narrow), QColor(0, 0, 0));
    EXPECT_EQ(Filters::bottomAverageColour(narrow), QColor(0, 0, 0));
    // Too small for the bands: only points inside are read.
    fw::Picture tiny(30, 3);
    tiny.image().fill(QColor(9, 8, 7));
    EXPECT_EQ(Filters::topAverageColour(tiny), QColor(9, 8, 7));
    EXPECT_EQ(Filters::bottomAverageColour(tiny), QColor(0, 0, 0));
    fw::Picture empty(QImage{});
    EXPECT_EQ(Filters::averageColour(empty), QColor(0, 0, 0));
}

// The top band is rows 1 to 5 and the bottom band is counted from the lower edge, height - 8 to
// height - 4, here 92 to 96. The rows around them keep another colour, which would show in the
// average if they were read.
TEST(AverageColour, Bands) {
    fw::Picture p(100, 100);
    p.image().fill(QColor(1, 2, 3));
    for (int x = 0; x < 100; ++x) {
        for (int y = 1; y <= 5; ++y) {
            p.setPixel(x, y, QColor(200, 100, 0));
        }
        for (int y = 92; y <= 96; ++y) {
            p.setPixel(x, y, QColor(100, 100, 200));
        }
    }
    EXPECT_EQ(Filters::topAverageColour(p), QColor(200, 100, 0));
    EXPECT_EQ(Filters::bottomAverageColour(p), QColor(100, 100, 200));
}

TEST(Gradient, RowsStepEvenly) {
    fw::Picture background(10, 100);
    Filters::drawVerticalGradient(background, QColor(200, 100, 0), QColor(100, 100, 200));
    EXPECT_EQ(background.Pixel(5, 0), QColor(200, 100, 0));
    EXPECT_EQ(background.Pixel(0, 50), QColor(150, 100, 100));
    // Each row moves a hundredth of the way: 200 - 99 = 101 and 2 * 99 = 198. The second colour
    // itself is not reached, as it belongs to row 100.
    EXPECT_EQ(background.Pixel(9, 99), QColor(101, 100, 198));
    fw::Picture solid(3, 7);
    Filters::drawVerticalGradient(solid, QColor(5, 6, 7), QColor(5, 6, 7));
    EXPECT_EQ(solid.Pixel(2, 6), QColor(5, 6, 7));
}

// Blank entries are dropped, while order and repeats are kept, since applying an effect twice is a
// valid list.
TEST(BackgroundEffects, EveryNonEmptyEntry) {
    EXPECT_EQ(Filters::backgroundEffectEntries("Sepia:40,"), QStringList({"Sepia:40"}));
    EXPECT_EQ(Filters::backgroundEffectEntries("Sepia:40,Pixelate:8,"),
              QStringList({"Sepia:40", "Pixelate:8"}));
    EXPECT_EQ(Filters::backgroundEffectEntries("Sepia:40"), QStringList({"Sepia:40"}));
    EXPECT_EQ(Filters::backgroundEffectEntries("Emboss,,Emboss, ,"),
              QStringList({"Emboss", "Emboss"}));
    EXPECT_EQ(Filters::backgroundEffectEntries("No effects"), QStringList({"No effects"}));
    EXPECT_TRUE(Filters::backgroundEffectEntries("").isEmpty());
}

TEST(PassLock, SecondWaitsAndRunsOutOrGetsItAfterRelease) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(slproc::kPassLockName));
    auto first = slproc::PassLock::acquire(path, 0);
    ASSERT_TRUE(first);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(slproc::PassLock::acquire(path, 300, 20));
    EXPECT_GE(timer.elapsed(), 300);
    first.reset();
    // The lock returned here is a temporary, so it is released at the end of the statement.
    EXPECT_TRUE(slproc::PassLock::acquire(path, 0));
    EXPECT_FALSE(slproc::PassLock::acquire(dir.filePath("missing/folder/lock"), 0));
}
