// The profile file format, its files and the line access, without any window.
#include "main/effects/profilefiles.h"
#include "main/effects/rules/profileformat.h"
#include "main/state/module1.h"
#include "platform/core/exceptions.h"
#include "platform/core/filewriter.h"
#include "shared/formats/profilelines.h"
#include "tests/support/printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace skyloom;

namespace {

// Gives each test a fresh home folder with Skyloom/effects inside and points the program's shared
// preference location at it, so the functions under test find their files there without being
// given a path.
class ProfileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        QDir(home_.path()).mkpath(QStringLiteral("Skyloom/effects"));
        Module1::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(home_.path()));
    }
    // The location is static and outlives the test object. Without the reset, later tests would
    // still see a folder that is removed together with home_.
    void TearDown() override { Module1::preferenceLocation.reset(); }

    QString effectsPath(const QString& name) const {
        return home_.path() + QStringLiteral("/Skyloom/effects/") + name;
    }
    // Writes raw bytes without going through writeProfile, so a test can set up files with other
    // line ends or fewer than 126 lines.
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile f(effectsPath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Line n holds "vn", so a line that is lost or moved shows up as a wrong number.
    static QStringList numbered() {
        QStringList lines;
        for (int i = 1; i <= effects::kProfileLines; ++i) {
            lines.append(QStringLiteral("v") + QString::number(i));
        }
        return lines;
    }

    QTemporaryDir home_;
};

// Number 11 is reserved for the multi-monitor profile, so the label for 11 is "Multi" while 12 is
// a plain number again. Going back, "Monitor 11" is therefore no valid name. The answer 0 means no
// monitor, and a leading zero as in "03" is refused too.
TEST(ProfileFormat, LabelsAndNames) {
    EXPECT_EQ(effects::profileLabel(1), QStringLiteral("1"));
    EXPECT_EQ(effects::profileLabel(10), QStringLiteral("10"));
    EXPECT_EQ(effects::profileLabel(11), QStringLiteral("Multi"));
    EXPECT_EQ(effects::profileLabel(12), QStringLiteral("12"));
    EXPECT_EQ(effects::profileName(3), QStringLiteral("Monitor 3"));
    EXPECT_EQ(effects::monitorOfProfileName(QStringLiteral("Monitor 7")), 7);
    EXPECT_EQ(effects::monitorOfProfileName(QStringLiteral("monitor multi")), 11);
    for (const char* other : {"Monitor x", "Monitor 0", "Monitor 11", "Monitor 03", "", "Multi"}) {
        EXPECT_EQ(effects::monitorOfProfileName(QString::fromLatin1(other)), 0) << other;
    }
}

// Short lists are filled up with empty lines and long ones are cut, so two lines and 130 lines
// both come out as 126.
TEST(ProfileFormat, AFileHoldsExactly126Lines) {
    const QStringList lines = effects::profileFileLines({QStringLiteral("True"), QString()});
    ASSERT_EQ(lines.size(), 126);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"True", "", ""}));
    EXPECT_EQ(effects::profileFileLines(QStringList(130, QStringLiteral("x"))),
              QStringList(126, QStringLiteral("x")));
}

TEST(ProfileFormat, DecodesAnyLineEndAndPadsShortTexts) {
    const QStringList lines = effects::decodeProfile(QStringLiteral("a\r\nb\rc\nd"));
    ASSERT_EQ(lines.size(), 126);
    EXPECT_EQ(lines.mid(0, 5), (QStringList{"a", "b", "c", "d", ""}));
    EXPECT_EQ(effects::decodeProfile(QString()), QStringList(126, QString()));
    QString longer;
    // Fourteen lines more than a profile holds: the first 126 are kept and the rest is dropped.
    for (int i = 1; i <= 140; ++i) {
        longer += QString::number(i) + QLatin1Char('\n');
    }
    const QStringList first = effects::decodeProfile(longer);
    ASSERT_EQ(first.size(), 126);
    EXPECT_EQ(first.last(), QStringLiteral("126"));
}

