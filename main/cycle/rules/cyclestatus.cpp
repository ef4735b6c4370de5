/*
 * Makes status texts from plain values, without touching a window or a timer. countdownLine first
 * settles whether a change can come at all, then turns ticks into milliseconds and those into the
 * shown unit. failureTexts is a plain table from failure kind to texts.
 */
#include "main/cycle/rules/cyclestatus.h"

#include <algorithm>

namespace skyloom::cycle {

QString countdownLine(const CountdownFacts& facts, CountdownWords words) {
    if (!scheduledChangeAhead(facts.every, facts.atStartUp, facts.tickRunning)) {
        return kChangesOffText;
    }
    // An overdue count changes at the next tick; the start makes its change of no delay at once.
    const qint64 ticks =
        words == CountdownWords::StartUp && facts.countdown == 0 ? 0 : std::max(facts.countdown, 1);
    // The product is taken in 64 bits: 40000 ticks of 60000 ms are 2400000000 ms, more than an int
    // holds. The floor of 1 keeps an unset period from giving 0.
    const qint64 ms = ticks * std::max(facts.tickMs, 1);
    const qint64 unitMs = facts.seconds ? 1000 : std::max(facts.minuteMs, 1);
    // Adding unitMs - 1 rounds up: one tick of 10000 ms shown in minutes is (10000 + 59999) /
    // 60000 = 1, not 0. One tick of 90000 ms shown in seconds is 90.
    const QString time =
        QString::number((ms + unitMs - 1) / unitMs) +
        (facts.seconds ? QStringLiteral(" second(s)") : QStringLiteral(" minute(s)"));
    switch (words) {
    case CountdownWords::Cycle:
        return QStringLiteral("Next wallpaper cycle in ") + time;
    case CountdownWords::Change:
        return (facts.seconds ? QStringLiteral("Next wallpaper change scheduled in ")
                              : QStringLiteral("Next wallpaper change in ")) +
               time;
    case CountdownWords::StartUp:
        break;
    }
    return QStringLiteral("Start up wallpaper cycle in ") + time;
}

FailureTexts failureTexts(FailureKind kind) {
    switch (kind) {
    case FailureKind::TypeMismatch:
        return {QStringLiteral("An error occurred (1) whilst attempting to change wallpapers"),
                QStringLiteral("Corrupt image files detected"), true};
    case FailureKind::NilObject:
        return {QStringLiteral("Error (2): Failed to locate wallpaper file - check preferences"),
                QStringLiteral("Check that you don't have mixed orientation wallpapers"), true};
    case FailureKind::OutOfBounds:
        return {
            QStringLiteral("Error (3): Wallpaper count incorrect, try updating your categories"),
            {},
            false};
    case FailureKind::OutOfMemory:
        return {QStringLiteral("Error (4): Insufficient memory available to create wallpaper"),
                {},
                false};
    case FailureKind::StackOverflow:
        return {QStringLiteral("An error occurred (5) whilst attempting to change wallpapers"),
                {},
                false};
    case FailureKind::LaunchFailed:
        return {kLaunchFailedText, {}, false};
    case FailureKind::Other:
        break;
    }
    // Other ends here with empty texts, so both status lines stay as they are.
    return {};
}

} // namespace skyloom::cycle
