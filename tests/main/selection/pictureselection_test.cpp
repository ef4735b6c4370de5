/*
 * Chooses a picture for each monitor, in list order or at random, and checks the choice together
 * with the history that keeps pictures from coming back too soon. A ChoiceState holds papers,
 * histories, aspects and recorded messages; its context links them to a data folder, and
 * selectPapers reads the history files and categories there and puts its results back into the
 * state. Between two changes a test must write the history text to the monitor's file, because the
 * next call takes the shown pictures from that file. Draws are counted by pool size, which lets
 * the tests pin down how many attempts are made before a choice starts over or gives up.
 */
#include "main/selection/pictureselection.h"
#include "main/selection/rules/selectionrules.h"

#include "selectionfixture.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

using namespace skyloom::selection;
using selectiontest::ChoiceState;
using selectiontest::CountingRandom;
using selectiontest::DataFolder;

// What the change cycle does after a choice: writes each monitor's history file from its
// history text, one entry per line, without empty entries.
void writeHistory(const DataFolder& data, const ChoiceState& s, int monitor) {
    QStringList lines = s.history[static_cast<size_t>(monitor)].split(kHistorySeparator);
    // Every entry ends with the separator, so splitting "a|||||b|||||" gives a, b and an empty
    // string, which would otherwise become a blank line in the file.
    lines.removeAll(QString());
    data.write(QStringLiteral("usedList") + QString::number(monitor) + QStringLiteral(".lst"),
               lines);
}

class PictureSelection : public ::testing::Test {
protected:
    DataFolder data;
    ChoiceState state;
    // calls(n) tells how many draws were made from n candidates, so the pool size behind each draw
    // can be checked. It must be declared before seeded, since members are initialised in the
    // order of their declaration.
    std::shared_ptr<CountingRandom> random = std::make_shared<CountingRandom>(12345);
    ScopedRandomSource seeded{random};
};

// The names zz, aa and mm are out of alphabetical order, so the result a, b, c proves that list
// order counts, across the border between the two categories. The fourth change finds all three in
// the history and begins again with a.
TEST_F(PictureSelection, SequentialGoesThroughTheListAndStartsOver) {
    const QString a = data.picture(QStringLiteral("zz.png"), 40, 30);
    const QString b = data.picture(QStringLiteral("aa.png"), 40, 30);
    const QString c = data.picture(QStringLiteral("mm.png"), 40, 30);
    data.categories({{QStringLiteral("First"), {a, b}}, {QStringLiteral("Second"), {c}}});

    QStringList chosen;
    for (int change = 1; change <= 4; ++change) {
        if (change == 4) {
            EXPECT_EQ(data.read(QStringLiteral("usedList1.lst")), (QStringList{a, b, c}));
        }
        SelectionContext context = state.context(data, 1);
        selectPapers(Order::Sequential, context);
        chosen.append(state.papers[1]);
        if (change == 4) {
            // Every picture was shown: the history started over and its file was deleted.
            EXPECT_FALSE(data.exists(QStringLiteral("usedList1.lst")));
            EXPECT_EQ(state.history[1], a + kHistorySeparator);
        }
        // Writes the new history for the next change: after change 1 the file holds a, so change 2
        // takes b.
        writeHistory(data, state, 1);
    }
    EXPECT_EQ(chosen, (QStringList{a, b, c, a}));
    EXPECT_EQ(state.categories[1], QStringLiteral("First"));
    // The candidates left would number 3, 2 and 1 in turn. No draw from any of these sizes means
    // that list order does not use the random source.
    EXPECT_EQ(random->calls(3) + random->calls(2) + random->calls(1), 0);
    EXPECT_TRUE(state.debug.isEmpty());
}

