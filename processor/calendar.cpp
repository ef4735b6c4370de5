/*
 * Draws a month calendar onto a monitor's picture, optionally over a tinted panel. Drawing is
 * split from placing: drawMonthCalendar reads the settings and measures the font, layoutCalendar
 * turns those measurements into a list of positioned texts without touching a picture, and the
 * list is then drawn in order. The tint has to come first, because it can replace the picture and
 * would otherwise cover the text. The Sunday and Monday versions differ only in the week start
 * they pass.
 */
#include "processor/calendar.h"

#include "processor/overlays.h"
#include "processor/overlaystate.h"

#include "platform/core/conversions.h"
#include "platform/pictures/effects.h"
#include "platform/pictures/graphics.h"

#include <algorithm>
#include <array>
#include <climits>

namespace slproc {

namespace {

// Positions are summed in 64 bits and pinned to the int range here, so extreme settings push a
// text to the limit instead of wrapping round.
int clampToInt(qint64 value) {
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

} // namespace

QString calendarMonthName(int month) {
    static const std::array<const char*, 12> kNames = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? QLatin1String(kNames[std::size_t(month - 1)]) : QString();
}

// The left side gets 5 pixels more than the margin. For x0 100, y0 50, width 200, height 150 and
// margin 10 the panel starts at 85, 40 and measures 225 by 170, which leaves 15 on the left and 10
// on the right.
QRect calendarPanel(int x0, int y0, int width, int height, int margin) {
    const qint64 t = margin;
    return QRect(clampToInt(x0 - 5 - t), clampToInt(y0 - t), clampToInt(width + 5 + 2 * t),
                 clampToInt(height + 2 * t));
}

// 35 gives 0.35; values below 0 or above 100 are held at 0 and 1.
double calendarOpacity(float percent) {
    return std::clamp(double(percent) / 100.0, 0.0, 1.0);
}

// Each row lies one line height plus the spacing below the previous one. With y0 10, line height
// 20 and spacing 5 the title is at 30, the weekday letters at 55 and the first days at 80.
std::vector<CalendarText> layoutCalendar(int x0, int y0, int spacing, const CalendarMetrics& m,
                                         int year, int month, int today, int weekStart) {
    std::vector<CalendarText> texts;
    const qint64 L = m.lineHeight, s = spacing;
    const qint64 P = qint64(m.cellWidth) + m.gap;
    const auto add = [&](CalendarRole role, const QString& text, qint64 x, qint64 y) {
        const QPoint at(clampToInt(x), clampToInt(y));
        texts.push_back({role, text, at, at + QPoint(1, 1)});
    };

    const qint64 titleY = y0 + L;
    const qint64 weekdayY = titleY + L + s;
    const char* letters = weekStart == kMondayFirst ? "MTWTFSS" : "SMTWTFS";
    for (int c = 0; c < 7; ++c) {
        add(CalendarRole::Weekday, QString(QLatin1Char(letters[c])), x0 + c * P, weekdayY);
    }

    const QString title = calendarMonthName(month) + QLatin1Char(' ') + QString::number(year);
    // Three column steps from x0 is where the fourth of the seven columns starts. With x0 100, a
    // step of 40 and a title 90 wide, the centre is 220 and the title starts at 175.
    const double centre = double(x0) + 3.0 * double(P);
    CalendarText titleText{
        CalendarRole::Title, title,
        QPoint(fw::truncToInt(centre - m.titleWidth / 2.0), clampToInt(titleY)),
        QPoint(fw::truncToInt(centre - m.titleWidth / 2.0 + 1), clampToInt(titleY + 1))};
    texts.push_back(titleText);

    // Columns count from 1 to 7, hence the col - 1 below and the wrap at 8. A 31-day month that
    // starts in column 7 puts day 1 alone in its row and needs six rows.
    int col = calendarColumn(fw::firstWeekdayOfMonth(year, month), weekStart);
    qint64 x = x0 + (col - 1) * P;
    qint64 y = weekdayY + L + s;
    const int length = fw::daysInMonth(year, month);
    for (int day = 1; day <= length; ++day) {
        // Today is a plain day number, so the year and month passed in must be those of the
        // current date for the right cell to stand out.
        add(day == today ? CalendarRole::Today : CalendarRole::Day, QString::number(day), x, y);
        x += P;
        if (++col == 8) {
            col = 1;
            x = x0;
            y += L + s;
        }
    }
    return texts;
}

void drawMonthCalendar(int monitor, const fw::Date& today, int weekStart) {
    using namespace Module1;
    if (!chkCalDisplay) {
        return;
    }
    fw::PicturePtr target = monitorPicture(monitor);
    const int year = today.Year();
    const int month = today.Month();
    const fw::Date firstDay(year, month, 1);
    const int spacing = calendarRowSpacing(spnCalSpacing);
    const int width = getCalenderWidth(monitor);
    const int height = getCalendarHeight(monitor, firstDay, weekStart);
    const int x0 = fw::truncToInt(fw::Val(spnCalX));
    const int y0 = fw::truncToInt(fw::Val(spnCalY));

    if (chkCalBackTint) {
        const QRect panel = calendarPanel(x0, y0, width, height, spnCalTintSpacing);
        auto mask = std::make_shared<fw::Picture>(target->Width(), target->Height());
        mask->graphics().ForeColor = QColor(0, 0, 0);
        mask->graphics().FillRect(panel.x(), panel.y(), panel.width(), panel.height());
        auto tint = std::make_shared<fw::Picture>(target->Width(), target->Height());
        tint->graphics().ForeColor = colCalTintCol;
        tint->graphics().FillRect(panel.x(), panel.y(), panel.width(), panel.height());
        // A blend that makes nothing leaves the picture as it was.
        if (auto blended =
                fw::BlendEffect::Apply(target, tint, calendarOpacity(spnCalTintOpacity), mask)) {
            target = std::move(blended);
            // The blend result is a separate picture, so it has to go into the store as well; the
            // text below is then drawn into the same picture the store holds.
            imageStore[static_cast<std::size_t>(monitor)] = target;
        }
    }

    // Taken only after the tint, since target may point to a different picture by then.
    fw::Graphics& g = target->graphics();
    g.TextFont = cboCalFont;
    g.TextSize = fw::Val(spnCalFontSize);
    // Font, size and weight must be set before measuring. The widths are those of the plain
    // weight, even for texts that are later drawn bold.
    g.Bold = false;
    CalendarMetrics metrics;
    metrics.lineHeight = g.StringHeight(QStringLiteral("S"), 100);
    metrics.gap = fw::truncToInt(g.StringWidth(QStringLiteral("W")));
    metrics.cellWidth = fw::truncToInt(g.StringWidth(QStringLiteral("00")) * 2);
    // Must be put together exactly as in layoutCalendar, or the measured width no longer fits the
    // title being centred.
    const QString title = calendarMonthName(month) + QLatin1Char(' ') + QString::number(year);
    metrics.titleWidth = fw::truncToInt(g.StringWidth(title));

    for (const CalendarText& t :
         layoutCalendar(x0, y0, spacing, metrics, year, month, today.Day(), weekStart)) {
        g.Bold = t.bold();
        // The shadow goes first so that the text, one pixel up and to the left, covers it.
        if (chkCalDropShadow) {
            g.ForeColor = colCalShadowCol;
            g.DrawString(t.text, t.shadowAt.x(), t.shadowAt.y());
        }
        g.ForeColor = t.role == CalendarRole::Today ? colCalCurrentDay : colCalText;
        g.DrawString(t.text, t.at.x(), t.at.y());
    }
    g.Bold = false;
}

} // namespace slproc

namespace slproc::Module1 {

void displayCalendar(int monitor) {
    drawMonthCalendar(monitor, fw::Date(), kSundayFirst);
}

void displayCalendarMonday(int monitor) {
    drawMonthCalendar(monitor, fw::Date(), kMondayFirst);
}

} // namespace slproc::Module1
