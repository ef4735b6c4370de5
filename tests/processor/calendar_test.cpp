/*
 * Checks the month calendar in two stages: first the arithmetic of columns, row counts, sizes and
 * text positions, then the drawing, by looking for coloured pixels. The arithmetic tests need no
 * picture and compare with figures worked out by hand. The drawing tests share a fixture that
 * fills the Module1 settings and puts a black picture in imageStore[4] before drawMonthCalendar
 * runs. It measures the font itself, so the expected cells follow the installed font. June 2024
 * recurs because it starts on a Saturday and so needs six week rows from Sunday but five from
 * Monday.
 */
#include "processor/calendar.h"
#include "processor/overlays.h"
#include "processor/overlaystate.h"

#include "inkpictures.h"

#include "platform/pictures/graphics.h"

#include <gtest/gtest.h>

using testsupport::filledPicture;

namespace {

using namespace slproc;

TEST(CalendarGrid, ColumnOfTheFirstDay) {
    // Weekday 1 Sunday .. 7 Saturday.
    const int sundayFirst[] = {1, 2, 3, 4, 5, 6, 7};
    const int mondayFirst[] = {7, 1, 2, 3, 4, 5, 6};
    // With Monday first the column is the weekday moved back by one and wrapped: Monday, 2, goes
    // to column 1 and Sunday, 1, to column 7.
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(calendarColumn(d, kSundayFirst), sundayFirst[d - 1]) << d;
        EXPECT_EQ(calendarColumn(d, kMondayFirst), mondayFirst[d - 1]) << d;
    }
}

TEST(CalendarGrid, RowUnitsOverFirstWeekdayMonthLengthAndWeekStart) {
    enum { Sun = 1, Mon, Tue, Wed, Thu, Fri, Sat };
    struct Case {
        int first, length, weekStart, units;
    };
    // The units are the week rows plus two lines for title and weekday names, with at least five
    // week rows counted. Saturday with 30 days, Sunday first, takes 6 blanks + 30 = 36 cells, so 6
    // rows and 8 units. Sunday with 28 days fills exactly four rows yet still gives 7.
    const Case cases[] = {
        {Sun, 31, kSundayFirst, 7}, {Thu, 31, kSundayFirst, 7}, {Fri, 31, kSundayFirst, 8},
        {Sat, 31, kSundayFirst, 8}, {Fri, 30, kSundayFirst, 7}, {Sat, 30, kSundayFirst, 8},
        {Sun, 28, kSundayFirst, 7}, {Sat, 29, kSundayFirst, 7}, {Fri, 31, kMondayFirst, 7},
        {Sat, 31, kMondayFirst, 8}, {Sun, 31, kMondayFirst, 8}, {Sat, 30, kMondayFirst, 7},
        {Sun, 30, kMondayFirst, 8}, {Mon, 28, kMondayFirst, 7}, {Sun, 29, kMondayFirst, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calendarRowUnits(c.first, c.length, c.weekStart), c.units)
            << c.first << " " << c.length << " " << c.weekStart;
    }
}

TEST(CalendarGrid, SizesSpacingPanelAndOpacity) {
    // Seven cells of 26 and six gaps of 11: 182 + 66 = 248, with no gap after the last column.
    EXPECT_EQ(calendarWidth(11, 26), 248);
    EXPECT_EQ(calendarRowSpacing(QString()), 0);
    // Text that is no number counts as 0 and a fraction is cut off, but a number too large to hold
    // falls back to 5.
    EXPECT_EQ(calendarRowSpacing(QStringLiteral("wide")), 0);
    EXPECT_EQ(calendarRowSpacing(QStringLiteral("7.8")), 7);
    EXPECT_EQ(calendarRowSpacing(QStringLiteral("1e999")), 5);
    // The margin of 10 goes on all four sides, and the left side gets 5 more: x = 100 - 15 = 85,
    // width = 248 + 25 = 273, height = 160 + 20 = 180.
    EXPECT_EQ(calendarPanel(100, 50, 248, 160, 10), QRect(85, 40, 273, 180));
    EXPECT_DOUBLE_EQ(calendarOpacity(50), 0.5);
    EXPECT_DOUBLE_EQ(calendarOpacity(150), 1.0);
    EXPECT_DOUBLE_EQ(calendarOpacity(-20), 0.0);
}

int countDays(int year, int month) {
    int days = 0;
    // Today is passed as 0, which matches no day, so the whole month comes back with the role Day
    // and none is missed by the count.
    for (const CalendarText& t : layoutCalendar(0, 0, 0, {10, 5, 20, 50}, year, month, 0, 1)) {
        days += t.role == CalendarRole::Day ? 1 : 0;
    }
    return days;
}

