/*
 * Works out what a press in the preferences window leaves behind, from plain texts and numbers and
 * without touching a control. An arrow press reads the field's text, moves it by one, applies the
 * bounds of the field's ArrowRule and returns the new text. The unit button and the delimiter
 * check work the same way, returning a result for the caller to apply. Nothing is kept between
 * calls.
 */
#include "main/ui/preferences/rules/preferencesrules.h"

#include "platform/core/conversions.h"
#include "platform/core/timer.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace skyloom::prefs {

namespace {

// The fallback serves numbers out of range, not text without a number: "abc" reads as 0, so a
// press up gives 1 even where unreadable is 60.
int readOrFallback(const QString& text, const ArrowRule& rule) {
    if (const std::optional<int> value = fieldNumber(text)) {
        return *value;
    }
    return rule.unreadable ? *rule.unreadable : fw::roundToInt(fw::Val(text));
}

} // namespace

std::optional<int> fieldNumber(const QString& text) {
    const double value = fw::Round(fw::Val(text));
    // One step either way must stay a whole number too.
    if (!std::isfinite(value) || value > std::numeric_limits<int>::max() - 1 ||
        value < std::numeric_limits<int>::min() + 1) {
        return std::nullopt;
    }
    return int(value);
}

QString arrowUp(const QString& text, const ArrowRule& rule) {
    int value = readOrFallback(text, rule);
    if (value < std::numeric_limits<int>::max()) {
        value += 1;
    }
    // With multiMonWidthArrows, 99908 goes to 99909, but the next press gives 99910, which is
    // above upLimit and becomes 99999.
    if (value > rule.upLimit.value_or(rule.maximum)) {
        value = rule.maximum;
    }
    return QString::number(value);
}

QString arrowDown(const QString& text, const ArrowRule& rule) {
    int value = readOrFallback(text, rule);
    if (value > std::numeric_limits<int>::min()) {
        value -= 1;
    }
    if (value < rule.minimum) {
        value = rule.minimum;
    }
    // Tested after the minimum, so the higher bound wins: in seconds, 15 goes to 14, passes the
    // minimum of 1 and returns to 15.
    if (rule.downFloor && value < *rule.downFloor) {
        value = *rule.downFloor;
    }
    return QString::number(value);
}

ArrowRule cpuDelayArrows() {
    return {1, 99, {}, {}, {}};
}

ArrowRule changeEveryArrows(bool seconds) {
    ArrowRule rule{1, 9999, {}, {}, 60};
    if (seconds) {
        rule.downFloor = kLeastSeconds;
    }
    return rule;
}

ArrowRule changeAfterArrows() {
    return {0, 10, {}, {}, {}};
}

ArrowRule smallSizeArrows() {
    return {1, 9999, {}, 16, 16};
}

ArrowRule categoryHoursArrows() {
    return {1, 60, {}, {}, {}};
}

ArrowRule multiMonWidthArrows(int monitor1) {
    return {monitor1, 99999, 99909, {}, {}};
}

ArrowRule scheduleDaysArrows() {
    return {0, 180, {}, {}, {}};
}

TimerUnit toggleTimerUnit(const QString& caption, const QString& interval) {
    TimerUnit unit;
    if (caption.compare(u"S"_s, Qt::CaseInsensitive) == 0) {
        unit.caption = u"M"_s;
        unit.interval = interval;
        unit.periodMs = fw::minuteMs();
        unit.debug = u"Timer method changed to minutes"_s;
        return unit;
    }
    unit.caption = u"S"_s;
    unit.interval = fw::Val(interval) < kLeastSeconds ? QString::number(kLeastSeconds) : interval;
    const double period = fw::Val(unit.interval) * 1000.0;
    // In seconds one period spans the whole interval: "5" is raised to "15" and gives 15000 ms. A
    // period beyond int, as from 2147484 seconds, becomes 1000 ms instead of overflowing.
    unit.periodMs =
        period >= 1 && period <= std::numeric_limits<int>::max() ? fw::truncToInt(period) : 1000;
    unit.debug = u"Timer method changed to seconds"_s;
    return unit;
}

bool tickRunsAfter(bool every, bool atStartUp, bool tickRan) {
    return every || !atStartUp || tickRan;
}

std::optional<QChar> refusedDelimiter(const QString& text) {
    static const QString refused = u"|/\\.{}"_s;
    // The first refused character in the text's own order is returned, so "a/|" gives "/".
    for (const QChar c : text) {
        if (refused.contains(c) || c.category() == QChar::Other_Control) {
            return c;
        }
    }
    return std::nullopt;
}

QString delimiterRefusal(QChar refused) {
    if (refused == u'|') {
        return u"The Pipe character cannot be used as a delimiter"_s;
    }
    return u"The \""_s + refused + u"\" character cannot be used as a delimiter"_s;
}

} // namespace skyloom::prefs
