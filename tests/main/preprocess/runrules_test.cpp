// The run's rules without windows.
#include "main/preprocess/rules/runrules.h"
#include "shared/filters/fitgeometry.h"

#include <gtest/gtest.h>

namespace pp = skyloom::preprocess;

// The result is the monitor's number, or 0 for no valid choice. Letter case doesn't matter, and
// the number must lie within 1..count: "Monitor 2" gives 0 when one monitor is in use.
TEST(RunRules, OnlyAMonitorInUseIsChosen) {
    struct Case {
        const char* choice;
        int count, expected;
    };
    const Case cases[] = {
        {"Monitor 1", 1, 1},    {"monitor 2", 2, 2},   {"Monitor 2", 1, 0},
        {"Monitor 10", 10, 10}, {"Monitor 11", 10, 0}, {"Monitor Multi", 3, 0},
        {"Monitor 0", 3, 0},    {"../../etc", 3, 0},   {"", 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pp::chosenMonitor(QString::fromLatin1(c.choice), c.count), c.expected)
            << c.choice;
    }
}

TEST(RunRules, BarIsFullWhenTheLastEntryBegins) {
    std::vector<int> five;
    for (int k = 1; k <= 5; ++k) {
        five.push_back(pp::progressWidth(k, 5));
    }
    // Width is 549 * k / n, rounded to nearest: 2 of 5 gives 219.6, so 220, and 3 of 5 gives
    // 329.4, so 329.
    EXPECT_EQ(five, (std::vector<int>{110, 220, 329, 439, 549}));
    EXPECT_EQ(pp::progressWidth(1, 1), 549);
    EXPECT_EQ(pp::progressWidth(2, 3), 366);
    // An empty list gives 0 instead of a division by zero.
    EXPECT_EQ(pp::progressWidth(0, 0), 0);
}

TEST(RunRules, FormatByExtensionAndDistinctExportNames) {
    using F = pp::SaveFormat;
    EXPECT_EQ(pp::saveFormatFor("/p/sea.JPG"), F::Jpeg);
    EXPECT_EQ(pp::saveFormatFor("/p/sea.jpeg"), F::Jpeg);
    EXPECT_EQ(pp::saveFormatFor("/p/sea.Bmp"), F::Bmp);
    EXPECT_EQ(pp::saveFormatFor("/p/sea.png"), F::Png);
    EXPECT_EQ(pp::saveFormatFor("/p/sea.gif"), F::None);
    // No dot, so "jpg" is the file's name and not its extension.
    EXPECT_EQ(pp::saveFormatFor("/p/jpg"), F::None);
    EXPECT_TRUE(pp::replacesInPlace("/p/sea.JPG"));
    EXPECT_TRUE(pp::replacesInPlace("/p/sea.png"));
    // In place is narrower than export: ".JPEG" has a save format, yet its source is not replaced.
    EXPECT_FALSE(pp::replacesInPlace("/p/sea.JPEG"));
    EXPECT_FALSE(pp::replacesInPlace("/p/sea.gif"));

    EXPECT_EQ(pp::fileNameOf("/home/u/Pictures/sea.jpg"), QStringLiteral("sea.jpg"));
    // Each call adds the name it returns to the set, so the order of these calls matters. Names
    // differing in case count as distinct, and without an extension the number goes at the end.
    QSet<QString> used;
    EXPECT_EQ(pp::distinctName("sea.jpg", used), QStringLiteral("sea.jpg"));
    EXPECT_EQ(pp::distinctName("sea.jpg", used), QStringLiteral("sea (2).jpg"));
    EXPECT_EQ(pp::distinctName("sea.jpg", used), QStringLiteral("sea (3).jpg"));
    EXPECT_EQ(pp::distinctName("Sea.jpg", used), QStringLiteral("Sea.jpg"));
    EXPECT_EQ(pp::distinctName("readme", used), QStringLiteral("readme"));
    EXPECT_EQ(pp::distinctName("readme", used), QStringLiteral("readme (2)"));
}

TEST(RunRules, TextsAndTargetAndPlacement) {
    EXPECT_EQ(pp::originalSizeText(1200, 800), QStringLiteral("Original Size: 1200  x 800"));
    EXPECT_EQ(pp::completionText(4, 1),
              QStringLiteral("Pre-Processing has been completed - 4 images processed\n"
                             "Images not saved: 1"));
    // A count of zero drops its line from the text.
    EXPECT_EQ(pp::completionText(0, 0),
              QStringLiteral("Pre-Processing has been completed - 0 images processed"));
    EXPECT_EQ(pp::completionText(4, 0, 5),
              QStringLiteral("Pre-Processing has been completed - 4 images processed\n"
                             "Images skipped: 5"));
    EXPECT_EQ(pp::targetSize({1920, 1080}, false, "800", "600"), QSize(1920, 1080));
    // Leading digits are read and the rest ignored, so "800px" gives 800 and "x" gives 0.
    EXPECT_EQ(pp::targetSize({1920, 1080}, true, "800px", "x"), QSize(800, 0));
    // The placement the run uses for the processed picture on its canvas.
    EXPECT_EQ(Filters::placementOnFullSize("Bottom-Right", 1920, 1080, 1000, 800),
              QPoint(920, 280));
    // Half pixels round down: (1920 - 1001) / 2 = 459.5 becomes 459. The position's letter case is
    // ignored.
    EXPECT_EQ(Filters::placementOnFullSize("centred", 1920, 1080, 1001, 801), QPoint(459, 139));
    EXPECT_EQ(Filters::placementOnFullSize("Absolute", 1920, 1080, 1001, 801), QPoint(0, 0));
}
