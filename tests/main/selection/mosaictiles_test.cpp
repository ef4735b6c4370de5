/*
 * Draws the tiles of a monitor's mosaic from category lists in a temporary data folder and checks
 * the file that results. The fixture builds a MosaicContext whose callbacks and shared values lead
 * back to its own members, so a test sets the grid and the categories, calls getRandomTile, then
 * reads the file, the notices and the debug lines. A draw that succeeds writes one picture per
 * line to the monitor's file under process, while a refused draw gives a notice and leaves that
 * file as it was. The tests cover the limits on the tile count, which categories feed the pool,
 * and the case where a monitor waits for its turn.
 */
#include "main/selection/mosaictiles.h"

#include "selectionfixture.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace skyloom::selection;
using selectiontest::DataFolder;

class MosaicTiles : public ::testing::Test {
protected:
    DataFolder data;
    // The fixed seed stays installed for the whole test, so a failing draw can be repeated.
    ScopedRandomSource seeded{std::make_shared<SeededRandom>(99)};
    std::map<int, QString> profile;
    int remoteWallpaper = 0;
    // The placeholder entry shows whether a call replaced the category list or left it alone.
    QStringList categoryList{QStringLiteral("earlier")};
    QStringList debug;
    QStringList notices;

    // The callbacks read the fixture when they are called, so grid() may change the profile after
    // the context was made and the same context sees the new size. A profile line that was not set
    // gives an empty string; count() is asked first because operator[] alone would insert an
    // entry. Changes to remoteWallpaper and categoryList show up in the fixture's members after
    // the call.
    MosaicContext context(int monitor, int width = 1920, int height = 1080) {
        return {
            .dataFolder = data.root(),
            .monitor = monitor,
            .profileLine =
                [this](int line) { return profile.count(line) ? profile[line] : QString(); },
            .monitorWidth = width,
            .monitorHeight = height,
            .remoteWallpaper = remoteWallpaper,
            .categoryList = categoryList,
            .debugLine = [this](const QString& t) { debug.append(t); },
            .notice = [this](const QString& t) { notices.append(t); },
        };
    }
    void grid(int across, int down) {
        profile[kTilesAcrossLine] = QString::number(across);
        profile[kTilesDownLine] = QString::number(down);
    }
    // Numbers start at 1: a prefix of "/p/" and a count of 3 give /p/1.jpg, /p/2.jpg and /p/3.jpg.
    static QStringList names(const QString& prefix, int count) {
        QStringList list;
        for (int i = 1; i <= count; ++i) {
            list.append(prefix + QString::number(i) + QStringLiteral(".jpg"));
        }
        return list;
    }
};

TEST_F(MosaicTiles, FourPicturesFillATwoByTwoGrid) {
    const QStringList pictures = names(QStringLiteral("/p/"), 4);
    data.categories({{QStringLiteral("Sea"), pictures}});
    grid(2, 2);
    MosaicContext c = context(1);
    getRandomTile(c);

    const QStringList lines = data.read(QStringLiteral("process/Mozaic 1.cfg"));
    ASSERT_EQ(lines.size(), 4);
    // Four lines that make a set of four mean that no picture was used twice.
    EXPECT_EQ(QSet<QString>(lines.begin(), lines.end()).size(), 4);
    for (const QString& line : lines) {
        EXPECT_TRUE(pictures.contains(line)) << line.toStdString();
    }
    // The debug lines have a fixed order: images located, settings saved, then the lines being
    // written. value() gives an empty string for a missing index, so a short list fails the check
    // without going out of range.
    EXPECT_EQ(debug.value(0),
              QStringLiteral("Located moziac images, saving settings ready for processing"));
    EXPECT_EQ(debug.value(1), QStringLiteral("Mozaic settings saved: ") +
                                  data.path(QStringLiteral("process/Mozaic 1.cfg")));
    EXPECT_EQ(debug.value(2), QStringLiteral("Writing: ") + lines[0]);
    EXPECT_EQ(categoryList.size(), 1);
    EXPECT_TRUE(notices.isEmpty());
}

