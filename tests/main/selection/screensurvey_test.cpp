// The screen survey on listed screens: sizes, origins, the monitor count and configuration.
#include "main/selection/screensurvey.h"
#include "platform/core/exceptions.h"

#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

using namespace skyloom::selection;

// A negative availableHeight means that the whole screen is free. A smaller height than h leaves a
// strip at the bottom, which the survey reports as the taskbar.
fw::ScreenInfo screen(int x, int y, int w, int h, int availableHeight = -1) {
    fw::ScreenInfo s;
    s.geometry = QRect(x, y, w, h);
    s.available = QRect(x, y, w, availableHeight < 0 ? h : availableHeight);
    return s;
}

// The free height of 1052 out of 1080 gives a taskbar of 28. The widths add up, 1920 + 1280 =
// 3200, while the full height is that of the taller screen, 1080.
TEST(ScreenSurvey, TwoMonitorsSideBySide) {
    SurveyTables t;
    const SurveyResult r =
        surveyScreens({screen(0, 0, 1920, 1080, 1052), screen(1920, 0, 1280, 1024)},
                      QStringLiteral("Debian GNU/Linux 12 (bookworm)"), QString(), t);
    EXPECT_TRUE(r.measured);
    EXPECT_EQ(r.rows, (QStringList{
                          "Monitor 1 - Start Up: 1920x1080 - Current: 1920x1080 - Position: 0,0 - "
                          "Aspect: L",
                          "Monitor 2 - Start Up: 1280x1024 - Current: 1280x1024 - Position: "
                          "1920,0 - Aspect: L",
                          "Primary taskbar height: 28",
                          "Full desktop size: 3200x1080",
                          "Monitor Configuration: Horizontal",
                      }));
    EXPECT_EQ(t.monitorCount, 2);
    EXPECT_EQ(t.left[2], 1920);
    EXPECT_EQ(t.taskBarHeight, 28);
    EXPECT_EQ(t.fullWidth, 3200);
    EXPECT_EQ(t.fullHeight, 1080);
}

// The tables are passed to both surveys and carry the first size of monitor 1 over, so its row
// shows the old start size beside the new current size. The square 1024x1024 screen counts as P: L
// needs more width than height.
TEST(ScreenSurvey, StartSizesAreKeptAcrossSurveys) {
    SurveyTables t;
    surveyScreens({screen(0, 0, 1920, 1080)}, QString(), QString(), t);
    const SurveyResult r = surveyScreens({screen(0, 0, 1024, 1024), screen(-1280, 0, 1280, 800)},
                                         QString(), QString(), t);
    EXPECT_EQ(r.rows.value(0), QStringLiteral("Monitor 1 - Start Up: 1920x1080 - Current: "
                                              "1024x1024 - Position: 0,0 - Aspect: P"));
    // A monitor number surveyed for the first time gets its start size now; a negative left
    // edge keeps its sign.
    EXPECT_EQ(r.rows.value(1), QStringLiteral("Monitor 2 - Start Up: 1280x800 - Current: "
                                              "1280x800 - Position: -1280,0 - Aspect: L"));
    EXPECT_EQ(r.rows.size(), 5);
}

// One monitor gives its own row and the three rows for taskbar, full size and configuration. On
// the old system the notice comes first and only one of the two screens is surveyed, so the count
// is 1 + 1 + 3 = 5 rows.
TEST(ScreenSurvey, OneMonitorAndTheOldSystemLimit) {
    SurveyTables t;
    SurveyResult r = surveyScreens({screen(0, 0, 1440, 900)}, QString(), QString(), t);
    EXPECT_EQ(r.rows.size(), 4);
    EXPECT_EQ(r.configuration, QStringLiteral("Horizontal"));

    // Fresh tables, so that nothing from the first survey can show up in entry 2, which must stay
    // 0.
    t = SurveyTables{};
    r = surveyScreens({screen(0, 0, 1440, 900), screen(1440, 0, 1440, 900)},
                      QStringLiteral("Mac OS X 10.4.11"), QString(), t);
    EXPECT_EQ(t.monitorCount, 1);
    EXPECT_EQ(r.rows.value(0),
              QStringLiteral("MAC OS X 10.4 detected. Support limited to 1 monitor."));
    EXPECT_EQ(t.width[2], 0);
    EXPECT_EQ(r.rows.size(), 5);
}