// Each component is read from its leading number, cut to a whole and held within 0 to 255: "12.9"
// gives 12, "7px" gives 7, "300" gives 255 and "-4" gives 0. Text without a number, or no text,
// gives 0.
TEST(ProfileFormat, ColoursReadAsWholeComponentsWithinByteRange) {
    EXPECT_EQ(effects::colourFromLines("255", "255", "0"), QColor(255, 255, 0));
    EXPECT_EQ(effects::colourFromLines("12.9", "abc", ""), QColor(12, 0, 0));
    EXPECT_EQ(effects::colourFromLines("300", "-4", "7px"), QColor(255, 0, 7));
    EXPECT_EQ(effects::colourLines(QColor(1, 2, 3)), (QStringList{"1", "2", "3"}));
}

TEST(ProfileLines, TableCoversEveryLineButTheEmptyOnes) {
    // One slot more than there are lines, so that the index is the line number; slot 0 is not
    // used.
    std::vector<int> owner(effects::kProfileLines + 1, 0);
    for (const auto& entry : formats::profileLineTable()) {
        // A colour takes three lines, one per component, so an entry at line n also owns n + 1 and
        // n + 2.
        const int span = entry.kind == formats::LineKind::Colour ? 3 : 1;
        for (int l = entry.line; l < entry.line + span; ++l) {
            // Has to stop the test before owner is indexed, since an entry past the last line
            // would reach outside the vector.
            ASSERT_LE(l, effects::kProfileLines);
            EXPECT_EQ(owner[l], 0) << "line " << l << " twice";
            owner[l] = 1;
        }
    }
    for (int l = 1; l <= effects::kProfileLines; ++l) {
        const bool empty = (l >= 59 && l <= 67) || l == 79;
        EXPECT_EQ(owner[l] == 0, empty) << "line " << l;
    }
}

TEST_F(ProfileFiles, WrittenProfileReadsBackLineForLine) {
    const fw::FolderItemPtr file = effects::profileFile(QStringLiteral("Monitor 2"));
    effects::writeProfile(file, numbered());
    EXPECT_EQ(effects::readProfile(file), numbered());
    // The bytes are compared too: the last line also ends with a line feed, which reading back
    // alone would not show.
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(effectsPath("Monitor 2.cfg"))),
              (numbered().join(u'\n') + u'\n').toUtf8());
}

// A value with a line break would move every line after it: the save is refused, naming the
// file and the line, and the profile saved before stays whole.
TEST_F(ProfileFiles, AValueWithALineBreakIsRefusedAndThePreviousProfileKept) {
    const fw::FolderItemPtr file = effects::profileFile(QStringLiteral("Monitor 1"));
    effects::writeProfile(file, numbered());
    const QByteArray before =
        fw::readWholeFile(fw::Path::fromCarried(effectsPath("Monitor 1.cfg")));
    QStringList broken = numbered();
    broken[97] = QStringLiteral("Sunset\nover the sea");
    try {
        effects::writeProfile(file, broken);
        ADD_FAILURE() << "a line break was stored";
    } catch (const fw::IOException& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("line 98 of ")));
        // The line break appears in the message as a backslash and an n, so the message itself
        // stays on one line.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Monitor 1.cfg: Sunset\\nover the sea")));
    }
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(effectsPath("Monitor 1.cfg"))), before);
}

TEST_F(ProfileFiles, FailedWriteKeepsThePreviousProfileWhole) {
    const fw::FolderItemPtr file = effects::profileFile(QStringLiteral("Monitor 1"));
    effects::writeProfile(file, numbered());
    const QByteArray before =
        fw::readWholeFile(fw::Path::fromCarried(effectsPath("Monitor 1.cfg")));
    {
        // The fault lasts as long as this object, so the inner block ends it before the file is
        // read back.
        fw::testseams::ScopedWriteFault diskFull(100);
        EXPECT_THROW(effects::writeProfile(file, QStringList(126, QStringLiteral("changed"))),
                     fw::IOException);
    }
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(effectsPath("Monitor 1.cfg"))), before);
    // Hidden files are listed too, so a partly written file left beside the profile would be
    // noticed.
    EXPECT_EQ(QDir(home_.path() + "/Skyloom/effects").entryList(QDir::Files | QDir::Hidden),
              QStringList{"Monitor 1.cfg"});
}

