#pragma once
// The month calendar: its grid (which column a day falls in, how many rows the month needs),
// its sizes, and where each of its texts goes.

#include "platform/core/date.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

namespace slproc {

// The grid's first weekday: 1 Sunday first, 2 Monday first.
inline constexpr int kSundayFirst = 1;
inline constexpr int kMondayFirst = 2;

// The English month name of month 1..12.
QString calendarMonthName(int month);
// The column (1 to 7) of a weekday (1 Sunday .. 7 Saturday) in the grid.
int calendarColumn(int weekday, int weekStart);
// 8 row units when the month's days, from its first day's column on, need a sixth week row,
// else 7 (title, weekday letters and five week rows).
int calendarRowUnits(int firstWeekday, int monthLength, int weekStart);
// The extra space between rows: the text's number (none is 0), 5 when it is no usable number.
int calendarRowSpacing(const QString& text);
// Seven cells and the six gaps between them.
int calendarWidth(int gap, int cellWidth);
// The panel around a calendar of width x height at (x0, y0): margin pixels beyond it on every
// side and 5 more on the left.
QRect calendarPanel(int x0, int y0, int width, int height, int margin);
// The panel's opacity: the percentage as a fraction, limited to 0..1.
double calendarOpacity(float percent);

// Font measures the layout needs, all in pixels.
struct CalendarMetrics {
    int lineHeight = 0; // height of "S" wrapped at 100
    int gap = 0;        // width of "W"
    int cellWidth = 0;  // twice the width of "00"
    int titleWidth = 0; // the title's width in regular weight
};

enum class CalendarRole { Title, Weekday, Day, Today };

struct CalendarText {
    CalendarRole role;
    QString text;
    QPoint at;       // left end of the baseline
    QPoint shadowAt; // where its shadow goes
    bool bold() const { return role == CalendarRole::Title || role == CalendarRole::Today; }
};

// The calendar's texts in drawing order: the weekday letters, the title centred on the left
// edge of the fourth column, then the days, today marked.
std::vector<CalendarText> layoutCalendar(int x0, int y0, int spacing, const CalendarMetrics& m,
                                         int year, int month, int today, int weekStart);

// The calendar of today's month on the monitor's picture, from the profile in force.
void drawMonthCalendar(int monitor, const fw::Date& today, int weekStart);

} // namespace slproc
