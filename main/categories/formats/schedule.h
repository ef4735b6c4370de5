#pragma once
// Date scheduling of categories: a record with scheduling on ("True", field 9) is in use from
// 00:00:00 of its first day (field 7) to 23:59:59 of its last day (field 8), both included; an
// empty or unreadable date stands for today. Dates are written yyyy-MM-dd; the reader also takes
// the locale's short, abbreviated and long forms.

#include "platform/core/date.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace skyloom::categories {

// The text a schedule date is stored as: yyyy-MM-dd.
QString recordDateText(const fw::Date& date);
// A stored schedule date (the date only), or nothing for an empty or unreadable text.
std::optional<fw::Date> readRecordDate(const QString& text);

struct ScheduleDecision {
    // The record's in-use value for the bold mark: 1 in use, 0 not.
    int inUse = 0;
    // Whether scheduling is on and today lies within the dates.
    bool withinDates = false;
    // The value field 1 is to be stored as ("1" or "0"); empty when scheduling is off and field 1
    // stays in charge.
    QString store;
};

// The decision for one record (its pieces; fields it lacks read as empty) on the day of now.
ScheduleDecision scheduleDecision(const QStringList& pieces, const fw::Date& now);

} // namespace skyloom::categories