TEST_F(ProfileFiles, WritingCreatesNoFolderAndFailsWithout) {
    // A missing folder makes the write fail and is not created on the way.
    QDir(home_.path() + "/Skyloom/effects").removeRecursively();
    EXPECT_THROW(
        effects::writeProfile(effects::profileFile(QStringLiteral("Monitor 1")), numbered()),
        fw::IOException);
    EXPECT_FALSE(QDir(home_.path() + "/Skyloom/effects").exists());
    // Without a preference location profileFile itself throws, before there is a file to write,
    // and with another exception type than the missing folder gives.
    Module1::preferenceLocation.reset();
    EXPECT_THROW(effects::profileFile(QStringLiteral("Monitor 1")), fw::NilObjectException);
}

TEST_F(ProfileFiles, FolderAndFileAreFoundWhateverTheirLetterCase) {
    QDir(home_.path() + "/Skyloom").rename("effects", "Effects");
    QFile f(home_.path() + "/Skyloom/Effects/monitor Multi.cfg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("first\nsecond\n");
    // QFile buffers its writes, so the file must be closed before it is read through another path.
    f.close();
    EXPECT_EQ(Module1::getEffectFileLine(QStringLiteral("Multi"), 2), QStringLiteral("second"));
}

// Lines count from 1. A line of 0 or below, a line past the end, an empty label and a monitor
// without a file all give an empty text instead of an exception. Monitor 4 has just two lines
// ended by CR LF, and "two" comes back without the CR.
TEST_F(ProfileFiles, LineAccess) {
    effects::writeProfile(effects::profileFile(QStringLiteral("Monitor 3")), numbered());
    writeFile("Monitor 4.cfg", "one\r\ntwo\r\n");
    struct Case {
        const char* monitor;
        int line;
        const char* expected;
    } cases[] = {
        {"3", 1, "v1"},  {"3", 98, "v98"}, {"3", 126, "v126"}, {"3", 127, ""},
        {"3", 0, ""},    {"3", -5, ""},    {"", 1, ""},        {"9", 1, ""},
        {"4", 2, "two"}, {"4", 3, ""},     {"4", 99, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Module1::getEffectFileLine(QString::fromLatin1(c.monitor), c.line),
                  QString::fromLatin1(c.expected))
            << c.monitor << " line " << c.line;
    }
}

// Reading must leave the disk as it was: a missing folder gives an empty line and is still missing
// afterwards.
TEST_F(ProfileFiles, LineAccessCreatesNothingWithoutTheEffectsFolder) {
    QDir(home_.path() + "/Skyloom/effects").removeRecursively();
    EXPECT_EQ(Module1::getEffectFileLine(QStringLiteral("1"), 98), QString());
    EXPECT_FALSE(QDir(home_.path() + "/Skyloom/effects").exists());
}

TEST_F(ProfileFiles, DefaultProfilesCopyVisibleFilesOnly) {
    QTemporaryDir defaults;
    QDir(defaults.path()).mkpath("sub");
    // The hidden file and the one in the subfolder must not arrive, nor the subfolder itself,
    // which is why the listing below includes folders and hidden entries.
    for (const char* name : {"Monitor 1.cfg", "monitor Multi.cfg", ".hidden.cfg", "sub/x.cfg"}) {
        QFile f(defaults.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    effects::copyDefaultProfiles(fw::FolderItem::fromPath(fw::Path::fromCarried(defaults.path())),
                                 effects::effectsFolder());
    EXPECT_EQ(QDir(home_.path() + "/Skyloom/effects")
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Monitor 1.cfg", "monitor Multi.cfg"}));
    effects::copyDefaultProfiles(nullptr, effects::effectsFolder()); // harmless
}

// Letter case is ignored but blanks are not trimmed, so "True " is false, and so are "1" and
// "Yes".
TEST(ModuleState, BoolIsTrueOnlyForTheWordTrue) {
    for (const char* yes : {"True", "true", "TRUE", "tRuE"}) {
        EXPECT_TRUE(Module1::Bool(QString::fromLatin1(yes))) << yes;
    }
    for (const char* no : {"False", "1", "", " True", "True ", "Yes"}) {
        EXPECT_FALSE(Module1::Bool(QString::fromLatin1(no))) << no;
    }
}

} // namespace
