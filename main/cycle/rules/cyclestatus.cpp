#include "main/cycle/rules/cyclestatus.h"

#include <algorithm>

namespace skyloom::cycle {

QString nextChangeText(int countdown, bool seconds) {
    return QStringLiteral("Next wallpaper cycle in ") + QString::number(std::max(countdown, 1)) +
           (seconds ? QStringLiteral(" second(s)") : QStringLiteral(" minute(s)"));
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
    return {};
}

} // namespace skyloom::cycle
