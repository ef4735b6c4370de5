// The module state's start values and its two small functions.
#include "main/state/module1.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace M = skyloom::Module1;

TEST(Module1Bool, TrueOnlyForTheWordTrueInAnyCase) {
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {{"True", true},   {"true", true}, {"TRUE", true}, {"tRuE", true},
                          {"False", false}, {"1", false},   {"", false},    {" True", false},
                          {"True ", false}, {"Yes", false}, {"0", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(M::Bool(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
}

TEST(Module1, CpuUsageIsAlwaysZero) {
    EXPECT_EQ(M::CPUUsage2(), 0.0);
    EXPECT_EQ(M::CPUUsage2(), 0.0);
}

TEST(Module1, StartValues) {
    EXPECT_TRUE(M::categoryList.isEmpty());
    EXPECT_TRUE(M::threadProcess.isEmpty());
    EXPECT_EQ(M::supportedFormats.size(), 8);
    EXPECT_EQ(M::catUpdateTimer, 999999999);
    EXPECT_EQ(M::CoreCount, 1);
    EXPECT_EQ(M::activePaperNum, 1);
    EXPECT_EQ(M::cyclesepnum, 1);
    EXPECT_EQ(M::macVersion, QStringLiteral("high"));
    EXPECT_FALSE(M::noSettingUpdate);
    EXPECT_EQ(M::preferenceLocation, nullptr);
    EXPECT_EQ(M::changeThread, nullptr);
    EXPECT_EQ(M::CategoryData.size(), 101u);
    EXPECT_EQ(M::CategoryData[100].size(), 9u);
    EXPECT_TRUE(M::CategoryData[100][8].isEmpty());
}

TEST(Module1, PerMonitorArraysHoldElevenElementsAndNoTwelfth) {
    EXPECT_EQ(M::ADDesktopWidth.size(), 11u);
    EXPECT_EQ(M::Papers.size(), 11u);
    EXPECT_EQ(M::imageStore.size(), 11u);
    EXPECT_EQ(M::ADDesktopHeight.at(10), 0);
    EXPECT_TRUE(M::ADAspect.at(10).isEmpty());
    EXPECT_EQ(M::background.at(10), nullptr);
    EXPECT_THROW((void)M::ADDesktopWidth.at(11), std::out_of_range);
    EXPECT_THROW((void)M::forcedWallpapers.at(11), std::out_of_range);
    EXPECT_THROW((void)M::lastPapers.at(11), std::out_of_range);
}

TEST(Module1, ChoosersFirstOpenAtTheDesktop) {
    ASSERT_FALSE(M::previousFolderPath.isEmpty());
    EXPECT_TRUE(M::previousFolderPath.startsWith(QLatin1Char('/')));
    EXPECT_EQ(M::previousFolderPath, M::desktopFolderPath());
}
