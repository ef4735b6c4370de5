// The module state's start values and its small functions.
#include "main/state/module1.h"
#include "tests/support/printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <stdexcept>

namespace M = skyloom::Module1;

// The text is compared whole and without trimming, so a space on either side makes it false, and
// so do "1" and "Yes".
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
    // Asked twice, so a value that only starts at zero would fail.
    EXPECT_EQ(M::CPUUsage2(), 0.0);
    EXPECT_EQ(M::CPUUsage2(), 0.0);
}

// These are variables shared by the whole process, so the checks hold only while nothing run
// earlier has changed them.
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
    // 101 rows of 9 fields, so the last valid element is [100][8].
    EXPECT_EQ(M::CategoryData.size(), 101u);
    EXPECT_EQ(M::CategoryData[100].size(), 9u);
    EXPECT_TRUE(M::CategoryData[100][8].isEmpty());
}

// Eleven elements allow indexes 0 to 10, so monitor 10 can be used as an index directly. Checked
// access with at() makes index 11 throw instead of reading past the end.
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

// The order is desktop, pictures, home, and an empty path is passed over. Whether a folder exists
// is answered from the row's own list, so no real folder is needed.
TEST(Module1, ChoosersStartAtTheFirstFolderThatExists) {
    struct Case {
        const char* name;
        QString desktop;
        QString pictures;
        QStringList existing;
        QString expected;
    };
    const QString home = QStringLiteral("/home/u");
    const QString desktop = QStringLiteral("/home/u/Desktop");
    const QString pictures = QStringLiteral("/home/u/Pictures");
    const Case cases[] = {
        {"both", desktop, pictures, {desktop, pictures, home}, desktop},
        {"no desktop", desktop, pictures, {pictures, home}, pictures},
        {"fresh home", desktop, pictures, {home}, home},
        {"desktop unknown", QString(), pictures, {pictures, home}, pictures},
        {"desktop is home", home, pictures, {home}, home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(M::chooserStartFolder(c.desktop, c.pictures, home,
                                        [&](const QString& p) { return c.existing.contains(p); }),
                  c.expected);
    }
}

// The account's own folders, read afresh: a new home has neither Desktop nor Pictures.
TEST(Module1, ChoosersStartInTheAccountsFolders) {
    // Compared before HOME is changed below, since the stored path was worked out from the
    // environment the program started with.
    ASSERT_FALSE(M::previousFolderPath.isEmpty());
    EXPECT_EQ(M::previousFolderPath, M::startFolderPath());

    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // Moved along with HOME, so the account's own folder settings cannot steer the result.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    const auto start = [] {
        // Cleaned so that a trailing slash or doubled separator does not spoil the comparison.
        return QDir::cleanPath(M::startFolderPath());
    };
    EXPECT_EQ(start(), home.path());
    // The folders are added in reverse order of preference. Each one moves the start at the next
    // call, which shows that the answer is worked out afresh and not kept.
    ASSERT_TRUE(QDir(home.path()).mkdir("Pictures"));
    EXPECT_EQ(start(), home.filePath("Pictures"));
    ASSERT_TRUE(QDir(home.path()).mkdir("Desktop"));
    EXPECT_EQ(start(), home.filePath("Desktop"));
    // Later tests in this process read the same environment.
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}