TEST(CalendarLayout, FebruaryOfLeapAndCenturyYears) {
    EXPECT_EQ(countDays(2000, 2), 29);
    EXPECT_EQ(countDays(2024, 2), 29);
    // Years divisible by 100 are leap years only when 400 divides them too: 2000 is one, 1900 and
    // 2100 are not.
    EXPECT_EQ(countDays(1900, 2), 28);
    EXPECT_EQ(countDays(2100, 2), 28);
    EXPECT_EQ(countDays(2024, 6), 30);
    EXPECT_EQ(countDays(2024, 7), 31);
}

// Returns the nth entry with this role and text, in layout order, or nullptr if there are fewer.
// The count falls only on a full match, because && stops before --nth otherwise. The pointer
// refers into texts, so the vector must outlive it.
const CalendarText* find(const std::vector<CalendarText>& texts, CalendarRole role,
                         const QString& text, int nth = 1) {
    for (const CalendarText& t : texts) {
        if (t.role == role && t.text == text && --nth == 0) {
            return &t;
        }
    }
    return nullptr;
}

TEST(CalendarLayout, June2024InBothWeekStarts) {
    // June 2024 begins on a Saturday and has 30 days. x0 = 40, y0 = 30, L = 14, s = 5,
    // P = 26 + 11 = 37.
    const CalendarMetrics m{14, 11, 26, 90};
    const int x0 = 40, y0 = 30, L = 14, s = 5, P = 37;
    // Baseline of week row r, counted from 1. The title at y0 + L and the weekday names at y0 + 2L
    // + s come first, so row 1 is at 30 + 3 * 14 + 2 * 5 = 82.
    const auto rowY = [&](int r) {
        return y0 + (r + 2) * L + (r + 1) * s;
    };
    const QString jun = QStringLiteral("June 2024");

    const auto sun = layoutCalendar(x0, y0, s, m, 2024, 6, 15, kSundayFirst);
    // Weekday names, title and days; the 15th is among the 30 although its role is Today.
    ASSERT_EQ(sun.size(), 7u + 1u + 30u);
    // The title, 90 wide, is centred on the left edge of the fourth column, x0 + 3P = 151, which
    // puts its start at 106.
    EXPECT_EQ(find(sun, CalendarRole::Title, jun)->at, QPoint(40 + 3 * 37 - 45, y0 + L));
    EXPECT_EQ(find(sun, CalendarRole::Title, jun)->shadowAt,
              QPoint(40 + 3 * 37 - 45 + 1, y0 + L + 1));
    EXPECT_EQ(find(sun, CalendarRole::Weekday, QStringLiteral("S"), 1)->at,
              QPoint(x0, y0 + 2 * L + s));
    // Saturday and Sunday share the letter S, so the second match is Saturday here and Sunday in
    // the Monday layout below.
    EXPECT_EQ(find(sun, CalendarRole::Weekday, QStringLiteral("S"), 2)->at,
              QPoint(x0 + 6 * P, y0 + 2 * L + s));
    EXPECT_EQ(find(sun, CalendarRole::Day, QStringLiteral("1"))->at, QPoint(x0 + 6 * P, rowY(1)));
    EXPECT_EQ(find(sun, CalendarRole::Day, QStringLiteral("2"))->at, QPoint(x0, rowY(2)));
    // Saturdays fall on 1, 8 and 15, hence row 3 of the last column.
    EXPECT_EQ(find(sun, CalendarRole::Today, QStringLiteral("15"))->at,
              QPoint(x0 + 6 * P, rowY(3)));
    // Sundays run 2, 9, 16, 23, 30 from row 2 on, so the 30th stands alone in a sixth row.
    EXPECT_EQ(find(sun, CalendarRole::Day, QStringLiteral("30"))->at, QPoint(x0, rowY(6)));

    const auto mon = layoutCalendar(x0, y0, s, m, 2024, 6, 15, kMondayFirst);
    EXPECT_EQ(find(mon, CalendarRole::Weekday, QStringLiteral("M"))->at,
              QPoint(x0, y0 + 2 * L + s));
    EXPECT_EQ(find(mon, CalendarRole::Weekday, QStringLiteral("S"), 2)->at,
              QPoint(x0 + 6 * P, y0 + 2 * L + s));
    EXPECT_EQ(find(mon, CalendarRole::Day, QStringLiteral("1"))->at, QPoint(x0 + 5 * P, rowY(1)));
    EXPECT_EQ(find(mon, CalendarRole::Day, QStringLiteral("3"))->at, QPoint(x0, rowY(2)));
    EXPECT_EQ(find(mon, CalendarRole::Day, QStringLiteral("30"))->at, QPoint(x0 + 6 * P, rowY(5)));
    EXPECT_EQ(find(mon, CalendarRole::Title, jun)->at, find(sun, CalendarRole::Title, jun)->at);

    // July 2024 begins on a Monday: day 1 in the first column here, the second with Sunday first.
    const auto july = layoutCalendar(x0, y0, s, m, 2024, 7, 0, kMondayFirst);
    EXPECT_EQ(find(july, CalendarRole::Day, QStringLiteral("1"))->at, QPoint(x0, rowY(1)));
    const auto julySun = layoutCalendar(x0, y0, s, m, 2024, 7, 0, kSundayFirst);
    EXPECT_EQ(find(julySun, CalendarRole::Day, QStringLiteral("1"))->at, QPoint(x0 + P, rowY(1)));
}

