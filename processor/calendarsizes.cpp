/*
 * Works out the month calendar's width and height in whole pixels. Both size methods measure
 * sample letters on a scratch picture set to the profile's calendar font, then hand the numbers to
 * plain grid arithmetic that needs no font or picture.
 */
#include "processor/calendar.h"

#include "processor/overlays.h"
#include "processor/overlaystate.h"

#include "platform/core/conversions.h"
#include "platform/pictures/graphics.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace slproc {

namespace {

// A scratch picture measuring in the calendar font of the profile in force.
struct CalendarMeasure {
    CalendarMeasure() : surface(200, 200) {
        fw::Graphics& g = surface.graphics();
        g.TextFont = Module1::cboCalFont;
        g.TextSize = fw::Val(Module1::spnCalFontSize);
    }
    fw::Graphics& g() { return surface.graphics(); }
    fw::Picture surface;
};

} // namespace

int calendarColumn(int weekday, int weekStart) {
    if (weekStart == kMondayFirst) {
        // With Monday first, Sunday (1) moves to the last column and the others shift one left, so
        // Tuesday (3) lands in column 2.
        return weekday == 1 ? 7 : weekday - 1;
    }
    return weekday;
}

int calendarRowUnits(int firstWeekday, int monthLength, int weekStart) {
    // Blank cells before day 1 count too: 31 days from column 7 take 6 + 31 = 37 cells, over the
    // 35 of five weeks.
    const int cells = calendarColumn(firstWeekday, weekStart) - 1 + monthLength;
    return cells > 35 ? 8 : 7;
}

int calendarRowSpacing(const QString& text) {
    const double value = fw::Val(text);
    return std::isfinite(value) ? fw::truncToInt(value) : 5;
}

int calendarWidth(int gap, int cellWidth) {
    return 7 * cellWidth + 6 * gap;
}

} // namespace slproc

namespace slproc::Module1 {

int getCalenderWidth(int /*monitor*/) {
    CalendarMeasure measure;
    const int gap = fw::truncToInt(measure.g().StringWidth(QStringLiteral("W")));
    // Doubled before the fraction is dropped: a width of 10.6 gives 21, not 20.
    const int cell = fw::truncToInt(measure.g().StringWidth(QStringLiteral("00")) * 2);
    return calendarWidth(gap, cell);
}

int getCalendarHeight(int /*monitor*/, const fw::Date& firstDay, int weekStart) {
    CalendarMeasure measure;
    const int spacing = calendarRowSpacing(spnCalSpacing);
    // The month of the day given, so the two always agree.
    const int length = fw::daysInMonth(firstDay.Year(), firstDay.Month());
    // 64-bit, because a huge spacing from the profile could overflow int when added or multiplied
    // by 8.
    const qint64 rowUnit = qint64(measure.g().StringHeight(QStringLiteral("S"), 100)) + spacing;
    const qint64 height = calendarRowUnits(firstDay.DayOfWeek(), length, weekStart) * rowUnit;
    return int(std::clamp<qint64>(height, INT_MIN, INT_MAX));
}

} // namespace slproc::Module1