// The grid needs 4 tiles and the pool has 3. The refusal is tried with no file, where none may
// appear, and then with an old file, which must survive with its content. No debug line is written
// in either case, so the check comes before the first of them.
TEST_F(MosaicTiles, TooFewPicturesKeepThePreviousFile) {
    data.categories({{QStringLiteral("Sea"), names(QStringLiteral("/p/"), 3)}});
    grid(2, 2);
    MosaicContext c = context(2);
    getRandomTile(c);
    EXPECT_EQ(notices, QStringList{QStringLiteral("Insufficient wallpapers available for mozaic")});
    EXPECT_FALSE(data.exists(QStringLiteral("process/Mozaic 2.cfg")));

    data.write(QStringLiteral("process/Mozaic 2.cfg"), {QStringLiteral("/old.jpg")});
    getRandomTile(c);
    EXPECT_EQ(data.read(QStringLiteral("process/Mozaic 2.cfg")), QStringList{"/old.jpg"});
    EXPECT_TRUE(debug.isEmpty());
}

// 21 x 20 is 420 tiles. The 450 pictures would be enough, so it is the limit that refuses, with
// the same notice as a shortage. 20 x 20 is exactly 400 and is still drawn.
TEST_F(MosaicTiles, GridsAboveFourHundredTilesAreRefused) {
    data.categories({{QStringLiteral("Many"), names(QStringLiteral("/p/"), 450)}});
    grid(21, 20);
    MosaicContext c = context(1);
    getRandomTile(c);
    EXPECT_EQ(notices, QStringList{QStringLiteral("Insufficient wallpapers available for mozaic")});
    EXPECT_FALSE(data.exists(QStringLiteral("process/Mozaic 1.cfg")));

    grid(20, 20);
    notices.clear();
    getRandomTile(c);
    EXPECT_EQ(data.read(QStringLiteral("process/Mozaic 1.cfg")).size(), 400);
}

TEST_F(MosaicTiles, WebPicturesCapTheTileCount) {
    struct Case {
        int across, down, width, height;
        bool earlierWebChoice;
        int lines;
    };
    // 5 x 4 is 20 tiles, below the cap, and stays 20. 7 x 5 would be 35 and is cut to 30, whether
    // the monitor is landscape, portrait or square.
    const Case cases[] = {
        {5, 4, 1920, 1080, false, 20},
        {7, 5, 1920, 1080, false, 30},
        {7, 5, 1080, 1920, false, 30},
        {7, 5, 1024, 1024, false, 30},
    };
    // With the web picture the pool has 41 entries, more than the 35 tiles of the largest grid, so
    // a shortage cannot be what lowers the count.
    QStringList pool = names(QStringLiteral("/p/"), 40);
    pool.append(QStringLiteral("http://example.invalid/w.jpg{|}A title"));
    data.categories({{QStringLiteral("Mixed"), pool}});
    for (const Case& k : cases) {
        // Reset for each case, so that the 1 found afterwards was set by this very call.
        remoteWallpaper = 0;
        grid(k.across, k.down);
        MosaicContext c = context(1, k.width, k.height);
        getRandomTile(c);
        EXPECT_EQ(data.read(QStringLiteral("process/Mozaic 1.cfg")).size(), k.lines)
            << k.across << "x" << k.down;
        EXPECT_EQ(remoteWallpaper, 1);
    }
    // A local pool, but a web picture chosen earlier in the change: the cap applies all the same.
    data.categories({{QStringLiteral("Local"), names(QStringLiteral("/p/"), 40)}});
    remoteWallpaper = 1;
    grid(7, 5);
    MosaicContext c = context(1);
    getRandomTile(c);
    EXPECT_EQ(data.read(QStringLiteral("process/Mozaic 1.cfg")).size(), 30);
}

// The text after the {|} mark stays in the tile file, so the line is written just as it stands in
// the category list.
TEST_F(MosaicTiles, WebLineKeepsItsTitle) {
    const QString web = QStringLiteral("http://example.invalid/w.jpg{|}A title");
    data.categories({{QStringLiteral("Web"), {web}}});
    grid(1, 1);
    MosaicContext c = context(1);
    getRandomTile(c);
    EXPECT_EQ(data.read(QStringLiteral("process/Mozaic 1.cfg")), QStringList{web});
}

