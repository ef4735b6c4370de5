// Category records, picture list entries, names and the scheduling rule, without windows.

#include "main/categories/formats/categoryrecord.h"
#include "main/categories/formats/handovername.h"
#include "main/categories/formats/pictureentry.h"
#include "main/categories/formats/schedule.h"
#include "platform/core/bytetext.h"
#include "platform/core/exceptions.h"
#include "tests/support/printers.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace skyloom::categories;

namespace {

// One update to check: the record before, the field to set and its new text, then the whole record
// expected after it.
struct UpdateCase {
    const char* record;
    // Counted from zero with the name as field 0, so in "Beach{}1" the "1" is field 1.
    int field;
    const char* value;
    const char* expected;
    // How many pieces the result must split into. An empty piece after a final "{}" counts, so
    // nineteen separators make twenty pieces.
    int pieces;
};

// Padding must happen once only: a record that gained fields on each save would make the list file
// longer every time. The cases therefore feed the result of one update into the next and expect
// the length to stay at twenty.
TEST(CategoryRecord, UpdatesPadOnceAndNeverGrow) {
    const UpdateCase cases[] = {
        // A ten-field record made from a name, updated at field 9: nine empty fields are added
        // and the final "{}" is kept (twenty pieces).
        {"Beach{}1{}0{}{}{}0{}{}{}{}{}", 9, "True",
         "Beach{}1{}0{}{}{}0{}{}{}{}True{}{}{}{}{}{}{}{}{}{}", 20},
        // The same record updated again, at field 10: only that piece changes.
        {"Beach{}1{}0{}{}{}0{}{}{}{}True{}{}{}{}{}{}{}{}{}{}", 10, "1",
         "Beach{}1{}0{}{}{}0{}{}{}{}True{}1{}{}{}{}{}{}{}{}{}", 20},
        // Updating a padded record at the same field again does not add a field.
        {"Beach{}1{}0{}{}{}0{}{}{}{}True{}{}{}{}{}{}{}{}{}{}", 9, "True",
         "Beach{}1{}0{}{}{}0{}{}{}{}True{}{}{}{}{}{}{}{}{}{}", 20},
        // A two-field record is padded until field 15 exists.
        {"Beach{}1", 15, "x", "Beach{}1{}{}{}{}{}{}{}{}{}{}{}{}{}{}x{}{}{}{}", 20},
        // A long record keeps its length.
        {"A{}1{}0{}{}{}0{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}", 1, "0",
         "A{}0{}0{}{}{}0{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}", 24},
    };
    for (const UpdateCase& c : cases) {
        const QString updated = updatedRecord(QString::fromUtf8(c.record), c.field, c.value);
        EXPECT_EQ(updated, QString::fromUtf8(c.expected)) << c.record << " @" << c.field;
        EXPECT_EQ(recordPieces(updated).size(), c.pieces) << c.record;
    }
    // The short records above end at twenty pieces when padded, so 19 is the highest field they
    // can offer. Asking for field 20 throws instead of stretching the record further.
    EXPECT_THROW(updatedRecord(QStringLiteral("A{}1"), 20, QStringLiteral("x")),
                 fw::OutOfBoundsException);
}

TEST(CategoryRecord, FieldsNamesAndPlainReplacement) {
    const QString record = nameRecord(QStringLiteral("sea"));
    EXPECT_EQ(record, QStringLiteral("sea{}1{}0{}{}{}0{}{}{}{}{}"));
    // Ten separators give eleven pieces, the last of them empty, so the valid fields run from 0 to
    // 10.
    EXPECT_EQ(recordPieces(record).size(), 11);
    EXPECT_EQ(recordField(record, kSubFolders), QStringLiteral("0"));
    EXPECT_EQ(recordField(record, k500pxOn), QString());
    // Reading a field that cannot exist gives empty text, while writing one throws, as the
    // withPiece check further down shows.
    EXPECT_EQ(recordField(record, -1), QString());

    // The whole name is compared without regard to letter case. "Beaches" begins with "beach" but
    // is another category.
    EXPECT_TRUE(recordIsNamed(QStringLiteral("Beach{}1{}"), QStringLiteral("beach")));
    EXPECT_FALSE(recordIsNamed(QStringLiteral("Beaches{}1{}"), QStringLiteral("beach")));
    // An empty record has no name, not even the empty one, so a blank line in the list cannot be
    // taken for a category.
    EXPECT_FALSE(recordIsNamed(QString(), QString()));

    // Replacing without padding keeps the pieces; a field beyond them is an error.
    EXPECT_EQ(withPiece(record, 6, QStringLiteral("2024-01-01")),
              QStringLiteral("sea{}1{}0{}{}{}0{}2024-01-01{}{}{}{}"));
    // Field 11 is one past the last of the eleven pieces, and withPiece does not pad, unlike
    // updatedRecord.
    EXPECT_THROW(withPiece(record, 11, QStringLiteral("x")), fw::OutOfBoundsException);

    // The leading empty record must be passed over. A match returns the spelling held in the
    // record, "Sea" for "SEA", and a name without a match comes back as it was asked for.
    const QStringList records{QString(), QStringLiteral("Sea{}1{}"), QStringLiteral("sky{}0{}")};
    EXPECT_EQ(storedName(records, QStringLiteral("SEA")), QStringLiteral("Sea"));
    EXPECT_EQ(storedName(records, QStringLiteral("new")), QStringLiteral("new"));
}

TEST(CategoryNames, OutsideNamesAndTypedNames) {
    // Braces, bars and slashes are dropped wherever they stand, but dots and spaces only at the
    // edges. In " . x" the space behind the dot has to go as well, while the inner dot of "a.b"
    // stays.
    const std::pair<const char*, const char*> outside[] = {
        {"  sea side ", "sea side"},
        {"{sea}|sky", "seasky"},
        {"a/b", "ab"},
        {"..hidden", "hidden"},
        {" . x", "x"},
        {"{}", ""},
        {"a.b", "a.b"},
    };
    for (const auto& [in, out] : outside) {
        EXPECT_EQ(cleanOutsideName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    }
    // A NUL cannot go in the table above, because fromUtf8 on a plain char pointer stops at the
    // first one. It is joined in as a QChar instead.
    EXPECT_EQ(cleanOutsideName(QStringLiteral("x") + QChar(0) + QStringLiteral("y")),
              QStringLiteral("xy"));

    EXPECT_EQ(stripSymbols(QStringLiteral("My Pics 2!"), QString()), QStringLiteral("MyPics2"));
    // Only ASCII letters and digits remain: "Ü" and "ï" are dropped, which leaves "ncode".
    EXPECT_EQ(stripSymbols(QStringLiteral("Ünïcode"), QString()), QStringLiteral("ncode"));
    EXPECT_EQ(stripSymbols(QStringLiteral("sea,sky"), QStringLiteral(",")),
              QStringLiteral("sea,sky"));
    EXPECT_EQ(stripSymbols(QStringLiteral("sea,sky"), QString()), QStringLiteral("seasky"));
    // A delimiter of two characters protects neither of them, so both the comma and the semicolon
    // are removed. Compare the single "," above, which is kept.
    EXPECT_EQ(stripSymbols(QStringLiteral("a,b;c"), QStringLiteral(",;")), QStringLiteral("abc"));
    EXPECT_EQ(stripSymbols(QString(), QStringLiteral(",")), QString());
}

TEST(PictureEntry, LinesWithoutSummaryAndTheDuplicateTest) {
    const QString local = QStringLiteral("/home/u/Pictures/Beach.jpg");
    // The "{|}" inside a web picture is not the field separator "{}", so address, title and the
    // third part all stay together in the first field.
    const QString remote = QStringLiteral("http://example.com/a/Sun.jpg{|}Sunset{|}x");
    EXPECT_EQ(newEntryLine(local, QString()), local + QStringLiteral("{}").repeated(13));
    EXPECT_EQ(newEntryLine(remote, QString()), remote + QStringLiteral("{}").repeated(13));
    // A summary fills one of the fields between separators; it does not add one, so the count is
    // still thirteen.
    EXPECT_EQ(newEntryLine(local, QStringLiteral("s")).count(QStringLiteral("{}")), 13);
    // A saved line is shorter than a new one: picture, summary and a closing separator, two in
    // all.
    EXPECT_EQ(savedEntryLine(remote, QStringLiteral("s")), remote + QStringLiteral("{}s{}"));

    const QString line = newEntryLine(local, QString());
    struct Case {
        QString picture;
        bool listed;
    };
    const Case cases[] = {
        {local, true},
        {QStringLiteral("/HOME/u/pictures/beach.JPG"), true}, // letter case ignored
        {QStringLiteral("/home/u/Pictures/Beach"), false},    // a prefix is another picture
        {QStringLiteral("/home/u/Pictures/Beach.jpg.jpg"), false},
        {QString(), false},
    };
    // For a local picture both tests must give the same answer; they differ only for web entries,
    // checked below.
    for (const Case& c : cases) {
        EXPECT_EQ(entryListsPicture(line, c.picture), c.listed) << c.picture.toStdString();
        EXPECT_EQ(entryIsPicture(line, c.picture), c.listed) << c.picture.toStdString();
    }
    // Removal also knows a web entry by its address alone; adding does not.
    const QString remoteLine = newEntryLine(remote, QString());
    EXPECT_TRUE(entryIsPicture(remoteLine, QStringLiteral("http://example.com/a/Sun.jpg")));
    EXPECT_FALSE(entryListsPicture(remoteLine, QStringLiteral("http://example.com/a/Sun.jpg")));
    EXPECT_FALSE(entryIsPicture(remoteLine, QStringLiteral("http://example.com/a/Sun")));

    // "{}" inside a path would split the entry in the wrong place, so such a path is refused. In
    // "{name}" the braces are not adjacent, so it can be stored.
    EXPECT_FALSE(storablePath(QStringLiteral("/p/odd{}name.jpg")));
    EXPECT_TRUE(storablePath(QStringLiteral("/p/odd{name}.jpg")));
}

// The key a scan compares by must agree with the compare itself, beyond ASCII too.
TEST(PictureEntry, KeysAreEqualExactlyWhenThePicturesAreTheSame) {
    // The samples are places where ways of ignoring case can differ: sharp s against "SS", the two
    // small sigmas, the dotted capital I, letters outside the 16-bit range, and half of a
    // surrogate pair, which has to be appended as a QChar. The test does not say which of them are
    // equal, only that key and compare agree.
    const QStringList pictures{QStringLiteral("/p/Beach.JPG"),
                               QStringLiteral("/p/beach.jpg"),
                               QStringLiteral("/p/beach.jpg "),
                               QStringLiteral("/p/Straße.jpg"),
                               QStringLiteral("/p/STRASSE.jpg"),
                               QStringLiteral("/p/STRAẞE.jpg"),
                               QStringLiteral("/p/ΣΊΣΥΦΟΣ.png"),
                               QStringLiteral("/p/σίσυφος.png"),
                               QStringLiteral("/p/σίσυφοσ.png"),
                               QStringLiteral("/p/İ.png"),
                               QStringLiteral("/p/i.png"),
                               QStringLiteral("/p/\U00010400.png"), // Deseret
                               QStringLiteral("/p/\U00010428.png"),
                               QString(QStringLiteral("/p/x")) + QChar(0xD801),
                               QString(QStringLiteral("/p/X")) + QChar(0xD801),
                               QString()};
    // All 256 ordered pairs are tried, so each picture is both the listed one and the one asked
    // for, and is also compared with itself. The empty text must match its own entry.
    for (const QString& a : pictures) {
        for (const QString& b : pictures) {
            EXPECT_EQ(pictureKey(a) == pictureKey(b), entryListsPicture(newEntryLine(a, {}), b))
                << a.toStdString() << " / " << b.toStdString();
        }
    }
}

TEST(PictureEntry, OnlyNamesTheHandOverCanCarryPass) {
    // The paths are QString rather than char pointers because fromUtf8 would replace the lone byte
    // 0xE9 with U+FFFD, and that case would no longer test a name that is not UTF-8.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("/p/Strand \u00e9t\u00e9 \u65e5.jpg"), true},
        {QStringLiteral("http://example.org/a.jpg{|}Sun"), true},
        {QStringLiteral("/p/two\rlines.jpg"), false},
        {QStringLiteral("/p/two\nlines.jpg"), false},
        // Bytes that are not UTF-8 travel as they are read; U+FFFD is a name's own character.
        {fw::textFromBytes("/p/caf\xe9.jpg"), true},
        {QStringLiteral("/p\ufffd/sea.jpg"), true},
    };
    for (const auto& [path, carried] : cases) {
        EXPECT_EQ(handOverCarries(path), carried) << path.toStdString();
    }
    // The folder keeps its closing slash, and a bare file name has no folder.
    EXPECT_EQ(folderOf(QStringLiteral("/p/q/bad\ufffd.jpg")), QStringLiteral("/p/q/"));
    EXPECT_EQ(folderOf(QStringLiteral("sea.jpg")), QString());
}

TEST(PictureEntry, LocationsAndNamesShown) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // picture text, location, name shown
        {"/p/sea.jpg", "/p/sea.jpg", "sea.jpg"},
        {"/p/folder/", "/p/folder/", ""},
        {"sea.jpg", "sea.jpg", "sea.jpg"},
        {"HTTP://x.org/a/b.jpg", "HTTP://x.org/a/b.jpg", "b.jpg"},
        {"http://x.org/b.jpg{|}Title{|}3", "http://x.org/b.jpg", "Title"},
        {"http://x.org/b.jpg{|}Title", "http://x.org/b.jpg", "b.jpg"},
        {"https://x.org/b.jpg{|}T{|}3", "https://x.org/b.jpg{|}T{|}3", "b.jpg{|}T{|}3"},
        {"/p/http://a.jpg{|}T", "/p/http://a.jpg{|}T", "a.jpg{|}T"}, // not at the start: local
    };
    for (const auto& [picture, location, shown] : cases) {
        EXPECT_EQ(pictureLocation(QString::fromUtf8(picture)), QString::fromUtf8(location));
        EXPECT_EQ(displayName(QString::fromUtf8(picture)), QString::fromUtf8(shown)) << picture;
    }
    EXPECT_TRUE(isRemotePicture(QStringLiteral("HTTP://x.org/a.jpg{|}Title{|}who")));
    EXPECT_FALSE(isRemotePicture(QStringLiteral("/p/http://a.jpg")));
    // Fields as the line split at "{}" gives them.
    const struct {
        const char* line;
        const char* picture;
        const char* summary;
    } entries[] = {
        {"a{}b{}c", "a", "b"}, {"a", "a", ""},   {"", "", ""},           {"{}b", "", "b"},
        {"a{}", "a", ""},      {"{}{}", "", ""}, {"a{}}b{}", "a", "}b"}, {"a{{}b}{}", "a{", "b}"},
    };
    // The first "{}" from the left ends a field. In "a{{}b}{}" it starts at the second brace, so
    // the picture is "a{" and the summary is "b}".
    for (const auto& [line, picture, summary] : entries) {
        EXPECT_EQ(entryPicture(QString::fromUtf8(line)), QString::fromUtf8(picture)) << line;
        EXPECT_EQ(entrySummary(QString::fromUtf8(line)), QString::fromUtf8(summary)) << line;
    }
}

