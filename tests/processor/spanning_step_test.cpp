// The spanning step of the pass, with recording stand-ins for the two cuts.
#include "platform/pictures/picture.h"
#include "processor/module1.h"
#include "processor/spanning.h"

#include <QString>
#include <gtest/gtest.h>

namespace M = slproc::Module1;

namespace {
// Name of the last cut called. twoMonitors clears it, so an empty string afterwards means that
// neither cut ran.
QString lastCut;
bool cutSucceeds = true;
} // namespace

// The cuts themselves belong to the composition; here they only record their call.
namespace slproc::Module1 {
// Same namespace and signature as the declared cut, so spanningDecision calls this one. It leaves
// imageStore alone, and what the tests find there is the decision's own work.
bool multiPaperCut(int) {
    lastCut = QStringLiteral("side by side");
    return cutSucceeds;
}
bool multiPaperCutGrid(int, int) {
    lastCut = QStringLiteral("grid");
    return cutSucceeds;
}
} // namespace slproc::Module1

namespace {

// Puts the module's globals into a known state: a 3840 x 1080 desktop with one picture and one
// path per monitor, in slots 1 and 2. Call it before each decision, since the globals outlive a
// test.
void twoMonitors(QSize first, QSize second, const QString& rule, const QString& layout) {
    M::MonitorCount = 2;
    M::desktopFullWidth = 3840;
    M::desktopFullheight = 1080;
    M::layoutMode = layout;
    M::cboMultiCheck = rule;
    M::MultiPaper = false;
    M::imageStore[1] = std::make_shared<fw::Picture>(first.width(), first.height());
    M::imageStore[2] = std::make_shared<fw::Picture>(second.width(), second.height());
    M::Papers[1] = QStringLiteral("/p/one.jpg");
    M::Papers[2] = QStringLiteral("/p/two.jpg");
    lastCut.clear();
    cutSucceeds = true;
}

} // namespace

TEST(SpanningStep, SecondMonitorsPictureSpreadsOverBoth) {
    // 75% of 3840 x 1080 is 2880 x 810. The 800 x 600 picture misses it, 3000 x 900 reaches it in
    // both directions, so the second one is spread.
    twoMonitors({800, 600}, {3000, 900}, "Larger than 75% of desktop size", "Horizontal");
    // Kept before the call so that slot 1 can be compared with it by pointer afterwards.
    const fw::PicturePtr spanning = M::imageStore[2];
    EXPECT_TRUE(M::spanningDecision());
    EXPECT_TRUE(M::MultiPaper);
    EXPECT_EQ(M::imageStore[1], spanning);
    EXPECT_EQ(lastCut, QStringLiteral("side by side"));
    EXPECT_EQ(M::Papers[1], QStringLiteral("/p/two.jpg"));
    EXPECT_EQ(M::Papers[2], QStringLiteral("/p/two.jpg"));
}

TEST(SpanningStep, WhichCut) {
    // A width rule ignores the height, so 3840 x 10 spans. It also leads to the grid cut although
    // the layout is Horizontal.
    twoMonitors({3840, 10}, {1, 1}, "Width larger than 100% of desktop size", "Horizontal");
    EXPECT_TRUE(M::spanningDecision());
    EXPECT_EQ(lastCut, QStringLiteral("grid"));
    // Here the rule would allow the side by side cut, and the Grid layout alone decides. A picture
    // of exactly the desktop's size counts as larger.
    twoMonitors({3840, 1080}, {1, 1}, "Larger than desktop size", "Grid");
    EXPECT_TRUE(M::spanningDecision());
    EXPECT_EQ(lastCut, QStringLiteral("grid"));
}

TEST(SpanningStep, NoPicturePasses) {
    twoMonitors({800, 600}, {1000, 900}, "Larger than 75% of desktop size", "Horizontal");
    // The whole log is compared below, so text from earlier calls has to go first.
    M::debugLog.clear();
    // 1000 x 900 is high enough for 810 but too narrow for 2880. Spanning nothing is still a
    // success: the result is true and no cut is called.
    EXPECT_TRUE(M::spanningDecision());
    EXPECT_FALSE(M::MultiPaper);
    EXPECT_TRUE(lastCut.isEmpty());
    EXPECT_EQ(M::Papers[2], QStringLiteral("/p/two.jpg"));
    EXPECT_EQ(M::debugLog,
              QStringLiteral("Begin check for multi-monitor paper layout - Horizontal\n\r"
                             "Horizontal layout begins\n\rMulti-monitor pieces created\n\r"));
}

TEST(SpanningStep, ACutWithoutItsPictureEndsThePass) {
    twoMonitors({3840, 1080}, {1, 1}, "Larger than 75% of desktop size", "Horizontal");
    // Set after twoMonitors, which would reset it. The first picture spans, so a cut runs and its
    // false becomes the decision's result.
    cutSucceeds = false;
    EXPECT_FALSE(M::spanningDecision());
}
