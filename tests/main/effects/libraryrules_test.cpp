// The effects library's rules on plain values: library entries, listing replies, the names that
// may become files, and the submission's title and description.
#include "main/effects/rules/libraryrules.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

using namespace skyloom::fxlibrary;
using namespace Qt::StringLiterals;

// Only the final extension is cut off, in any letter case: "Retro.fx.old.fx" gives "Retro.fx.old"
// and "Plain.FX" gives "Plain". ".fx" has no name before the dot and "fx" has no dot, so neither
// is an entry.
TEST(LibraryRules, EntriesAreTheFxItemsThatAreNotHiddenInTheOrderGiven) {
    const QStringList folder = {u"Sunset.fx"_s,   u"Sunset.jpg"_s,         u"Sunset.txt"_s,
                                u"._Sunset.fx"_s, u"Notes.txt"_s,          u"Retro.fx.old.fx"_s,
                                u"Plain.FX"_s,    u"Mist.jpg"_s,           u".fx"_s,
                                u"fx"_s,          u"Dots. And blanks.fx"_s};
    EXPECT_EQ(libraryProfiles(folder),
              (QStringList{u"Sunset"_s, u"Retro.fx.old"_s, u"Plain"_s, u"Dots. And blanks"_s}));
    // A name that is no .fx file gives an empty text rather than an error.
    EXPECT_EQ(profileNameOf(u"Sunset.jpg"_s), QString());
}

TEST(LibraryRules, TargetsAreTheMonitorsThenTheMultiMonitorProfile) {
    EXPECT_EQ(monitorTargets(3),
              (QStringList{u"Monitor 1"_s, u"Monitor 2"_s, u"Monitor 3"_s, u"Monitor Multi"_s}));
    // The multi-monitor target is there even when no monitor is counted.
    EXPECT_EQ(monitorTargets(0), QStringList{u"Monitor Multi"_s});
}

TEST(LibraryRules, ListingRowsDropTheLineEndAndSkipBlankAndUnsafeNames) {
    struct Case {
        const char* name;
        QString reply;
        QStringList rows;
    };
    // Pieces are parted by four bars, and blank ones are skipped first. The last two characters
    // are then cut without checking that they are a line end: "Not Found" becomes "Not Fou", and
    // "ab" becomes an empty row that stays in the list.
    const Case cases[] = {
        {"two names", u"Sunset\r\n||||Soft Glow\r\n||||"_s, {u"Sunset"_s, u"Soft Glow"_s}},
        {"blank pieces", u"  ||||\r\n||||Mist\r\n|||| \t "_s, {u"Mist"_s}},
        {"two characters leave an empty row", u"ab||||Dawn\r\n"_s, {u""_s, u"Dawn"_s}},
        {"one character", u"x"_s, {}},
        {"only the last two characters go", u"Blue  \r\n"_s, {u"Blue  "_s}},
        {"names that would leave the folder",
         u"../evil\r\n||||a/b\r\n||||..\\evil\r\n||||..\r\n||||back\\slash\r\n||||ok\r\n"_s,
         {u"ok"_s}},
        {"hidden names and control characters",
         u".hidden\r\n||||tab\there\r\n||||x\r\n"_s,
         {u"x"_s}},
        {"a reply that is no listing", u"Not Found"_s, {u"Not Fou"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listingRows(c.reply), c.rows);
    }
}

// The two forms agree for "Soft Glow" but are not interchangeable. diskName replaces blanks and
// leaves & and ? alone, while requestName also encodes & ? # and %.
TEST(LibraryRules, OnlineNamesOnDiskKeepPercentTwentyAndRequestsAreEncoded) {
    EXPECT_EQ(diskName(u"Soft Glow"_s), u"Soft%20Glow"_s);
    EXPECT_EQ(diskName(u"A B C"_s), u"A%20B%20C"_s);
    EXPECT_EQ(diskName(u"Mist & Fog?"_s), u"Mist%20&%20Fog?"_s);
    EXPECT_EQ(requestName(u"Soft Glow"_s), u"Soft%20Glow"_s);
    EXPECT_EQ(requestName(u"Mist & Fog?#1"_s), u"Mist%20%26%20Fog%3F%231"_s);
    EXPECT_EQ(requestName(u"100%"_s), u"100%25"_s);
}

TEST(LibraryRules, OneFileNameRefusesSeparatorsControlsAndDots) {
    // QString(QChar(0)) is a text of one character, not an empty one, so it tests the control
    // check.
    for (const QString& bad : {u""_s, u"/"_s, u"a/b"_s, u"."_s, u".."_s, u"line\nbreak"_s,
                               QString(QChar(0)), u"del\x7f"_s}) {
        EXPECT_FALSE(isOneFileName(bad)) << bad.toStdString();
    }
    // A backslash passes here although listingRows drops names that contain one.
    for (const QString& good : {u"Monitor 7"_s, u"..."_s, u"Blue-Glow 1920x1200"_s, u"   "_s,
                                u".cfg"_s, u"back\\slash"_s}) {
        EXPECT_TRUE(isOneFileName(good)) << good.toStdString();
    }
}

TEST(LibraryRules, OnlyTheFirstBlankOfATitleBecomesADash) {
    EXPECT_EQ(titleWithFirstBlankReplaced(u"Blue Glow 1920x1200"_s), u"Blue-Glow 1920x1200"_s);
    // Feeding the result back in replaces the next blank, so the function must be applied just
    // once to a title.
    EXPECT_EQ(titleWithFirstBlankReplaced(u"Blue-Glow 1920x1200"_s), u"Blue-Glow-1920x1200"_s);
    EXPECT_EQ(titleWithFirstBlankReplaced(u"   "_s), u"-  "_s);
    EXPECT_EQ(titleWithFirstBlankReplaced(u"Plain"_s), u"Plain"_s);
    // The description's own line break is kept.
    EXPECT_EQ(submissionDescription(u"Blue-Glow 1920x1200"_s, u"pixelfan"_s,
                                    u"Soft blue border\nsecond line"_s),
              u"Blue-Glow 1920x1200 (pixelfan)\nSoft blue border\nsecond line"_s);
}
