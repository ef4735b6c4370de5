// Which pictures a layout spans over every monitor, and how it cuts them.
#include "processor/rules/spanrules.h"

#include <gtest/gtest.h>

using slproc::SpanKind;

// Each rule text is read for a 2560 x 1024 desktop and then applied to a picture size. The numbers
// sit on the limits or one pixel below them, since reaching a limit already counts.
TEST(SpanningRules, Table) {
    struct Case {
        const char* rule;
        int width, height;
        bool spans;
    };
    // 75% of the desktop is 1920 x 768. A width of 1919 fails even at height 1200, because a
    // "Larger" rule needs both directions. Width and height rules look at one direction only, and
    // texts such as "Always" or an empty one span nothing.
    const Case cases[] = {
        {"Larger than 75% of desktop size", 1920, 768, true},
        {"Larger than 75% of desktop size", 1919, 1200, false},
        {"larger than 75% of DESKTOP size", 1920, 768, true},
        {"Larger than 25% of desktop size", 640, 256, true},
        {"Larger than desktop size", 2560, 1024, true},
        {"Larger than desktop size", 2559, 2000, false},
        {"Larger than 60% of desktop size", 2560, 1024, true}, // unknown: the full size
        {"Larger than 60% of desktop size", 2000, 1024, false},
        {"Width larger than 50% of desktop size", 1280, 10, true},
        {"Width larger than 50% of desktop size", 1279, 5000, false},
        {"Height larger than 100% of desktop size", 1, 1024, true},
        {"Height larger than 75% of desktop size", 9999, 767, false},
        {"Always", 99999, 99999, false},
        {"", 99999, 99999, false},
    };
    for (const Case& c : cases) {
        const auto rule = slproc::spanRule(QLatin1String(c.rule), 2560, 1024);
        EXPECT_EQ(slproc::pictureSpans(rule, c.width, c.height), c.spans)
            << c.rule << " " << c.width << "x" << c.height;
    }
    // The limits are fractional numbers, so the percentage is not rounded to whole pixels.
    EXPECT_EQ(slproc::spanRule("Larger than 50% of desktop size", 2560, 1024).width, 1280.0);
    // A width rule scales the width alone and leaves the height at the full 1024.
    EXPECT_EQ(slproc::spanRule("Width larger than 25% of desktop size", 2560, 1024).height, 1024.0);
}

TEST(SpanningRules, WhichCut) {
    // Side by side needs both the Horizontal layout and a "Larger" rule. Changing either one leads
    // to the grid cut.
    EXPECT_TRUE(slproc::usesSideBySideCut("Horizontal", SpanKind::Larger));
    EXPECT_FALSE(slproc::usesSideBySideCut("Horizontal", SpanKind::Width));
    EXPECT_FALSE(slproc::usesSideBySideCut("Horizontal", SpanKind::Height));
    EXPECT_FALSE(slproc::usesSideBySideCut("Grid", SpanKind::Larger));
}