// Three changes must give three different pictures, in any order. The fourth finds nothing left,
// so the history is emptied, its file is deleted and any of the three may come up again.
TEST_F(PictureSelection, RandomStartsOverWhenEveryPictureWasShown) {
    const QStringList pictures{data.picture(QStringLiteral("a.png"), 40, 30),
                               data.picture(QStringLiteral("b.png"), 40, 30),
                               data.picture(QStringLiteral("c.png"), 40, 30)};
    data.categories({{QStringLiteral("Sea"), pictures}});

    // Each change leaves out what the history holds.
    QStringList shown;
    for (int change = 1; change <= 3; ++change) {
        SelectionContext context = state.context(data, 1);
        selectPapers(Order::Random, context);
        ASSERT_FALSE(shown.contains(state.papers[1])) << change;
        shown.append(state.papers[1]);
        // In random order the choice does not add its picture to the history, unlike in list
        // order, so the test has to do it before writing the file.
        state.history[1] = appendToHistory(state.history[1], state.papers[1]);
        writeHistory(data, state, 1);
    }
    EXPECT_EQ(data.read(QStringLiteral("usedList1.lst")), shown);

    SelectionContext context = state.context(data, 1);
    selectPapers(Order::Random, context);
    EXPECT_TRUE(pictures.contains(state.papers[1]));
    EXPECT_TRUE(state.history[1].isEmpty());
    EXPECT_FALSE(data.exists(QStringLiteral("usedList1.lst")));
    // The same seed gives the same choices.
    ScopedRandomSource again(std::make_shared<SeededRandom>(12345));
    // A fresh folder and state leave only the seed and the picture list in common with the first
    // change above. The first draw from the same three candidates therefore gives shown[0].
    DataFolder other;
    other.categories({{QStringLiteral("Sea"), pictures}});
    ChoiceState second;
    SelectionContext otherContext = second.context(other, 1);
    selectPapers(Order::Random, otherContext);
    EXPECT_EQ(second.papers[1], shown[0]);
}

TEST_F(PictureSelection, HistoryEntriesAreComparedWhole) {
    // The history holds a longer path that ends with sea's path: a search of the joined history
    // text would take sea for shown. An entry in other letter case does mark its picture.
    const QString sea = data.picture(QStringLiteral("sea.png"), 40, 30);
    const QString other = data.picture(QStringLiteral("other.png"), 40, 30);
    data.categories({{QStringLiteral("Sea"), {other, sea}}});
    // other comes first in the list and would be chosen if letter case mattered. Its upper case
    // entry marks it as shown, and sea, which merely resembles the end of the longer path, is
    // still free.
    data.write(QStringLiteral("usedList1.lst"), {QStringLiteral("/mirror") + sea, other.toUpper()});
    SelectionContext context = state.context(data, 1);
    selectPapers(Order::Sequential, context);
    EXPECT_EQ(state.papers[1], sea);
}

// The monitor is portrait and all three pictures are landscape, so no draw can succeed. Each phase
// uses its full 200 attempts, 400 in all, and the earlier picture stays.
TEST_F(PictureSelection, OrientationFallbackAfterTwoHundredAndTwoHundredMoreDraws) {
    const QString wide1 = data.picture(QStringLiteral("w1.png"), 60, 30);
    const QString wide2 = data.picture(QStringLiteral("w2.png"), 60, 30);
    const QString wide3 = data.picture(QStringLiteral("w3.png"), 60, 30);
    data.categories({{QStringLiteral("Wide"), {wide1, wide2, wide3}}});
    // One shown picture out of three makes the two phases distinguishable: first 2 candidates,
    // then 3.
    data.write(QStringLiteral("usedList1.lst"), {wide3});
    state.aspects[1] = QStringLiteral("P");
    state.papers[1] = QStringLiteral("/previous.jpg");

    SelectionContext context = state.context(data, 1);
    context.orientationRule = true;
    selectPapers(Order::Random, context);

    // 200 draws from the pool without the shown picture, then the history is emptied in memory
    // and 200 draws from all three.
    EXPECT_EQ(random->calls(2), 200);
    EXPECT_EQ(random->calls(3), 200);
    const QString text = QStringLiteral("Couldn't locate suitable wallpaper for monitor 1 "
                                        "because of orientation restrictions");
    // In random order the text goes to the message list and to the debug lines alike.
    EXPECT_EQ(state.messages, QStringList{text});
    EXPECT_EQ(state.debug, QStringList{text});
    EXPECT_EQ(state.papers[1], QStringLiteral("/previous.jpg"));
    // Only the text in memory is emptied here. The file is deleted when every picture was shown,
    // which is not the case with one of three.
    EXPECT_TRUE(state.history[1].isEmpty());
    EXPECT_EQ(data.read(QStringLiteral("usedList1.lst")), QStringList{wide3}); // file stays
}

