/*
 * Pins down the rules a picture choice follows, using plain strings and sizes without files or a
 * display. Category records, histories and orientations are run through tables of cases, and a
 * failing case prints its input. The history checks build one string and put the same questions to
 * it directly and to an index made from it. The random source is tested by stepping two equally
 * seeded generators together, then by shuffling under a scoped source.
 */
#include "main/selection/rules/randomsource.h"
#include "main/selection/rules/selectionrules.h"

#include <QSet>

#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

using namespace skyloom::selection;

// Fields of a record are split by "{}" and counted from 0. A "0" in field 2 serves every monitor
// and leaves field 3 unread, so the fourth row serves all ten despite its "2". A "1" there limits
// the category to the comma-separated numbers in field 3, and an empty list serves none.
TEST(CategoryRules, MonitorsServedByARecord) {
    struct Case {
        const char* record;
        QList<int> served;
    };
    const Case cases[] = {
        {"Sea{}1{}1{}1,3{}", {1, 3}},
        {"Sea{}1{}1{}1,3,{}", {1, 3}},
        {"Sea{}1{}1{}1, 3{}", {1}}, // items are not trimmed
        {"Sea{}1{}0{}2{}", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"Sea{}1{}1{}{}", {}},
        {"Sea{}1{}1{}10,{}", {10}}, // "10" is not "1"
        {"Sea{}1{}1", {}},          // a short record lacks fields 2 and 3
    };
    for (const Case& c : cases) {
        // Asking for all ten monitors makes a wrongly served one fail too, not just a missing one.
        for (int n = 1; n <= 10; ++n) {
            EXPECT_EQ(categoryServesMonitor(QString::fromUtf8(c.record), n), c.served.contains(n))
                << c.record << " monitor " << n;
        }
    }
}

// The field is read as a number, so "1.0" enables as "1" does. An empty or absent field counts as
// disabled.
TEST(CategoryRules, EnabledWhenFieldOneReadsOne) {
    EXPECT_TRUE(categoryEnabled(QStringLiteral("Sea{}1{}0{}")));
    EXPECT_TRUE(categoryEnabled(QStringLiteral("Sea{}1.0{}0{}")));
    EXPECT_FALSE(categoryEnabled(QStringLiteral("Sea{}0{}0{}")));
    EXPECT_FALSE(categoryEnabled(QStringLiteral("Sea{}{}0{}")));
    EXPECT_FALSE(categoryEnabled(QStringLiteral("Sea")));
}

// Whole entries are compared, letter case ignored; a path that is only the end of a longer
// entry is not taken as used.
TEST(History, WholeEntriesIgnoringCase) {
    const QString history = historyFromLines(
        {QStringLiteral("/pics/sea/A.jpg"), QString(), QStringLiteral("/pics/B.jpg")});
    // Five bars end each line, empty ones included, so the empty middle line leaves ten bars in a
    // row.
    EXPECT_EQ(history, QStringLiteral("/pics/sea/A.jpg||||||||||/pics/B.jpg|||||"));
    const HistoryIndex index(history);
    struct Case {
        const char* picture;
        bool used;
    };
    const Case cases[] = {{"/pics/sea/A.jpg", true},  {"/PICS/SEA/a.JPG", true},
                          {"/sea/A.jpg", false},      {"A.jpg", false},
                          {"/pics/B.jpg", true},      {"", true}, // the file had an empty line
                          {"/pics/B.jpg|||||", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(historyContains(history, QString::fromUtf8(c.picture)), c.used) << c.picture;
        EXPECT_EQ(index.contains(QString::fromUtf8(c.picture)), c.used) << c.picture;
    }
    // Without any entry not even the empty picture is found, unlike in the history above, where an
    // empty line was stored.
    EXPECT_FALSE(historyContains(QString(), QString()));
    EXPECT_EQ(appendToHistory(QString(), QStringLiteral("x")), QStringLiteral("x|||||"));
}

// Only a width greater than the height makes "L", so a square is "P". An empty aspect accepts
// either shape.
TEST(Orientation, PictureAgainstMonitor) {
    struct Case {
        QSize picture;
        const char* aspect;
        bool suits;
    };
    const Case cases[] = {
        {{800, 1200}, "P", true},  {{800, 1200}, "L", false},  {{1000, 1000}, "L", false},
        {{1000, 1000}, "P", true}, {{1600, 1200}, "P", false}, {{1600, 1200}, "L", true},
        {{1600, 1200}, "", true},  {{800, 1200}, "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orientationSuits(c.picture, QString::fromUtf8(c.aspect)), c.suits)
            << c.picture.width() << "x" << c.picture.height() << " on " << c.aspect;
    }
    EXPECT_EQ(aspectOf(1920, 1080), QStringLiteral("L"));
    EXPECT_EQ(aspectOf(1024, 1024), QStringLiteral("P"));
    EXPECT_EQ(aspectOf(1080, 1920), QStringLiteral("P"));
}

TEST(RandomSource, SeededSourcesRepeatAndStayInRange) {
    SeededRandom a(7);
    SeededRandom b(7);
    for (int i = 0; i < 1000; ++i) {
        // The bound runs through 1 to 13. Both sources must get the same bounds in the same order
        // to stay in step.
        const int bound = 1 + i % 13;
        const int x = a.below(bound);
        EXPECT_EQ(x, b.below(bound));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, bound);
    }
    EXPECT_EQ(a.below(0), 0);

    // Every order of three items turns up under shuffle.
    ScopedRandomSource seeded(std::make_shared<SeededRandom>(1));
    // Three items have 3! = 6 orders. The set drops repeats, and the fixed seed gives the same 200
    // shuffles on each run.
    QSet<QString> orders;
    for (int i = 0; i < 200; ++i) {
        QStringList items{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        shuffle(items);
        orders.insert(items.join(QString()));
    }
    EXPECT_EQ(orders.size(), 6);
}

} // namespace
