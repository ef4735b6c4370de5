#pragma once
// The framework's date: a local date and time to the second, with fields that normalise,
// the framework's SQL forms and the user's locale forms for display.

#include <QDateTime>
#include <QString>
#include <compare>
#include <optional>

namespace fw {

class Date {
public:
    // The current local date and time, to the whole second.
    Date();
    // The given local date and time; fields outside their ranges normalise as the setters do.
    Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // The local date and time of a QDateTime, to the whole second; an invalid one gives now.
    explicit Date(const QDateTime& dateTime);

    int Year() const { return dt_.date().year(); }
    int Month() const { return dt_.date().month(); }
    int Day() const { return dt_.date().day(); }
    int Hour() const { return dt_.time().hour(); }
    int Minute() const { return dt_.time().minute(); }
    int Second() const { return dt_.time().second(); }

    // Setting a field outside its range carries into the others, as the framework did: Day 32 of
    // January is 1 February, Month 13 is January of the next year, Day 0 is the last day of the
    // month before, Hour 25 is 1 o'clock of the next day. Day 31 with Month set to 2 gives a day
    // in March. A result outside the representable dates leaves the date unchanged.
    void setYear(int year);
    void setMonth(int month);
    void setDay(int day);
    void setHour(int hour);
    void setMinute(int minute);
    void setSecond(int second);

    // 1 = Sunday .. 7 = Saturday.
    int DayOfWeek() const;
    // 1 = 1 January.
    int DayOfYear() const;
    // Week 1 holds 1 January; weeks begin on Sunday (so 53 or 54 weeks a year).
    int WeekOfYear() const;

    // Seconds from 1904-01-01 00:00:00 to this date, both read as local wall-clock time (every day
    // 86400 seconds, so a daylight-saving change does not shift it), as the framework counted.
    double TotalSeconds() const;
    // The inverse of TotalSeconds, whole seconds; a non-finite or absurd value is ignored.
    void setTotalSeconds(double seconds);

    // "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS" (24-hour, 19 characters); these sort as time does.
    QString SQLDate() const;
    QString SQLDateTime() const;

    // Texts in the user's locale (QLocale()): its short and long date forms; the abbreviated form
    // is the long form without the weekday and with abbreviated month names ("Jan 5, 2011" in
    // US English); the short time and the long time with seconds, without a time zone.
    QString ShortDate() const;
    QString LongDate() const;
    QString AbbreviatedDate() const;
    QString ShortTime() const;
    QString LongTime() const;

    const QDateTime& toQDateTime() const { return dt_; }

    friend bool operator==(const Date& a, const Date& b) { return a.dt_ == b.dt_; }
    friend std::strong_ordering operator<=>(const Date& a, const Date& b) {
        return a.dt_.toMSecsSinceEpoch() <=> b.dt_.toMSecsSinceEpoch();
    }

private:
    // Sets all fields at once, carrying out-of-range values; false when no date results.
    bool setFields(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute,
                   qint64 second);

    QDateTime dt_;
};

// A date from "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" (blanks around ignored); nothing for any
// other text or for a field out of its range (month 13, 30 February, hour 24).
std::optional<Date> parseSQLDate(const QString& text);

// A date from the texts this layer writes: the SQL forms, then the user's locale abbreviated,
// short and long date forms (month names as the locale spells them; two-digit years read as
// 1950..2049); nothing when none fits.
std::optional<Date> parseDate(const QString& text);

// Days of a month (28 to 31). A month outside 1..12 carries into the year (month 13 of 2023
// is January 2024; month 0 is December of the year before).
int daysInMonth(int year, int month);
// Weekday of the first day of a month, 1 = Sunday .. 7 = Saturday; months carry as above.
int firstWeekdayOfMonth(int year, int month);

} // namespace fw