// The only portrait picture is in both histories, so each monitor starts with the two landscape
// ones and fails 200 times. Monitor 1 uses up the one fallback of the call, which leaves none for
// monitor 2.
TEST_F(PictureSelection, OneHistoryFallbackPerCall) {
    const QString wide1 = data.picture(QStringLiteral("w1.png"), 60, 30);
    const QString wide2 = data.picture(QStringLiteral("w2.png"), 60, 30);
    const QString tall = data.picture(QStringLiteral("t.png"), 30, 60);
    data.categories({{QStringLiteral("Mixed"), {wide1, wide2, tall}}});
    data.write(QStringLiteral("usedList1.lst"), {tall});
    data.write(QStringLiteral("usedList2.lst"), {tall});
    state.aspects[1] = QStringLiteral("P");
    state.aspects[2] = QStringLiteral("P");

    SelectionContext context = state.context(data, 2);
    context.orientationRule = true;
    selectPapers(Order::Random, context);

    // Monitor 1 falls back and finds the portrait picture; monitor 2 gives up after its first
    // 200 draws.
    EXPECT_EQ(state.papers[1], tall);
    // 200 draws for monitor 1 and 200 for monitor 2, both without the shown picture.
    EXPECT_EQ(random->calls(2), 400);
    // How many draws from three it takes to hit the portrait picture depends on the seed, so only
    // a lower limit is checked.
    EXPECT_GE(random->calls(3), 1);
    EXPECT_EQ(state.messages, QStringList{QStringLiteral(
                                  "Couldn't locate suitable wallpaper for monitor 2 because of "
                                  "orientation restrictions")});
}

TEST_F(PictureSelection, SequentialOrientationMovesOnThenFallsBack) {
    const QString wide1 = data.picture(QStringLiteral("w1.png"), 60, 30);
    const QString tall = data.picture(QStringLiteral("t.png"), 30, 60);
    const QString wide2 = data.picture(QStringLiteral("w2.png"), 60, 30);
    data.categories({{QStringLiteral("Mixed"), {wide1, tall, wide2}}});
    state.aspects[1] = QStringLiteral("P");
    SelectionContext context = state.context(data, 1);
    context.orientationRule = true;

    // wide1 is looked at and rejected, then tall fits. Both enter the history, so wide1 is not
    // tried again at the next change.
    selectPapers(Order::Sequential, context);
    EXPECT_EQ(state.papers[1], tall);
    EXPECT_EQ(state.history[1], wide1 + kHistorySeparator + tall + kHistorySeparator);

    // Next change: only wide2 is left; rejected, the search starts over at the first picture
    // of the list and finds the portrait one again.
    writeHistory(data, state, 1);
    selectPapers(Order::Sequential, context);
    EXPECT_EQ(state.papers[1], tall);
    // The history was started over, so wide2, rejected before that, is no longer in it.
    EXPECT_EQ(state.history[1], wide1 + kHistorySeparator + tall + kHistorySeparator);
    EXPECT_TRUE(state.messages.isEmpty());

    // Only landscape pictures: two searches, then the message in the message list only.
    data.categories({{QStringLiteral("Mixed"), {wide1, wide2}}});
    // Without this removal the history of the earlier changes would shorten the list. The first
    // search is meant to see both landscape pictures.
    QFile::remove(data.path(QStringLiteral("usedList1.lst")));
    state.papers[1] = QStringLiteral("/previous.jpg");
    selectPapers(Order::Sequential, context);
    EXPECT_EQ(state.papers[1], QStringLiteral("/previous.jpg"));
    EXPECT_EQ(state.messages, QStringList{QStringLiteral(
                                  "Couldn't locate suitable wallpaper for monitor 1 because of "
                                  "orientation restrictions")});
    EXPECT_TRUE(state.debug.isEmpty());
}

