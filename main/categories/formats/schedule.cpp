/*
 * Works out from a record's fields whether its category is in use on a given day. scheduleDecision
 * reads both stored dates through readRecordDate, widens them to whole days with atTime and
 * compares them with the bounds of today. It writes nothing itself; the outcome goes back in the
 * returned struct.
 */
#include "main/categories/formats/schedule.h"

#include "main/categories/formats/categoryrecord.h"
#include "platform/core/conversions.h"
#include "platform/core/strings.h"

namespace skyloom::categories {

namespace {

QString piece(const QStringList& pieces, int n) {
    return n < pieces.size() ? pieces.at(n) : QString();
}

fw::Date atTime(const fw::Date& day, int hour, int minute, int second) {
    return fw::Date(day.Year(), day.Month(), day.Day(), hour, minute, second);
}

} // namespace

QString recordDateText(const fw::Date& date) {
    return date.SQLDate();
}

std::optional<fw::Date> readRecordDate(const QString& text) {
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    std::optional<fw::Date> date = fw::parseDate(text);
    if (!date) {
        return std::nullopt;
    }
    return atTime(*date, 0, 0, 0);
}

ScheduleDecision scheduleDecision(const QStringList& pieces, const fw::Date& now) {
    ScheduleDecision decision;
    // This value stands only while scheduling is off; with it on, the dates replace it below.
    decision.inUse = fw::truncToInt(fw::Val(piece(pieces, kEnabled))) == 1 ? 1 : 0;
    if (!fw::textEquals(piece(pieces, kScheduling), QStringLiteral("True"))) {
        return decision;
    }
    const fw::Date todayStart = atTime(now, 0, 0, 0);
    const fw::Date todayEnd = atTime(now, 23, 59, 59);
    const std::optional<fw::Date> first = readRecordDate(piece(pieces, kScheduleStart));
    const std::optional<fw::Date> last = readRecordDate(piece(pieces, kScheduleEnd));
    const fw::Date firstMoment = first ? *first : todayStart;
    const fw::Date lastMoment = last ? atTime(*last, 23, 59, 59) : todayEnd;
    // With the 10th to the 12th stored, any time on the 12th passes, as both ends are 23:59:59 of
    // that day; on the 13th the last moment falls short. A first day after the last day matches no
    // day.
    decision.withinDates = firstMoment <= todayStart && lastMoment >= todayEnd;
    decision.inUse = decision.withinDates ? 1 : 0;
    decision.store = decision.withinDates ? QStringLiteral("1") : QStringLiteral("0");
    return decision;
}

} // namespace skyloom::categories
