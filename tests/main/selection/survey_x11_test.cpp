// The survey of a real X server's monitors: two Xinerama heads side by side (an Xephyr nested
// in an Xvfb).
#include "main/selection/screensurvey.h"

#include "platform/ui/screens.h"
#include "tests/support/printers.h"
#include "tests/support/xserver.h"

#include <gtest/gtest.h>

namespace {

using namespace skyloom::selection;

TEST(ScreenSurveyX11, TwoXineramaHeads) {
    if (!testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    QString error;
    // The display has to stay alive while the survey reads its screens.
    const auto x = testsupport::TwoMonitorDisplay::start(&error);
    ASSERT_NE(x, nullptr) << error.toStdString();

    SurveyTables t;
    const SurveyResult r = surveyScreens(fw::screens(x->display()), QString(), QString(), t);
    // Two monitor rows and three summary rows; stopping here keeps the indexing below in range.
    ASSERT_EQ(r.rows.size(), 5);
    EXPECT_EQ(r.rows[0], QStringLiteral("Monitor 1 - Start Up: 1920x1080 - Current: 1920x1080 - "
                                        "Position: 0,0 - Aspect: L"));
    // The second head begins where the first ends, at x = 1920.
    EXPECT_EQ(r.rows[1], QStringLiteral("Monitor 2 - Start Up: 1280x1024 - Current: 1280x1024 - "
                                        "Position: 1920,0 - Aspect: L"));
    // The height depends on the environment, so only the label is compared.
    EXPECT_TRUE(r.rows[2].startsWith(QStringLiteral("Primary taskbar height: ")));
    // Side by side the widths add up, 1920 + 1280 = 3200, and the taller head gives the height,
    // 1080.
    EXPECT_EQ(r.rows[3], QStringLiteral("Full desktop size: 3200x1080"));
    EXPECT_EQ(r.rows[4], QStringLiteral("Monitor Configuration: Horizontal"));
    EXPECT_EQ(t.monitorCount, 2);
}

} // namespace