// Three entries, three outcomes: the download fails, the file is missing, the last picture is
// there. List order moves on past a failure, so the web picture is requested only once.
TEST_F(PictureSelection, SequentialSkipsMissingFilesAndDownloadsEachCandidateOnce) {
    const QString gone = data.absent(QStringLiteral("gone.png"));
    const QString here = data.picture(QStringLiteral("here.png"), 40, 30);
    const QString web = QStringLiteral("http://example.invalid/a.jpg{|}Title");
    data.categories({{QStringLiteral("Mixed"), {web, gone, here}}});
    state.downloadResult = QString(); // the download fails

    SelectionContext context = state.context(data, 1);
    selectPapers(Order::Sequential, context);
    EXPECT_EQ(state.papers[1], here);
    // The request uses the address before the {|} mark, while the history below keeps the entry
    // whole, title included, as it stands in the category list.
    EXPECT_EQ(state.downloads, QStringList{QStringLiteral("http://example.invalid/a.jpg")});
    EXPECT_EQ(state.history[1],
              web + kHistorySeparator + gone + kHistorySeparator + here + kHistorySeparator);
    EXPECT_TRUE(state.debug.contains(
        QStringLiteral("A wallpaper image is either missing or corrupted: ") + gone));
}

// Both files are absent, so every draw fails. Each of the 200 attempts writes two debug lines and
// giving up writes one more: 2 x 200 + 1 = 401.
TEST_F(PictureSelection, RandomGivesUpWhenItsAttemptsAreUsedOnMissingFiles) {
    data.categories(
        {{QStringLiteral("Gone"),
          {data.absent(QStringLiteral("1.png")), data.absent(QStringLiteral("2.png"))}}});
    state.papers[1] = QStringLiteral("/one.jpg");
    state.papers[2] = QStringLiteral("/two.jpg");
    SelectionContext context = state.context(data, 2);
    selectPapers(Order::Random, context);

    // The 200 draws are all for monitor 1. Its failure ends the call, so monitor 2 is never tried
    // and keeps its picture.
    EXPECT_EQ(random->calls(2), 200);
    EXPECT_EQ(state.debug.size(), 401);
    EXPECT_EQ(state.debug.value(1), QStringLiteral("Try updating your categories"));
    EXPECT_EQ(state.debug.last(), QStringLiteral("Couldn't locate suitable wallpaper for monitor "
                                                 "1 because of missing files"));
    EXPECT_EQ(state.papers[1], QStringLiteral("/one.jpg"));
    EXPECT_EQ(state.papers[2], QStringLiteral("/two.jpg"));
    // Missing files are reported in the debug lines only; the message list is for the orientation
    // and duplicate rules.
    EXPECT_TRUE(state.messages.isEmpty());
}

// The orientation rule needs the picture's size, which cannot be read from the junk file. That
// counts as a missing picture, and the search goes on to the next one.
TEST_F(PictureSelection, UnreadablePictureIsARejectionNotAnError) {
    const QString junk = data.junk(QStringLiteral("junk.jpg"));
    const QString good = data.picture(QStringLiteral("good.png"), 30, 60);
    data.categories({{QStringLiteral("Sea"), {junk, good}}});
    state.aspects[1] = QStringLiteral("P");
    SelectionContext context = state.context(data, 1);
    context.orientationRule = true;
    EXPECT_NO_THROW(selectPapers(Order::Sequential, context));
    EXPECT_EQ(state.papers[1], good);
    EXPECT_EQ(state.debug.value(0),
              QStringLiteral("A wallpaper image is either missing or corrupted: ") + junk);
}

// The single picture is already on monitor 2, so each draw for monitor 1 ends in a failed
// comparison. Counting these as attempts is what makes the call end, after 200 draws from a pool
// of one.
TEST_F(PictureSelection, DuplicateRuleUsesAnAttemptPerComparison) {
    const QString only = data.picture(QStringLiteral("only.png"), 40, 30);
    data.categories({{QStringLiteral("Sea"), {only}}});
    // Monitor 2 showed the same picture at the previous change.
    state.papers[2] = only;
    SelectionContext context = state.context(data, 2);
    context.duplicateRule = true;
    selectPapers(Order::Random, context);

    EXPECT_EQ(random->calls(1), 200);
    const QString text = QStringLiteral("Couldn't locate suitable wallpaper for monitor 1 because "
                                        "of duplicate restrictions");
    EXPECT_EQ(state.debug, QStringList{text});
    EXPECT_EQ(state.messages, QStringList{text});
    EXPECT_TRUE(state.papers[1].isEmpty());
}

