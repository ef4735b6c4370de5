// The rules behind the preferences window's controls: the arrows of the numeric fields, the
// timer unit button and the delimiters that are refused.
#include "main/ui/preferences/rules/preferencesrules.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace skyloom::prefs;

namespace {

// Tests the rules as plain functions from text to text, with no window involved. An arrow rule
// says how a field's content changes on one press up or down, toggleTimerUnit() works out caption,
// interval, period and debug text in one go, and refusedDelimiter() returns the offending
// character that delimiterRefusal() then puts into words. The expected values are literals, so a
// changed bound shows up as a failing case.
struct ArrowCase {
    const char* what;
    ArrowRule rule;
    bool up;
    QString before;
    QString after;
};

} // namespace

TEST(PreferencesRules, ArrowsStepWithinTheirBoundsAndTheirOwnRules) {
    // The two directions test different bounds. For the cpu field, up at 150 falls back to the
    // maximum 99, but down at 150 just gives 149. For the width, down at "abc" gives the minimum
    // 16, while up reads the text as 0 and gives 1, below that minimum. Fractions are rounded
    // before the step: 4.6 becomes 5 and then 6.
    const ArrowCase cases[] = {
        {"interval down at 15 in seconds", changeEveryArrows(true), false, u"15"_s, u"15"_s},
        {"interval down at 15 in minutes", changeEveryArrows(false), false, u"15"_s, u"14"_s},
        {"interval down at 1 in minutes", changeEveryArrows(false), false, u"1"_s, u"1"_s},
        {"interval down at 3 in seconds", changeEveryArrows(true), false, u"3"_s, u"15"_s},
        {"interval up at 9999", changeEveryArrows(false), true, u"9999"_s, u"9999"_s},
        {"cpu up at 99", cpuDelayArrows(), true, u"99"_s, u"99"_s},
        {"cpu up at 150", cpuDelayArrows(), true, u"150"_s, u"99"_s},
        {"cpu down at 150 tests no maximum", cpuDelayArrows(), false, u"150"_s, u"149"_s},
        {"cpu down at 0", cpuDelayArrows(), false, u"0"_s, u"1"_s},
        {"width down at 20", smallSizeArrows(), false, u"20"_s, u"19"_s},
        {"width down at 16", smallSizeArrows(), false, u"16"_s, u"16"_s},
        {"width down at abc", smallSizeArrows(), false, u"abc"_s, u"16"_s},
        {"width up at abc reads 0", smallSizeArrows(), true, u"abc"_s, u"1"_s},
        {"width up past any number", smallSizeArrows(), true, u"1e400"_s, u"17"_s},
        {"interval up past any number", changeEveryArrows(false), true, u"1e400"_s, u"61"_s},
        {"delay down at 0", changeAfterArrows(), false, u"0"_s, u"0"_s},
        {"delay up at 10", changeAfterArrows(), true, u"10"_s, u"10"_s},
        {"delay up at 4.6 made whole", changeAfterArrows(), true, u"4.6"_s, u"6"_s},
        {"hours up at 60", categoryHoursArrows(), true, u"60"_s, u"60"_s},
        {"days up at 180", scheduleDaysArrows(), true, u"180"_s, u"180"_s},
        {"desktop width up at 99908", multiMonWidthArrows(1280), true, u"99908"_s, u"99909"_s},
        {"desktop width up at 99909", multiMonWidthArrows(1280), true, u"99909"_s, u"99999"_s},
        {"desktop width up at 99999", multiMonWidthArrows(1280), true, u"99999"_s, u"99999"_s},
        {"desktop width down at 1000", multiMonWidthArrows(1280), false, u"1000"_s, u"1280"_s},
    };
    for (const ArrowCase& c : cases) {
        // The rule holds the bounds for both directions; the flag of the case picks the function
        // that applies them.
        const QString after = c.up ? arrowUp(c.before, c.rule) : arrowDown(c.before, c.rule);
        EXPECT_EQ(after, c.after) << c.what;
    }
}

TEST(PreferencesRules, TheTimerUnitButtonSwitchesUnitPeriodAndTexts) {
    // Going from minutes to seconds raises 5 to the lower bound of 15, and the period follows the
    // interval: 15 x 1000 = 15000.
    const TimerUnit seconds = toggleTimerUnit(u"M"_s, u"5"_s);
    EXPECT_EQ(seconds.caption, u"S"_s);
    EXPECT_EQ(seconds.interval, u"15"_s);
    EXPECT_EQ(seconds.periodMs, 15000);
    EXPECT_EQ(seconds.debug, u"Timer method changed to seconds"_s);

    // The caption is accepted in lower case too. In minutes the period stays at 60000 whatever the
    // interval says: 15 does not give 15 x 60000.
    const TimerUnit minutes = toggleTimerUnit(u"s"_s, u"15"_s);
    EXPECT_EQ(minutes.caption, u"M"_s);
    EXPECT_EQ(minutes.interval, u"15"_s);
    EXPECT_EQ(minutes.periodMs, 60000);
    EXPECT_EQ(minutes.debug, u"Timer method changed to minutes"_s);

    EXPECT_EQ(toggleTimerUnit(u"M"_s, u"abc"_s).interval, u"15"_s);
    EXPECT_EQ(toggleTimerUnit(u"M"_s, u"abc"_s).periodMs, 15000);
    // 90 lies above the lower bound and is kept, which gives 90 x 1000. The value in the last case
    // would give 9999999000, more than a 32-bit int can hold, and the period falls back to 1000.
    EXPECT_EQ(toggleTimerUnit(u"M"_s, u"90"_s).periodMs, 90000);
    // A period no timer can take.
    EXPECT_EQ(toggleTimerUnit(u"M"_s, u"9999999"_s).periodMs, 1000);
}

TEST(PreferencesRules, DelimitersThatWouldBreakFilesOrNamesAreRefused) {
    // The empty text is accepted as well, so callers must be ready for a delimiter of no length.
    for (const QString& fine : {u";"_s, u","_s, u" "_s, u""_s, u"-"_s}) {
        EXPECT_FALSE(refusedDelimiter(fine)) << fine.toStdString();
    }
    const std::pair<QString, QChar> refused[] = {
        {u"|"_s, u'|'}, {u"/"_s, u'/'}, {u"\\"_s, u'\\'}, {u"."_s, u'.'},
        {u"{"_s, u'{'}, {u"}"_s, u'}'}, {u"\t"_s, u'\t'}, {u"\n"_s, u'\n'},
    };
    for (const auto& [text, c] : refused) {
        // The result names the character that was refused, not just the fact, because the message
        // needs it.
        EXPECT_EQ(refusedDelimiter(text), std::optional<QChar>(c)) << text.toStdString();
    }
    // The pipe is named by a word in the message, while the slash is quoted as it is.
    EXPECT_EQ(delimiterRefusal(u'|'), u"The Pipe character cannot be used as a delimiter"_s);
    EXPECT_EQ(delimiterRefusal(u'/'), u"The \"/\" character cannot be used as a delimiter"_s);
}
