// The header-only rules that both programs share through the filter module.

#include "shared/formats/changelogentries.h"
#include "shared/formats/descriptionfile.h"
#include "shared/formats/mosaicrule.h"

#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

// The cut counts characters and ignores where the dot is. Beach.jpeg loses "jpeg" and keeps its
// dot, so two dots meet, while /p/Beach loses "each" and keeps /p/B.
TEST(DescriptionFile, LastFourCharactersGiveWayToTxt) {
    const struct {
        const char* picture;
        const char* description;
    } cases[] = {
        {"/p/Beach.jpg", "/p/Beach.txt"},
        {"/p/Beach.jpeg", "/p/Beach..txt"}, // four characters, not the extension
        {"/p/Beach", "/p/B.txt"},
        {"a.b", ".txt"}, // shorter than four characters: nothing is kept
        {"", ".txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formats::descriptionFilePath(QString::fromUtf8(c.picture)),
                  QString::fromUtf8(c.description))
            << c.picture;
    }
}

// With the web flag set, a grid of more than 30 tiles is replaced, not scaled: 7 x 5 = 35 becomes
// 6 x 5 on a screen wider than high and 5 x 6 otherwise, a square screen included. Without the
// flag 7 x 5 stays.
TEST(MosaicRule, WebPicturesCapTheGridAtThirtyTiles) {
    using formats::Grid;
    using formats::mosaicGrid;
    EXPECT_EQ(mosaicGrid(5, 4, true, 1920, 1080), (Grid{5, 4}));
    EXPECT_EQ(mosaicGrid(6, 5, true, 1920, 1080), (Grid{6, 5})); // exactly 30 is kept
    EXPECT_EQ(mosaicGrid(5, 6, true, 1920, 1080), (Grid{5, 6}));
    EXPECT_EQ(mosaicGrid(7, 5, true, 1920, 1080), (Grid{6, 5}));
    EXPECT_EQ(mosaicGrid(7, 5, true, 1080, 1920), (Grid{5, 6}));
    EXPECT_EQ(mosaicGrid(7, 5, true, 1024, 1024), (Grid{5, 6}));
    EXPECT_EQ(mosaicGrid(7, 5, false, 1920, 1080), (Grid{7, 5}));

    // An empty line does not count as a web tile, and the scheme is recognised whatever its case,
    // as "Http" shows.
    const QStringList local{QStringLiteral("/a.jpg"), QString()};
    EXPECT_FALSE(formats::holdsWebTile(local));
    EXPECT_TRUE(formats::holdsWebTile(local + QStringList{QStringLiteral("Http://x/a.jpg")}));
    // The reader derives the writer's grid from the file: a list capped because of a web
    // picture elsewhere in the change holds 30 local lines.
    const auto readerGrid = [](const QStringList& lines) {
        return mosaicGrid(7, 5, formats::listWasCapped(lines), 1920, 1080);
    };
    // Thirty local lines are read as a capped list though none of them is a web address, while 35
    // local lines keep the full 7 x 5. Writer and reader must agree on this, or the tiles would
    // land in the wrong cells.
    EXPECT_EQ(readerGrid(QStringList(30, QStringLiteral("/a.jpg"))), (Grid{6, 5}));
    EXPECT_EQ(readerGrid(QStringList(35, QStringLiteral("/a.jpg"))), (Grid{7, 5}));
    EXPECT_EQ(readerGrid(QStringList(29, QStringLiteral("/a.jpg")) +
                         QStringList{QStringLiteral("http://x/a.jpg")}),
              (Grid{6, 5}));
    EXPECT_EQ(formats::mosaicFileName(2), QStringLiteral("Mozaic 2.cfg"));
}

// An entry is four lines: picture, file name, monitor and time. The reader has to find the start
// of the next entry by itself after a damaged one, since counting in fours would go wrong from
// there on.
TEST(ChangeLogEntries, ADamagedEntryNeverShiftsTheOthers) {
    const QStringList a = {"/p/a.jpg", "a.jpg", "M", "2026-12-19 05:00:00"};
    const QStringList b = {"/p/b.jpg", "b.jpg", "2", "2026-12-19 05:01:00"};
    const QStringList c = {"http://h/c.jpg", "c.jpg", "10", "2026-12-19 05:02:00"};
    // Reduces the entries to their file names, enough to tell which ones survived and in what
    // order.
    const auto names = [](const std::vector<formats::ChangeLogEntry>& entries) {
        QStringList out;
        for (const auto& e : entries) {
            out << e.fileName;
        }
        return out;
    };
    struct Case {
        const char* what;
        QStringList lines;
        QStringList expected;
    };
    // In "a piece in the middle", steps of four would join the two lines left of b with the first
    // two of c and lose c. In "last line cut" all four lines are present, but the time has 15 of
    // its 19 characters, so the entry is dropped. Monitors "M", "2" and "10" are accepted and "11"
    // is not.
    const std::vector<Case> cases{
        {"whole", a + b + c, {"a.jpg", "b.jpg", "c.jpg"}},
        {"last entry 1 line", a + b + c.mid(0, 1), {"a.jpg", "b.jpg"}},
        {"last entry 2 lines", a + b + c.mid(0, 2), {"a.jpg", "b.jpg"}},
        {"last entry 3 lines", a + b + c.mid(0, 3), {"a.jpg", "b.jpg"}},
        {"last line cut", a + b + c.mid(0, 3) + QStringList{"2026-12-19 05:0"}, {"a.jpg", "b.jpg"}},
        {"a piece in the middle", a + b.mid(0, 2) + c, {"a.jpg", "c.jpg"}},
        {"a blank line", a + QStringList{""} + b, {"a.jpg", "b.jpg"}},
        {"empty", {}, {}},
        {"wrong monitor",
         QStringList{"/p/a.jpg", "a.jpg", "11", "2026-12-19 05:00:00"} + b,
         {"b.jpg"}},
    };
    for (const Case& t : cases) {
        EXPECT_EQ(names(formats::readChangeLogEntries(t.lines)), t.expected) << t.what;
    }
    const auto entries = formats::readChangeLogEntries(a);
    // Fatal on purpose: the checks below index entries[0], which must exist.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].picture, "/p/a.jpg");
    EXPECT_EQ(entries[0].monitor, "M");
    EXPECT_EQ(entries[0].dateTime, "2026-12-19 05:00:00");
}

} // namespace
