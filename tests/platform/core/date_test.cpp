/*
 * Checks a calendar date with a time of day, held to the second, as it is built, changed field by
 * field, compared, counted in seconds and turned into text and back. Out-of-range fields carry
 * into their neighbours in the constructor and the setters, whereas parseSQLDate refuses them.
 * Many checks compare the SQLDateTime text, because it shows the carried fields at once and is
 * expected to be the same in each locale tried. Tests of zone changes or display text first create
 * a TimeZoneScope or LocaleScope, which must stay alive while the dates are used.
 */
#include "platform/core/date.h"

#include "tests/support/localescope.h"
#include "tests/support/printers.h"
#include <QLocale>
#include <cmath>
#include <ctime>
#include <functional>

#include <gtest/gtest.h>
#include <ostream>

namespace {

using testutil::LocaleScope;

TEST(Date, FieldsNormaliseAsTheFrameworkDid) {
    struct Case {
        const char* what;
        std::function<void(fw::Date&)> change;
        const char* want;
    };
    // A value outside a field's range counts on from the field's start. Month 0 is December of the
    // year before, so month -13 is thirteen months earlier still, November 2009. Minute -21 counts
    // back from 10:00 to 09:39, and second 86400 is a whole day after 10:20:00, which is why the
    // old 30 seconds vanish.
    const Case cases[] = {
        {"day 32 of January", [](fw::Date& d) { d.setDay(32); }, "2011-02-01 10:20:30"},
        {"day 0", [](fw::Date& d) { d.setDay(0); }, "2010-12-31 10:20:30"},
        {"day -1", [](fw::Date& d) { d.setDay(-1); }, "2010-12-30 10:20:30"},
        {"day 365", [](fw::Date& d) { d.setDay(365); }, "2011-12-31 10:20:30"},
        {"month 13", [](fw::Date& d) { d.setMonth(13); }, "2012-01-15 10:20:30"},
        {"month 0", [](fw::Date& d) { d.setMonth(0); }, "2010-12-15 10:20:30"},
        {"month -13", [](fw::Date& d) { d.setMonth(-13); }, "2009-11-15 10:20:30"},
        {"month 25", [](fw::Date& d) { d.setMonth(25); }, "2013-01-15 10:20:30"},
        {"hour 25", [](fw::Date& d) { d.setHour(25); }, "2011-01-16 01:20:30"},
        {"hour -1", [](fw::Date& d) { d.setHour(-1); }, "2011-01-14 23:20:30"},
        {"minute 60", [](fw::Date& d) { d.setMinute(60); }, "2011-01-15 11:00:30"},
        {"minute -21", [](fw::Date& d) { d.setMinute(-21); }, "2011-01-15 09:39:30"},
        {"second 86400", [](fw::Date& d) { d.setSecond(86400); }, "2011-01-16 10:20:00"},
        {"second -31", [](fw::Date& d) { d.setSecond(-31); }, "2011-01-15 10:19:29"},
        {"year 2024", [](fw::Date& d) { d.setYear(2024); }, "2024-01-15 10:20:30"},
        {"day 31 then month 2",
         [](fw::Date& d) {
             d.setDay(31);
             // Each setter normalises at once: 31 February is three days past the 28th, so the
             // date becomes 3 March.
             d.setMonth(2);
         },
         "2011-03-03 10:20:30"},
        {"29 February into a common year",
         [](fw::Date& d) {
             // The leap year has to be set before the day, or 29 February would already have
             // carried into March.
             d.setYear(2024);
             d.setMonth(2);
             d.setDay(29);
             // 2023 has no 29 February, so changing only the year also moves the month and day.
             d.setYear(2023);
         },
         "2023-03-01 10:20:30"},
        {"an absurd year is ignored", [](fw::Date& d) { d.setYear(2000000000); },
         "2011-01-15 10:20:30"},
    };
    for (const auto& c : cases) {
        // A fresh date for each case keeps one change from affecting the next.
        fw::Date d(2011, 1, 15, 10, 20, 30);
        c.change(d);
        EXPECT_EQ(d.SQLDateTime(), QString::fromUtf8(c.want)) << c.what;
    }
    // Month 14 is February 2012, whose day 35 is 6 March because that February has 29 days. Hour
    // 26 makes it 02:00 on 7 March, minute 61 makes it 03:01, and second 61 gives 03:02:01.
    EXPECT_EQ(fw::Date(2011, 14, 35, 26, 61, 61).SQLDateTime(), "2012-03-07 03:02:01");
}

TEST(Date, WeekdaysAndDayNumbers) {
    struct Case {
        int y, m, d;
        int dayOfWeek, dayOfYear, weekOfYear;
    };
    // Weekdays run from 1 for Sunday to 7 for Saturday. Week 1 is the one holding 1 January,
    // however short, and a new week starts on each Sunday: 7 January 2023, a Saturday, is in week
    // 1 and the next day in week 2. This differs from ISO week numbers.
    const Case cases[] = {
        {1904, 1, 1, 6, 1, 1},      {1970, 1, 1, 5, 1, 1},      {2000, 1, 1, 7, 1, 1},
        {2011, 5, 4, 4, 124, 19},   {2024, 2, 29, 5, 60, 9},    {2024, 12, 31, 3, 366, 53},
        {2023, 12, 31, 1, 365, 53}, {2023, 1, 7, 7, 7, 1},      {2023, 1, 8, 1, 8, 2},
        {2022, 1, 2, 1, 2, 2},      {2022, 12, 31, 7, 365, 53}, {2017, 12, 31, 1, 365, 53},
    };
    for (const auto& c : cases) {
        const fw::Date d(c.y, c.m, c.d);
        SCOPED_TRACE(d.SQLDate().toStdString());
        EXPECT_EQ(d.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(d.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(d.WeekOfYear(), c.weekOfYear);
    }
}

TEST(Date, TotalSecondsCountFrom1904) {
    EXPECT_EQ(fw::Date(1904, 1, 1).TotalSeconds(), 0);
    EXPECT_EQ(fw::Date(1904, 1, 2, 0, 0, 1).TotalSeconds(), 86401);
    // From 1904 to 2000 there are 97 years with 25 leap days, so 35430 days of 86400 seconds.
    EXPECT_EQ(fw::Date(2001, 1, 1).TotalSeconds(), 3061152000.0);
    // Times before the base date count as negative.
    EXPECT_EQ(fw::Date(1903, 12, 31, 23, 59, 59).TotalSeconds(), -1);

    for (double s : {0.0, 86401.0, 3061152000.0, 3387000000.5, -1.0, -86400.0 * 365}) {
        fw::Date d(1990, 6, 6);
        d.setTotalSeconds(s);
        // Fractions of a second are dropped on setting, so 3387000000.5 reads back as 3387000000.
        EXPECT_EQ(d.TotalSeconds(), std::floor(s)) << s;
    }
    fw::Date d(2011, 5, 4, 21, 7, 33);
    const double before = d.TotalSeconds();
    // Changing a field after TotalSeconds was read must show in the next reading, so a stored
    // count would have to be refreshed.
    d.setDay(5);
    EXPECT_EQ(d.TotalSeconds() - before, 86400);
    // NaN and counts far outside the calendar leave the date as it was, which is the 5th after
    // setDay above.
    for (double bad : {std::nan(""), 1e300, -1e300}) {
        d.setTotalSeconds(bad);
        EXPECT_EQ(d.SQLDateTime(), "2011-05-05 21:07:33") << bad;
    }
}

TEST(Date, SQLForms) {
    const fw::Date d(2011, 5, 4, 21, 7, 33);
    EXPECT_EQ(d.SQLDateTime(), "2011-05-04 21:07:33");
    EXPECT_EQ(d.SQLDateTime().size(), 19);
    EXPECT_EQ(d.SQLDate(), "2011-05-04");
    EXPECT_EQ(fw::Date(2010, 3, 7, 8, 4, 9).SQLDateTime(), "2010-03-07 08:04:09");
    EXPECT_EQ(fw::Date(999, 1, 2, 3, 4, 5).SQLDateTime(), "0999-01-02 03:04:05");
    EXPECT_EQ(fw::Date(2010, 3, 7, 0, 0, 0).SQLDateTime(), "2010-03-07 00:00:00");
}

TEST(Date, ParseSQLDate) {
    // The default date, the current time, survives the trip through text only because it carries
    // no milliseconds.
    for (const fw::Date& d : {fw::Date(2011, 5, 4, 21, 7, 33), fw::Date(2024, 2, 29, 0, 0, 0),
                              fw::Date(1904, 1, 1, 23, 59, 59), fw::Date()}) {
        const auto back = fw::parseSQLDate(d.SQLDateTime());
        ASSERT_TRUE(back.has_value()) << d.SQLDateTime().toStdString();
        EXPECT_EQ(*back, d);
        const auto day = fw::parseSQLDate(d.SQLDate());
        ASSERT_TRUE(day.has_value());
        // Text without a time of day reads as midnight.
        EXPECT_EQ(day->SQLDateTime(), d.SQLDate() + " 00:00:00");
    }
    EXPECT_EQ(fw::parseSQLDate("  2011-05-04 \n")->SQLDate(), "2011-05-04");

    // Nothing is normalised here: month 13 or 29 February 2011 is refused instead of carried over.
    // Field widths and separators are strict too, so "2011-5-4" fails, and "+011-05-04" fails
    // although a number parser would accept its sign.
    for (const char* bad :
         {"", "2011-13-01", "2011-02-29", "2024-02-30", "2011-00-10", "2011-05-00",
          "2011-05-04 24:00:00", "2011-05-04 23:60:00", "2011-05-04 23:59:60", "2011/05/04",
          "11-05-04", "2011-5-4", "2011-05-04T21:07:33", "2011-05-04 21:07", "May 4, 2011",
          "abcd-ef-gh", "2011-05-04 21:07:33x", "+011-05-04"}) {
        EXPECT_FALSE(fw::parseSQLDate(QString::fromUtf8(bad)).has_value()) << bad;
    }
}

TEST(Date, Comparisons) {
    const fw::Date a(2011, 5, 4, 21, 7, 33);
    const fw::Date b(2011, 5, 4, 21, 7, 34);
    EXPECT_LT(a, b);
    EXPECT_GT(b, a);
    EXPECT_LE(a, fw::Date(a));
    EXPECT_EQ(a, fw::Date(2011, 5, 4, 21, 7, 33));
    EXPECT_NE(a, b);
    fw::Date c = a;
    // Changing the copy must leave the source alone, which the last check of this test confirms.
    c.setSecond(34);
    EXPECT_EQ(c, b);
    EXPECT_EQ(a.SQLDateTime(), "2011-05-04 21:07:33"); // the copy is independent
}

TEST(Date, NowIsTheCurrentLocalTimeToTheSecond) {
    // The date drops its milliseconds and may thus lie up to a second before the moment it was
    // made; without this margin the lower bound would fail at random.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const fw::Date now;
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    EXPECT_GE(now.toQDateTime(), before);
    EXPECT_LE(now.toQDateTime(), after);
    EXPECT_EQ(now.toQDateTime().time().msec(), 0);
    // The 900 milliseconds are cut off, not rounded up to second 34.
    EXPECT_EQ(fw::Date(QDateTime(QDate(2011, 5, 4), QTime(21, 7, 33, 900))).SQLDateTime(),
              "2011-05-04 21:07:33");
}

// Switches the process's local time zone for one test.
class TimeZoneScope {
public:
    // The old value is saved before the body overwrites it. Setting the variable alone is not
    // enough: tzset makes the C library read it again.
    explicit TimeZoneScope(const char* zone)
        : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    // Also runs when a test returns early through GTEST_SKIP, so later tests get the former zone
    // back.
    ~TimeZoneScope() {
        if (had_) {
            qputenv("TZ", saved_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    QByteArray saved_;
    // Tells an unset variable from an empty one, since qgetenv returns an empty array for both.
    bool had_;
};

TEST(Date, DaylightSavingGapAndTotalSeconds) {
    const TimeZoneScope berlin("Europe/Berlin");
    // Berlin is one hour ahead of UTC in January. Any other offset means the zone data was not
    // found, and the checks below would mean nothing.
    if (QDateTime(QDate(2021, 1, 1), QTime(12, 0)).offsetFromUtc() != 3600) {
        GTEST_SKIP() << "the Europe/Berlin zone is not available";
    }
    // 02:30 on 28 March 2021 does not exist there: the date is still a valid one, an hour on.
    const fw::Date gap(2021, 3, 28, 2, 30, 0);
    EXPECT_TRUE(gap.toQDateTime().isValid());
    EXPECT_EQ(gap.SQLDateTime(), "2021-03-28 03:30:00");
    // Wall-clock seconds: a day is 86400 even across the change.
    EXPECT_EQ(fw::Date(2021, 3, 29).TotalSeconds() - fw::Date(2021, 3, 28).TotalSeconds(), 86400);
    fw::Date d(2021, 3, 27, 12, 0, 0);
    // Only 23 real hours lie between these two noons, but 86400 is added to the wall clock, so the
    // hour stays 12.
    d.setTotalSeconds(d.TotalSeconds() + 86400);
    EXPECT_EQ(d.SQLDateTime(), "2021-03-28 12:00:00");
}

TEST(Date, MonthHelpers) {
    struct Case {
        int year, month;
        int days, firstWeekday;
    };
    // Months outside 1 to 12 carry into other years: month 13 of 2023 is January 2024, and month
    // -11 of 2024 is January 2023. 1900 is no leap year, being divisible by 100 but not by 400,
    // while 2000 is one.
    const Case cases[] = {
        {2000, 2, 29, 3},   {1900, 2, 28, 5}, {2024, 2, 29, 5},  {2023, 2, 28, 4},
        {2023, 12, 31, 6},  {2024, 1, 31, 2}, {2023, 13, 31, 2}, {2024, 0, 31, 6},
        {2024, -11, 31, 1}, {2011, 5, 31, 1}, {2011, 4, 30, 6},  {2024, 9, 30, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::daysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
        EXPECT_EQ(fw::firstWeekdayOfMonth(c.year, c.month), c.firstWeekday)
            << c.year << "-" << c.month;
        // Agrees with the date's own fields.
        const fw::Date first(c.year, c.month, 1);
        EXPECT_EQ(first.DayOfWeek(), c.firstWeekday);
        fw::Date last = first;
        last.setDay(c.days);
        EXPECT_EQ(last.Month(), first.Month());
        // One day past the length must land on the 1st of the next month, which proves that the
        // length is exact.
        last.setDay(c.days + 1);
        EXPECT_EQ(last.Day(), 1);
    }
}

TEST(Date, LocaleFormsInUSEnglish) {
    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const fw::Date d(2011, 5, 4, 21, 7, 33);
    EXPECT_EQ(d.AbbreviatedDate(), "May 4, 2011");
    EXPECT_EQ(fw::Date(2011, 1, 5).AbbreviatedDate(), "Jan 5, 2011");
    EXPECT_EQ(d.LongDate(), "Wednesday, May 4, 2011");
    EXPECT_EQ(d.ShortDate(), "5/4/11");
    // Only the start is compared, which leaves the spelling and spacing of the AM or PM mark open.
    EXPECT_TRUE(d.LongTime().startsWith("9:07:33")) << d.LongTime().toStdString();
    EXPECT_TRUE(d.ShortTime().startsWith("9:07")) << d.ShortTime().toStdString();
    EXPECT_FALSE(d.ShortTime().contains("33"));
}

TEST(Date, DisplayFormsReadBackInEachLocale) {
    const QLocale locales[] = {
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Japanese, QLocale::Japan),
        QLocale(QLocale::English, QLocale::UnitedKingdom),
        QLocale::c(),
    };
    for (const QLocale& locale : locales) {
        // Formatting and parsing both have to happen under the same locale, so the scope covers
        // the whole pass.
        const LocaleScope scope(locale);
        // 1999 and 2049 test the century: a short form such as "9/30/49" has only two year digits
        // and must still read back as 2049, while 99 must become 1999.
        for (const fw::Date& d : {fw::Date(2011, 5, 4), fw::Date(2024, 12, 31),
                                  fw::Date(1999, 1, 9), fw::Date(2049, 9, 30)}) {
            SCOPED_TRACE(QString(locale.name() + " " + d.SQLDate()).toStdString());
            EXPECT_FALSE(d.AbbreviatedDate().isEmpty());
            EXPECT_TRUE(d.AbbreviatedDate().contains(QString::number(d.Year())));
            for (const QString& text : {d.AbbreviatedDate(), d.ShortDate(), d.LongDate()}) {
                const auto back = fw::parseDate(text);
                // Ends the test before an empty result is dereferenced on the next line.
                ASSERT_TRUE(back.has_value()) << text.toStdString();
                EXPECT_EQ(back->SQLDateTime(), d.SQLDate() + " 00:00:00") << text.toStdString();
            }
        }
        EXPECT_FALSE(fw::parseDate("").has_value());
        EXPECT_FALSE(fw::parseDate("no date here").has_value());
        // The SQL form is accepted in each of these locales, and here the time of day is kept.
        EXPECT_EQ(fw::parseDate("2011-05-04 21:07:33")->SQLDateTime(), "2011-05-04 21:07:33");
    }
}

} // namespace
