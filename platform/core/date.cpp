/*
 * Keeps a local date and time in one QDateTime and converts it to and from seconds, SQL text and
 * locale text. The setters, the constructor from fields and setTotalSeconds all pass through
 * setFields, which carries out-of-range values and stores the result only when it is a valid date.
 * The parsers work the other way round: they reject bad fields before they build a Date, since the
 * constructor would carry them into another date. The locale forms share their format helpers with
 * parseDate.
 */
#include "platform/core/date.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace fw {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
// Far enough for any date the system meets, near enough that no arithmetic overflows.
constexpr qint64 kMaxYear = 100000;

const QDate& epoch1904() {
    static const QDate d(1904, 1, 1);
    return d;
}

// Rounds toward minus infinity, where C++ division rounds toward zero: -1 / 12 gives -1, not 0.
// The remainders taken with it are therefore never negative for the positive divisors used here.
qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// Year and month (1..12) after carrying months outside 1..12 into the year.
std::pair<qint64, int> carryMonth(qint64 year, qint64 month) {
    // Month 0 of 2024 is -1 from zero, so the year drops to 2023 and the month becomes -1 + 12 + 1
    // = 12.
    const qint64 zeroBased = month - 1;
    return {year + floorDiv(zeroBased, 12),
            static_cast<int>(zeroBased - floorDiv(zeroBased, 12) * 12) + 1};
}

// 1 = Sunday from Qt's 1 = Monday .. 7 = Sunday.
int sundayFirst(const QDate& d) {
    return d.dayOfWeek() % 7 + 1;
}

QDateTime localDateTime(const QDate& date, const QTime& time) {
    QDateTime dt(date, time, Qt::LocalTime);
    if (!dt.isValid()) {
        // A wall-clock time skipped by a daylight-saving change: the same time an hour on.
        dt = QDateTime(date, time.addSecs(3600), Qt::LocalTime);
    }
    return dt;
}

// Rebuilds the value as local time from its clock fields, so the input must already be local.
// Dropping the milliseconds lets two dates within the same second compare equal.
QDateTime wholeSeconds(const QDateTime& dt) {
    const QTime t = dt.time();
    return QDateTime(dt.date(), QTime(t.hour(), t.minute(), t.second()), Qt::LocalTime);
}

// The locale's long date form without the weekday and with abbreviated month names.
QString abbreviatedFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The weekday with the punctuation and blanks that tie it to its neighbour.
    static const QRegularExpression weekday(QStringLiteral("^dddd[\\s,.]*|[\\s,.]*dddd$|dddd"));
    // At either end the weekday goes with its punctuation, in the middle alone: "dddd, MMMM d,
    // yyyy" becomes "MMMM d, yyyy", then "MMM d, yyyy".
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

QString timeFormatWithoutZone(const QLocale& locale, QLocale::FormatType type) {
    QString format = locale.timeFormat(type);
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?t+\\)?"));
    format.remove(zone);
    return format.trimmed();
}

// Needs exactly count ASCII digits, with no sign or blank. On failure value may hold a partial
// number, so callers must not use it.
bool readDigits(const QString& text, qsizetype from, int count, int& value) {
    if (from + count > text.size()) {
        return false;
    }
    value = 0;
    for (int k = 0; k < count; ++k) {
        const QChar c = text.at(from + k);
        if (c < u'0' || c > u'9') {
            return false;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

} // namespace

Date::Date() : dt_(wholeSeconds(QDateTime::currentDateTime())) {}

Date::Date(int year, int month, int day, int hour, int minute, int second)
    : dt_(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime)) {
    // When the fields give no representable date, the 1 January 2000 set above remains, so the
    // object still holds a valid date.
    setFields(year, month, day, hour, minute, second);
}

Date::Date(const QDateTime& dateTime)
    : dt_(dateTime.isValid() ? wholeSeconds(dateTime.toLocalTime())
                             : wholeSeconds(QDateTime::currentDateTime())) {}

// Time carries into days, months into years, and the days are then counted from the first of the
// resulting month. Day 32, hour 25 of January 2023 is 90000 seconds, so 1 day and 3600 seconds; 1
// January plus 32 days gives 2 February, 01:00.
bool Date::setFields(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute,
                     qint64 second) {
    const qint64 secondsOfDay = hour * 3600 + minute * 60 + second;
    const qint64 carryDays = floorDiv(secondsOfDay, kSecondsPerDay);
    const qint64 secs = secondsOfDay - carryDays * kSecondsPerDay;
    const auto [y, m] = carryMonth(year, month);
    // Checked before the year is narrowed to int. QDate has no year 0.
    if (y < -kMaxYear || y > kMaxYear || y == 0) {
        return false;
    }
    const QDate first(static_cast<int>(y), m, 1);
    const qint64 extraDays = day - 1 + carryDays;
    if (extraDays < -kMaxYear * 366 || extraDays > kMaxYear * 366) {
        return false;
    }
    const QDate date = first.addDays(extraDays);
    // The day carry can push the year past the limit again.
    if (!date.isValid() || std::abs(date.year()) > kMaxYear) {
        return false;
    }
    const QDateTime dt =
        localDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(secs * 1000)));
    if (!dt.isValid()) {
        return false;
    }
    dt_ = dt;
    return true;
}

