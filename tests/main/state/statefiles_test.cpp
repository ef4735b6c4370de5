// The exclusions, timer and version formats, and the exclusions file.
#include "main/state/datafolder.h"
#include "main/state/exclusionsfile.h"
#include "main/state/formats/statefiles.h"
#include "main/state/module1.h"
#include "platform/core/filewriter.h"
#include "platform/ui/messagebox.h"
#include "tests/support/printers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace M = skyloom::Module1;
namespace sfiles = skyloom::statefiles;

// Checks the version, timer and exclusion formats as plain functions, then the exclusions file on
// disk. In memory the exclusions are one text with bars between the entries, while the file has
// one entry per line, so loading joins lines and saving splits the text. The disk tests go through
// two globals, the folder location and the exclusions text, which the fixture sets before each
// test.
TEST(VersionFile, PartsTitleAndBuild) {
    struct Case {
        const char* line;
        int major, minor, build;
        const char* title;
    };
    const Case cases[] = {
        {"6.1.3", 6, 1, 3, "Skyloom v6.1"}, {"6", 6, 0, 0, "Skyloom v6.0"},
        {"", 0, 0, 0, "Skyloom v0.0"},      {"7.2beta.9x", 7, 2, 9, "Skyloom v7.2"},
        {"a.b.c", 0, 0, 0, "Skyloom v0.0"}, {"6.5.1.4", 6, 5, 1, "Skyloom v6.5"}};
    for (const Case& c : cases) {
        const sfiles::Version v = sfiles::parseVersion(QString::fromLatin1(c.line));
        EXPECT_EQ(v.major, c.major) << c.line;
        EXPECT_EQ(v.minor, c.minor) << c.line;
        EXPECT_EQ(v.build, c.build) << c.line;
        EXPECT_EQ(sfiles::versionTitle(v), QString::fromLatin1(c.title));
    }
}

TEST(TimerFile, LineAndValue) {
    EXPECT_EQ(sfiles::timerLine(4), QStringLiteral("4"));
    int minutes = -1;
    // An empty line gives false and leaves the number untouched, so a caller can keep the count it
    // already has.
    EXPECT_FALSE(sfiles::timerValue({}, &minutes));
    EXPECT_EQ(minutes, -1);
    EXPECT_TRUE(sfiles::timerValue(QStringLiteral("37"), &minutes));
    EXPECT_EQ(minutes, 37);
    // Decimals are cut off, not rounded: 12.9 gives 12.
    EXPECT_TRUE(sfiles::timerValue(QStringLiteral("12.9"), &minutes));
    EXPECT_EQ(minutes, 12);
    // Text without a number still counts as a value, namely 0; only an empty line is refused.
    EXPECT_TRUE(sfiles::timerValue(QStringLiteral("junk"), &minutes));
    EXPECT_EQ(minutes, 0);
}

TEST(ExclusionsFormat, BlankLinesSkippedOthersKeptWhole) {
    // A line of nothing but blanks is dropped, but blanks around real text belong to the entry and
    // stay.
    EXPECT_EQ(sfiles::exclusionsFromLines(
                  {QStringLiteral("a"), QString(), QStringLiteral("   "), QStringLiteral("b")}),
              QStringLiteral("a|b"));
    EXPECT_EQ(sfiles::exclusionsFromLines({QStringLiteral("  pano  "), QStringLiteral("\t")}),
              QStringLiteral("  pano  "));
    EXPECT_EQ(sfiles::exclusionsFromLines({}), QString());
    EXPECT_EQ(sfiles::exclusionLines(QStringLiteral("a|b")),
              QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    // Splitting an empty text gives one empty entry, not an empty list. Read back, such an entry
    // is a blank line and is skipped.
    EXPECT_EQ(sfiles::exclusionLines({}), QStringList(QString()));
}

class ExclusionsFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("Skyloom"));
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(dir.path()));
        // A known wrong value, so a load that fails to set the text is noticed.
        M::exclusions = QStringLiteral("stale");
    }
    // The folder is deleted with the fixture, so the global must not go on pointing to it.
    void TearDown() override { M::preferenceLocation = nullptr; }
    QString path() const { return dir.filePath(QStringLiteral("Skyloom/mm-exclusions.cfg")); }

    QTemporaryDir dir;
};

TEST_F(ExclusionsFile, ReadSkipsBlankLinesAndKeepsBlanksAroundText) {
    fw::writeWholeFile(fw::Path::fromCarried(path()), "a\n\n   \nb\n  wide pano \n");
    M::LoadExclusions();
    EXPECT_EQ(M::exclusions, QStringLiteral("a|b|  wide pano "));
}

TEST_F(ExclusionsFile, MissingFileIsCreatedEmpty) {
    fw::MessageRecorder messages;
    M::LoadExclusions();
    EXPECT_EQ(M::exclusions, QString());
    EXPECT_TRUE(QFile::exists(path()));
    // The second load reads the file that the first one created. Neither may raise a message.
    M::LoadExclusions();
    EXPECT_EQ(M::exclusions, QString());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ExclusionsFile, SaveThenLoadGivesTheSameList) {
    M::exclusions = QStringLiteral("one| two |three");
    ASSERT_TRUE(M::saveExclusions());
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path())), QByteArray("one\n two \nthree\n"));
    // Cleared so that the list can only come from the file.
    M::exclusions.clear();
    M::LoadExclusions();
    EXPECT_EQ(M::exclusions, QStringLiteral("one| two |three"));
}

TEST_F(ExclusionsFile, FailedSaveKeepsThePreviousFileAndSaysSo) {
    fw::writeWholeFile(fw::Path::fromCarried(path()), "keep\n");
    M::exclusions = QStringLiteral("a very long exclusion that does not fit|b");
    fw::MessageRecorder messages;
    {
        // The fault ends with this block, before the file is read back.
        fw::testseams::ScopedWriteFault diskFull(4);
        EXPECT_FALSE(M::saveExclusions());
    }
    // The old list has to survive a write that breaks off, so the new text must not go straight
    // over it.
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path())), QByteArray("keep\n"));
    ASSERT_EQ(messages.messages().size(), 1u);
}