TEST(Schedule, DecisionsOnAFixedDay) {
    // A fixed moment keeps the results independent of the clock. It lies in the afternoon on
    // purpose for the row whose last day is today: that day counts to its end, not just to
    // midnight at its start.
    const fw::Date now(2024, 6, 15, 14, 30, 0);
    const QString today = QStringLiteral("2024-06-15");
    const QString tomorrow = QStringLiteral("2024-06-16");
    const QString yesterday = QStringLiteral("2024-06-14");
    // This text depends on the locale of the machine running the test, so it is made here and not
    // written out.
    const QString shortForm = QLocale().toString(QDate(2024, 6, 1), QLocale::ShortFormat);
    struct Case {
        QString enabled, first, last, scheduling;
        // Compared with inUse: 1 if the category takes part today, otherwise 0.
        int bold;
        // The text to write into field 1. Empty means the schedule has no say and the record is
        // left alone. Otherwise it is the decided value, even if field 1 already holds it, as in
        // the "soon" row.
        QString store;
    };
    const Case cases[] = {
        {"1", "", "", "", 1, ""},            // scheduling off: field 1 in charge
        {"1.0", "", "", "False", 1, ""},     // read as a whole number
        {"0", today, today, "", 0, ""},      // dates without scheduling change nothing
        {"0", "", "", "True", 1, "1"},       // no dates: within them every day
        {"1", tomorrow, "", "true", 0, "0"}, // starts tomorrow
        {"1", "", yesterday, "TRUE", 0, "0"},
        {"0", today, today, "True", 1, "1"}, // first day = last day = today
        {"0", yesterday, tomorrow, "True", 1, "1"},
        {"1", "soon", "later", "True", 1, "1"},     // unreadable dates stand for today
        {"0", shortForm, tomorrow, "True", 1, "1"}, // the locale's short form is read too
        {"1", "", "", "1", 1, ""},                  // only "True" turns scheduling on
    };
    for (const Case& c : cases) {
        // The positions matter: field 1 is the on/off value, 7 the first day, 8 the last day and 9
        // the scheduling switch.
        QStringList pieces{QStringLiteral("Cat"), c.enabled, "0", "", "", "0", "", c.first, c.last,
                           c.scheduling};
        const ScheduleDecision d = scheduleDecision(pieces, now);
        EXPECT_EQ(d.inUse, c.bold) << c.enabled.toStdString() << " " << c.first.toStdString() << " "
                                   << c.last.toStdString();
        EXPECT_EQ(d.store, c.store) << c.first.toStdString() << " " << c.last.toStdString();
    }
    // A short record reads its missing fields as empty.
    EXPECT_EQ(scheduleDecision({QStringLiteral("Beach"), QStringLiteral("1")}, now).inUse, 1);

    // The time of day is dropped, and month and day are padded to two digits.
    EXPECT_EQ(recordDateText(fw::Date(2024, 3, 5, 23, 59, 59)), QStringLiteral("2024-03-05"));
    EXPECT_EQ(readRecordDate(QStringLiteral("2024-03-05"))->Day(), 5);
    // Blank text gives no date at all; it is scheduleDecision that lets today stand in for a
    // missing one.
    EXPECT_FALSE(readRecordDate(QStringLiteral("  ")).has_value());
}

} // namespace