// Sets the calendar settings afresh before each test, so a test may change any of those without
// affecting the next. L and P are the line height and column pitch that the expected positions are
// built from.
class MonthCalendar : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace Module1;
        chkCalDisplay = true;
        chkCalDropShadow = chkCalBackTint = false;
        cboCalFont = QStringLiteral("DejaVu Sans");
        spnCalFontSize = QStringLiteral("12");
        spnCalX = QStringLiteral("40");
        spnCalY = QStringLiteral("30");
        spnCalSpacing = QStringLiteral("5");
        colCalText = QColor(255, 255, 255);
        colCalCurrentDay = QColor(255, 255, 0);
        colCalShadowCol = QColor(255, 0, 0);
        colCalTintCol = QColor(200, 0, 0);
        spnCalTintSpacing = 10;
        spnCalTintOpacity = 50;
        imageStore[4] = filledPicture(400, 300, Qt::black);
        // The measures the calendar takes, from the same font.
        fw::Picture probe(10, 10);
        fw::Graphics& g = probe.graphics();
        g.TextFont = cboCalFont;
        g.TextSize = 12;
        L = g.StringHeight(QStringLiteral("S"), 100);
        // The width is doubled before it is cut to a whole number, and the gap is cut separately.
        // The order matters: a width of 13.6 gives 27, while cutting first would give 26.
        P = int(g.StringWidth(QStringLiteral("00")) * 2) + int(g.StringWidth(QStringLiteral("W")));
    }
    void TearDown() override { Module1::imageStore[4].reset(); }

    // The cell of week row r (1..6), column c (1..7): from its baseline up one line.
    QRect cell(int r, int c) const {
        // The numbers 30, 5 and 40 here and below repeat spnCalY, spnCalSpacing and spnCalX from
        // SetUp and must change with them.
        const int baseline = 30 + (r + 2) * L + (r + 1) * 5;
        // Ends one pixel below the baseline and 4 pixels short of the next column, so ink from a
        // neighbouring day is not counted.
        return QRect(40 + (c - 1) * P, baseline - L + 2, P - 4, L);
    }
    bool inked(const QRect& area) const {
        return !inktest::inkBounds(*Module1::imageStore[4], area, Qt::black).isEmpty();
    }

    int L = 0;
    int P = 0;
};

TEST_F(MonthCalendar, SundayFirstJune2024) {
    drawMonthCalendar(4, fw::Date(2024, 6, 15), kSundayFirst);
    EXPECT_FALSE(inked(cell(1, 1)));
    EXPECT_FALSE(inked(cell(1, 6)));
    EXPECT_TRUE(inked(cell(1, 7))); // 1
    EXPECT_TRUE(inked(cell(2, 1))); // 2
    EXPECT_TRUE(inked(cell(6, 1))); // 30
    EXPECT_FALSE(inked(cell(6, 2)));
    // Day 1 stands at the left of its cell.
    const QRect one = inktest::inkBounds(*Module1::imageStore[4], cell(1, 7), Qt::black);
    // The tolerance allows for the blank edge a glyph carries on its left.
    EXPECT_NEAR(one.left(), 40 + 6 * P, 3);
    // Today, 15, in its own colour in row 3, column 7.
    EXPECT_GT(inktest::countColour(*Module1::imageStore[4], cell(3, 7), QColor(255, 255, 0)), 0);
    EXPECT_EQ(inktest::countColour(*Module1::imageStore[4], cell(3, 6), QColor(255, 255, 0)), 0);
    // Eight units, each a line plus the spacing; the Monday layout of the same month takes seven.
    EXPECT_EQ(Module1::getCalendarHeight(4, fw::Date(2024, 6, 1), kSundayFirst), 8 * (L + 5));
}