// Fields in the category list are separated by {}. "Off" has 0 in its second field and is left
// out. "Odd" has 1 in its third field, so its monitor list 1,3 applies; "All" has 0 there, so its
// list is ignored and it serves monitors 1 and 3 too. "Sea, Sky" shows that a comma in a name does
// not split it, and "NoList", which has no picture list, adds nothing.
TEST_F(MosaicTiles, PoolCategories) {
    data.write(QStringLiteral("categories/categories.lst"),
               {QStringLiteral("Off{}0{}0{}{}"), QStringLiteral("Odd{}1{}1{}1,3,{}"),
                QStringLiteral("All{}1{}0{}2,{}"), QStringLiteral("Sea, Sky{}1{}0{}{}"),
                QStringLiteral("NoList{}1{}0{}{}")});
    data.write(QStringLiteral("categories/cat_Off.lst"), {QStringLiteral("/off.jpg")});
    // Only the part before the first {} is the picture; the expected tiles hold plain /odd.jpg.
    data.write(QStringLiteral("categories/cat_Odd.lst"), {QStringLiteral("/odd.jpg{}x{}")});
    data.write(QStringLiteral("categories/cat_All.lst"), {QStringLiteral("/all.jpg")});
    data.write(QStringLiteral("categories/cat_Sea, Sky.lst"), {QStringLiteral("/seasky.jpg")});
    grid(1, 3);
    // Tiles come out in random order, so the lines are sorted to make them comparable.
    const auto tiles = [&](int monitor) {
        MosaicContext c = context(monitor);
        getRandomTile(c);
        QStringList lines = data.read(QStringLiteral("process/Mozaic ") + QString::number(monitor) +
                                      QStringLiteral(".cfg"));
        lines.sort();
        return lines;
    };
    EXPECT_EQ(tiles(1), (QStringList{"/all.jpg", "/odd.jpg", "/seasky.jpg"}));
    EXPECT_EQ(tiles(3), (QStringList{"/all.jpg", "/odd.jpg", "/seasky.jpg"}));
    EXPECT_TRUE(notices.isEmpty());
    tiles(2); // two pictures for three tiles
    EXPECT_EQ(notices.size(), 1);
    // All five categories are listed, including the one switched off and the one without pictures.
    EXPECT_EQ(categoryList.size(), 5);

    // The alternative category alone; empty, it gives an empty pool.
    notices.clear();
    // The alternative category is used although it is switched off in the category list. With one
    // tile, a single picture is enough, so the later notice can only come from an empty pool.
    grid(1, 1);
    profile[kAlternateCategoryOnLine] = QStringLiteral("true");
    profile[kAlternateCategoryLine] = QStringLiteral("Off");
    EXPECT_EQ(tiles(2), QStringList{"/off.jpg"});
    profile[kAlternateCategoryLine] = QString();
    tiles(2);
    EXPECT_EQ(notices.size(), 1);
}

// It is monitor 1's turn and the context is for monitor 2. Once monitor 2 has a tile file, the
// call ends before it reads the categories or writes a debug line, so the placeholder put back in
// categoryList is still there.
TEST_F(MosaicTiles, MonitorWhoseTurnItIsNotKeepsItsTiles) {
    data.categories({{QStringLiteral("Sea"), names(QStringLiteral("/p/"), 4)}});
    grid(1, 1);
    MosaicContext c = context(2);
    c.cycleSeparately = true;
    c.cycleTurn = 1;
    getRandomTile(c); // no file yet: drawn all the same
    ASSERT_TRUE(data.exists(QStringLiteral("process/Mozaic 2.cfg")));
    data.write(QStringLiteral("process/Mozaic 2.cfg"), {QStringLiteral("/kept.jpg")});
    debug.clear();
    categoryList = QStringList{QStringLiteral("earlier")};
    getRandomTile(c);
    EXPECT_EQ(data.read(QStringLiteral("process/Mozaic 2.cfg")), QStringList{"/kept.jpg"});
    EXPECT_TRUE(debug.isEmpty());
    EXPECT_EQ(categoryList, QStringList{"earlier"});
}

// No category list is written here. The pool is then empty, which gives the notice, and the list
// from before is not cleared.
TEST_F(MosaicTiles, MissingCategoryListKeepsTheCategoryList) {
    grid(1, 1);
    MosaicContext c = context(1);
    getRandomTile(c);
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(categoryList, QStringList{"earlier"});
}

} // namespace