// "Odd" serves monitors 1 and 3 and "Off" is switched off, so monitor 2 has nothing to choose
// from. The call stops there: monitor 3 keeps its picture even though "Odd" has one for it, while
// monitor 1 keeps its new choice.
TEST_F(PictureSelection, MonitorWithoutCategoryEndsTheCall) {
    const QString a = data.picture(QStringLiteral("a.png"), 40, 30);
    data.write(QStringLiteral("categories/categories.lst"),
               {QStringLiteral("Odd{}1{}1{}1,3,{}"), QStringLiteral("Off{}0{}0{}{}")});
    // The {} fields after the path are cut off, since the chosen paper is compared with the bare
    // path.
    data.write(QStringLiteral("categories/cat_Odd.lst"), {a + QStringLiteral("{}{}")});
    data.write(QStringLiteral("categories/cat_Off.lst"),
               {data.picture(QStringLiteral("b.png"), 40, 30)});
    state.papers[2] = QStringLiteral("/two.jpg");
    state.papers[3] = QStringLiteral("/three.jpg");

    SelectionContext context = state.context(data, 3);
    selectPapers(Order::Random, context);
    EXPECT_EQ(state.papers[1], a);
    EXPECT_EQ(state.papers[2], QStringLiteral("/two.jpg"));
    EXPECT_EQ(state.papers[3], QStringLiteral("/three.jpg"));
    EXPECT_EQ(state.debug, QStringList{QStringLiteral("No wallpapers available for monitor 2")});
    EXPECT_TRUE(state.messages.isEmpty());
    EXPECT_EQ(state.categoryList.size(), 2);

    // In list order the same text is a notice.
    state.debug.clear();
    selectPapers(Order::Sequential, context);
    EXPECT_EQ(state.notices, QStringList{QStringLiteral("No wallpapers available for monitor 2")});
    EXPECT_TRUE(state.debug.isEmpty());
}

// The address begins with HTTP in capitals and is still recognised as a web picture. The download
// is made once per monitor, giving two requests for the same picture.
TEST_F(PictureSelection, WebPictureIsCopiedPerMonitor) {
    const QString downloaded = data.picture(QStringLiteral("download.png"), 40, 30);
    data.categories({{QStringLiteral("Web"), {QStringLiteral("HTTP://example.invalid/p.jpg")}}});
    state.downloadResult = downloaded;
    SelectionContext context = state.context(data, 2);
    context.duplicateRule = true;
    selectPapers(Order::Random, context);

    // Each monitor has its own copy, so the duplicate rule lets both have the picture.
    EXPECT_EQ(state.papers[1], data.path(QStringLiteral("process/flrPaper1.jpg")));
    EXPECT_EQ(state.papers[2], data.path(QStringLiteral("process/flrPaper2.jpg")));
    EXPECT_TRUE(data.exists(QStringLiteral("process/flrPaper2.jpg")));
    EXPECT_EQ(state.remoteWallpaper, 1);
    EXPECT_EQ(state.downloads.size(), 2);
}

// The file left from an earlier download has the very name the new copy would get, and it must not
// pass for the result. In random order every attempt requests the picture again, so 200 attempts
// mean 200 requests, and remoteWallpaper stays 0 because none succeeded.
TEST_F(PictureSelection, FailedDownloadIsAMissingFile) {
    data.write(QStringLiteral("process/flrPaper1.jpg"), {QStringLiteral("an older download")});
    data.categories({{QStringLiteral("Web"), {QStringLiteral("http://example.invalid/p.jpg")}}});
    state.downloadResult = QString();
    SelectionContext context = state.context(data, 1);
    selectPapers(Order::Random, context);
    EXPECT_TRUE(state.papers[1].isEmpty());
    EXPECT_EQ(state.downloads.size(), 200);
    EXPECT_EQ(state.remoteWallpaper, 0);
}

// The call ends before it loads the history or clears the status line, so even the history text,
// which has no file behind it, stays as it was.
TEST_F(PictureSelection, WithoutCategoryListNothingChanges) {
    state.papers[1] = QStringLiteral("/kept.jpg");
    state.history[1] = QStringLiteral("x|||||");
    SelectionContext context = state.context(data, 1);
    selectPapers(Order::Random, context);
    EXPECT_EQ(state.papers[1], QStringLiteral("/kept.jpg"));
    EXPECT_EQ(state.history[1], QStringLiteral("x|||||"));
    EXPECT_EQ(state.statusCleared, 0);
}

} // namespace
