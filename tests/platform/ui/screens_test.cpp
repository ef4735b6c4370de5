/*
 * Checks how the list of monitors is put together. The first tests feed made-up heads and Qt
 * screens to the pure steps: sorting heads by number, pairing each with the Qt screen of the same
 * geometry, and moving the primary screen to the front. The later ones call screens() itself, once
 * without DISPLAY, where Qt's screens are used, and once against a virtual X server with two
 * heads.
 */
#include "platform/ui/screens.h"
#include "tests/support/xserver.h"

#include <gtest/gtest.h>

namespace {

using fw::ScreenInfo;
using fw::XHead;

TEST(Screens, HeadsComeInTheServersOrder) {
    // The heads are given as 2, 0, 1. Their number decides the order, not their position, so the
    // one above the origin comes last.
    const auto heads = fw::orderedHeads({{2, QRect(0, -768, 1024, 768)},
                                         {0, QRect(0, 0, 1920, 1080)},
                                         {1, QRect(1920, 0, 1280, 1024)}});
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(heads[0].geometry, QRect(0, 0, 1920, 1080));
    EXPECT_EQ(heads[1].geometry, QRect(1920, 0, 1280, 1024));
    EXPECT_EQ(heads[2].geometry, QRect(0, -768, 1024, 768));
}

TEST(Screens, HeadsTakeTheAvailableAreaOfTheMatchingQtScreen) {
    const std::vector<XHead> heads{{0, QRect(0, 0, 1920, 1080)}, {1, QRect(1920, 0, 1280, 1024)}};
    // Qt lists them the other way round; the second has a 30-pixel panel at its top.
    const std::vector<ScreenInfo> qt{
        {QRect(1920, 0, 1280, 1024), QRect(1920, 30, 1280, 994), 24, QStringLiteral("DP-2")},
        {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 24, QStringLiteral("HDMI-1")}};
    const auto list = fw::matchQtScreens(heads, 24, qt);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].geometry, QRect(0, 0, 1920, 1080));
    EXPECT_EQ(list[0].name, QStringLiteral("HDMI-1"));
    EXPECT_EQ(list[1].available, QRect(1920, 30, 1280, 994));
    // 1024 less the 994 left free gives the panel's 30.
    EXPECT_EQ(list[1].Height() - list[1].AvailableHeight(), 30);
    EXPECT_EQ(list[1].name, QStringLiteral("DP-2"));
}

TEST(Screens, HeadWithoutQtScreenIsAllAvailable) {
    // The only Qt screen is 800 by 600 and fits no head, so neither its panel nor its depth of 24
    // is taken over; the depth is the 16 passed in.
    const auto list = fw::matchQtScreens({{0, QRect(0, 0, 1920, 1080)}}, 16,
                                         {{QRect(0, 0, 800, 600), QRect(0, 20, 800, 580), 24, {}}});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].available, list[0].geometry);
    EXPECT_EQ(list[0].Depth(), 16);
}

TEST(Screens, PrimaryQtScreenComesFirst) {
    const std::vector<ScreenInfo> qt{{QRect(0, 0, 100, 100), {}, 24, QStringLiteral("a")},
                                     {QRect(100, 0, 100, 100), {}, 24, QStringLiteral("b")},
                                     {QRect(200, 0, 100, 100), {}, 24, QStringLiteral("c")}};
    const auto names = [](const std::vector<ScreenInfo>& l) {
        QStringList n;
        for (const auto& s : l) {
            n << s.name;
        }
        return n.join(QLatin1Char(','));
    };
    // The chosen screen moves to the front and the others keep their order. An index past the end,
    // as 7 is below, leaves the list as it was.
    EXPECT_EQ(names(fw::primaryFirst(qt, 2)), QStringLiteral("c,a,b"));
    EXPECT_EQ(names(fw::primaryFirst(qt, 0)), QStringLiteral("a,b,c"));
    EXPECT_EQ(names(fw::primaryFirst(qt, 7)), QStringLiteral("a,b,c"));
}

TEST(Screens, WithoutDisplayQtScreensServe) {
    // Takes DISPLAY out of the environment for the rest of this test.
    testsupport::ScopedEnv noDisplay("DISPLAY", std::nullopt);
    const auto list = fw::screens();
    ASSERT_GE(list.size(), 1u);
    EXPECT_FALSE(list[0].geometry.isEmpty());
    ASSERT_NE(fw::Screen(0), nullptr);
    EXPECT_EQ(fw::Screen(0)->Width(), list[0].Width());
    // Valid indexes run from 0 to the size less one; outside them the result is null, not an
    // exception.
    EXPECT_EQ(fw::Screen(static_cast<int>(list.size())), nullptr);
    EXPECT_EQ(fw::Screen(-1), nullptr);
}

TEST(Screens, XineramaHeadsSideBySide) {
    if (!testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    QString error;
    const auto x = testsupport::TwoMonitorDisplay::start(&error);
    ASSERT_NE(x, nullptr) << error.toStdString();
    testsupport::ScopedEnv display("DISPLAY", x->display().toLocal8Bit());

    const auto list = fw::screens();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].geometry, QRect(0, 0, 1920, 1080));
    EXPECT_EQ(list[1].geometry, QRect(1920, 0, 1280, 1024));
    EXPECT_EQ(list[1].Left(), 1920);
    EXPECT_EQ(list[0].Depth(), 24);
    // An explicit name wins over $DISPLAY.
    testsupport::ScopedEnv other("DISPLAY", ":nonexistent");
    // DISPLAY now names no server, so two heads can only come from the name passed in.
    EXPECT_EQ(fw::screens(x->display()).size(), 2u);
}

} // namespace