TEST_F(MonthCalendar, MondayFirstJune2024) {
    drawMonthCalendar(4, fw::Date(2024, 6, 15), kMondayFirst);
    EXPECT_FALSE(inked(cell(1, 5)));
    EXPECT_TRUE(inked(cell(1, 6))); // 1
    EXPECT_TRUE(inked(cell(1, 7))); // 2
    EXPECT_TRUE(inked(cell(2, 1))); // 3
    EXPECT_TRUE(inked(cell(5, 7))); // 30
    EXPECT_FALSE(inked(cell(6, 1)));
    EXPECT_GT(inktest::countColour(*Module1::imageStore[4], cell(3, 6), QColor(255, 255, 0)), 0);
    EXPECT_EQ(Module1::getCalendarHeight(4, fw::Date(2024, 6, 1), kMondayFirst), 7 * (L + 5));
}

TEST_F(MonthCalendar, TintedPanelBlendsBehindTheCalendar) {
    using namespace Module1;
    chkCalBackTint = true;
    // This second handle keeps the old picture alive, so the new one cannot reappear at the same
    // address and look unchanged.
    const fw::PicturePtr before = imageStore[4];
    drawMonthCalendar(4, fw::Date(2024, 6, 15), kSundayFirst);
    EXPECT_NE(imageStore[4], before);
    const int W = getCalenderWidth(4);
    const int H = getCalendarHeight(4, fw::Date(2024, 6, 1), kSundayFirst);
    const QRect panel = calendarPanel(40, 30, W, H, 10);
    const QColor half = imageStore[4]->Pixel(panel.left(), panel.top());
    // Half of the tint's red 200 over black is 100. The corner holds no text, since the panel
    // starts 15 pixels left of the calendar and 10 above it.
    EXPECT_NEAR(half.red(), 100, 2);
    EXPECT_EQ(half.green(), 0);
    EXPECT_EQ(imageStore[4]->Pixel(panel.left() - 1, panel.top()), QColor(Qt::black));
    // QRect::right() is the last column inside, so one further must still be black.
    EXPECT_EQ(imageStore[4]->Pixel(panel.right() + 1, panel.bottom()), QColor(Qt::black));
    EXPECT_NEAR(imageStore[4]->Pixel(panel.right(), panel.bottom()).red(), 100, 2);

    // Opacity above 100 % covers fully; below 0 % leaves the picture's colours.
    spnCalTintOpacity = 150;
    // Starts from a black picture again, because the previous drawing already holds a panel that a
    // second tint would blend with.
    imageStore[4] = filledPicture(400, 300, Qt::black);
    drawMonthCalendar(4, fw::Date(2024, 6, 15), kSundayFirst);
    EXPECT_EQ(imageStore[4]->Pixel(panel.left(), panel.top()), QColor(200, 0, 0));
    spnCalTintOpacity = -50;
    imageStore[4] = filledPicture(400, 300, Qt::black);
    drawMonthCalendar(4, fw::Date(2024, 6, 15), kSundayFirst);
    EXPECT_EQ(imageStore[4]->Pixel(panel.left(), panel.top()), QColor(Qt::black));
}

TEST_F(MonthCalendar, OffLeavesThePictureAlone) {
    using namespace Module1;
    chkCalDisplay = false;
    // Tinting would replace the picture, so leaving it on shows that the display switch is tested
    // first.
    chkCalBackTint = true;
    const fw::PicturePtr before = imageStore[4];
    displayCalendar(4);
    displayCalendarMonday(4);
    EXPECT_EQ(imageStore[4], before);
    EXPECT_TRUE(inktest::inkBounds(*before, QRect(0, 0, 400, 300), Qt::black).isEmpty());
}

TEST_F(MonthCalendar, ShadowAndAnOffPictureStart) {
    using namespace Module1;
    chkCalDropShadow = true;
    spnCalX = QStringLiteral("-20");
    drawMonthCalendar(4, fw::Date(2024, 6, 15), kSundayFirst);
    // Pure red can only come from the shadow: the text is white and today is yellow.
    EXPECT_GT(inktest::countColour(*imageStore[4], QRect(0, 0, 400, 300), QColor(255, 0, 0)), 0);
    // Column 1 lies at x = -20: day 2 there is cut off, so row 2's ink starts with day 3.
    const int baseline = 30 + 4 * L + 3 * 5;
    const QRect row =
        inktest::inkBounds(*imageStore[4], QRect(0, baseline - L + 2, 400, L), Qt::black);
    EXPECT_NEAR(row.left(), -20 + P, 3);
}

} // namespace