// With this mode the survey counts the screens and resets the totals, but measures nothing. The
// values set beforehand show the difference: fullWidth falls from 99 to 0 and width[1] keeps its
// 800.
TEST(ScreenSurvey, ModeStopsAfterCounting) {
    SurveyTables t;
    t.width[1] = 800;
    t.fullWidth = 99;
    const SurveyResult r = surveyScreens({screen(0, 0, 1920, 1080), screen(1920, 0, 1920, 1080)},
                                         QString(), QStringLiteral("x"), t);
    EXPECT_FALSE(r.measured);
    EXPECT_TRUE(r.rows.isEmpty());
    EXPECT_EQ(t.monitorCount, 2);
    EXPECT_EQ(t.width[1], 800);
    EXPECT_EQ(t.fullWidth, 0);
}

// The widths run from 100 to 111. Only the first ten are added: 10 x 100 plus 0 + 1 + ... + 9 =
// 45, so 1045. All twelve would give 1266.
TEST(ScreenSurvey, TwelveScreensCountTen) {
    std::vector<fw::ScreenInfo> list;
    for (int i = 0; i < 12; ++i) {
        list.push_back(screen(i * 100, 0, 100 + i, 50));
    }
    SurveyTables t;
    surveyScreens(list, QString(), QString(), t);
    EXPECT_EQ(t.monitorCount, 10);
    EXPECT_EQ(t.fullWidth, 1000 + 45);
}

// The totals are reset before the first screen is asked for, so a caller that catches the
// exception finds 0 and not the old value.
TEST(ScreenSurvey, EmptyScreenListIsNilAfterTheTotalsAreReset) {
    SurveyTables t;
    t.fullWidth = 5;
    EXPECT_THROW(surveyScreens({}, QString(), QString(), t), fw::NilObjectException);
    EXPECT_EQ(t.fullWidth, 0);
}

TEST(ScreenSurvey, MonitorConfiguration) {
    struct Case {
        std::vector<QRect> screens;
        const char* expected;
    };
    // "Grid" needs each further screen to sit exactly on top of the one before, with the primary's
    // width. At y = -1200 a height of 1200 ends at 0 and touches; at -1199 it overlaps by one row
    // and does not count. In the last case -2160 + 1080 = -1080, the top of the second screen.
    // With -2280 and a height of 1200 the edges touch as well, but the height differs from the
    // second's.
    const Case cases[] = {
        {{QRect(0, 0, 1920, 1080)}, "Horizontal"},
        {{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)}, "Horizontal"},
        // Above the primary one, touching its top edge, whatever the heights.
        {{QRect(0, 0, 1920, 1080), QRect(0, -1200, 1920, 1200)}, "Grid"},
        {{QRect(0, 0, 1920, 1080), QRect(0, -1199, 1920, 1200)}, "Horizontal"},
        {{QRect(0, 0, 1920, 1080), QRect(0, 1080, 1920, 1080)}, "Horizontal"}, // below
        {{QRect(0, 0, 1920, 1080), QRect(0, -1080, 1280, 1080)}, "Horizontal"},
        // The third screen's height differs from the second's.
        {{QRect(0, 0, 1920, 1200), QRect(0, -1080, 1920, 1080), QRect(0, -2280, 1920, 1200)},
         "Horizontal"},
        {{QRect(0, 0, 1920, 1200), QRect(0, -1080, 1920, 1080), QRect(0, -2160, 1920, 1080)},
         "Grid"},
    };
    for (const Case& c : cases) {
        // The count is passed separately from the list; here it covers every screen listed. A
        // failure prints the number of screens and the last one's y, which helps to tell the cases
        // apart.
        EXPECT_EQ(monitorConfiguration(c.screens, static_cast<int>(c.screens.size())),
                  QString::fromUtf8(c.expected))
            << c.screens.size() << " screens, second at " << c.screens.back().y();
    }
}

} // namespace