// Each setter normalises at once, so the order of calls matters: from 31 January 2023, setMonth(2)
// gives 3 March and a following setDay(10) gives 10 March, while setDay(10) first ends on 10
// February.
void Date::setYear(int year) {
    setFields(year, Month(), Day(), Hour(), Minute(), Second());
}
void Date::setMonth(int month) {
    setFields(Year(), month, Day(), Hour(), Minute(), Second());
}
void Date::setDay(int day) {
    setFields(Year(), Month(), day, Hour(), Minute(), Second());
}
void Date::setHour(int hour) {
    setFields(Year(), Month(), Day(), hour, Minute(), Second());
}
void Date::setMinute(int minute) {
    setFields(Year(), Month(), Day(), Hour(), minute, Second());
}
void Date::setSecond(int second) {
    setFields(Year(), Month(), Day(), Hour(), Minute(), second);
}

int Date::DayOfWeek() const {
    return sundayFirst(dt_.date());
}

int Date::DayOfYear() const {
    return dt_.date().dayOfYear();
}

int Date::WeekOfYear() const {
    const QDate jan1(Year(), 1, 1);
    // Adds the blank days before 1 January in its week. In 2011 that day is a Saturday (7), so 2
    // January gives (1 + 6) / 7 + 1 = week 2.
    return (DayOfYear() - 1 + sundayFirst(jan1) - 1) / 7 + 1;
}

double Date::TotalSeconds() const {
    const qint64 days = epoch1904().daysTo(dt_.date());
    return static_cast<double>(days * kSecondsPerDay + dt_.time().msecsSinceStartOfDay() / 1000);
}

void Date::setTotalSeconds(double seconds) {
    if (!std::isfinite(seconds) ||
        std::abs(seconds) > static_cast<double>(kMaxYear) * 366 * 86400) {
        return;
    }
    // Floors, so times before 1904 stay consistent: -0.5 becomes -1, which is day -1 and second
    // 86399, or 1903-12-31 23:59:59.
    const qint64 whole = static_cast<qint64>(std::floor(seconds));
    const qint64 days = floorDiv(whole, kSecondsPerDay);
    const QDate date = epoch1904().addDays(days);
    setFields(date.year(), date.month(), date.day(), 0, 0, whole - days * kSecondsPerDay);
}

QString Date::SQLDate() const {
    return dt_.toString(QStringLiteral("yyyy-MM-dd"));
}

QString Date::SQLDateTime() const {
    return dt_.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// QLocale() is built on each call, so a changed default locale takes effect at once.
QString Date::ShortDate() const {
    return QLocale().toString(dt_.date(), QLocale::ShortFormat);
}

QString Date::LongDate() const {
    return QLocale().toString(dt_.date(), QLocale::LongFormat);
}

QString Date::AbbreviatedDate() const {
    const QLocale locale;
    return locale.toString(dt_.date(), abbreviatedFormat(locale));
}

QString Date::ShortTime() const {
    const QLocale locale;
    return locale.toString(dt_.time(), timeFormatWithoutZone(locale, QLocale::ShortFormat));
}

QString Date::LongTime() const {
    const QLocale locale;
    return locale.toString(dt_.time(), timeFormatWithoutZone(locale, QLocale::LongFormat));
}

std::optional<Date> parseSQLDate(const QString& input) {
    const QString text = input.trimmed();
    // The two exact lengths also keep the fixed positions read below inside the text.
    if (text.size() != 10 && text.size() != 19) {
        return std::nullopt;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readDigits(text, 0, 4, year) || text.at(4) != u'-' || !readDigits(text, 5, 2, month) ||
        text.at(7) != u'-' || !readDigits(text, 8, 2, day)) {
        return std::nullopt;
    }
    if (text.size() == 19 && (text.at(10) != u' ' || !readDigits(text, 11, 2, hour) ||
                              text.at(13) != u':' || !readDigits(text, 14, 2, minute) ||
                              text.at(16) != u':' || !readDigits(text, 17, 2, second))) {
        return std::nullopt;
    }
    // Without this test the constructor would carry the fields, and "2023-02-30" would become 2
    // March.
    if (!QDate::isValid(year, month, day) || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    return Date(year, month, day, hour, minute, second);
}

std::optional<Date> parseDate(const QString& input) {
    if (auto sql = parseSQLDate(input)) {
        return sql;
    }
    const QString text = input.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const QLocale locale;
    for (const QString& format :
         {abbreviatedFormat(locale), locale.dateFormat(QLocale::ShortFormat),
          locale.dateFormat(QLocale::LongFormat)}) {
        QDate date = locale.toDate(text, format);
        if (!date.isValid()) {
            continue;
        }
        // Qt reads two-digit years as 19xx; take 1950..2049 as the nearer century.
        if (!format.contains(QStringLiteral("yyyy")) && date.year() < 1950) {
            // With "M/d/yy", "1/5/11" is read as 1911 and becomes 2011, while "1/5/60" stays 1960.
            date = date.addYears(100);
        }
        return Date(date.year(), date.month(), date.day());
    }
    return std::nullopt;
}

int daysInMonth(int year, int month) {
    // Month 14 of 2023 becomes February 2024, which has 29 days.
    const auto [y, m] = carryMonth(year, month);
    return QDate(static_cast<int>(y), m, 1).daysInMonth();
}

int firstWeekdayOfMonth(int year, int month) {
    const auto [y, m] = carryMonth(year, month);
    return sundayFirst(QDate(static_cast<int>(y), m, 1));
}

} // namespace fw
