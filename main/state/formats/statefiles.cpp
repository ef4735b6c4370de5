/*
 * Converts the small state files between their lines and the values the program holds, without
 * opening a file. Exclusions travel both ways through one "|"-joined text; the version is only
 * read.
 */
#include "main/state/formats/statefiles.h"

#include "platform/core/conversions.h"
#include "platform/core/strings.h"

namespace skyloom::statefiles {

QString exclusionsFromLines(const QStringList& lines) {
    QStringList kept;
    for (const QString& line : lines) {
        // The trimmed copy serves the test alone: "a", "  " and " b " give "a| b ".
        if (!fw::Trim(line).isEmpty()) {
            kept << line;
        }
    }
    return kept.join(kExclusionSeparator);
}

QStringList exclusionLines(const QString& exclusions) {
    return fw::Split(exclusions, kExclusionSeparator);
}

QString timerLine(int minutes) {
    return QString::number(minutes);
}

// An empty line leaves *minutes untouched, so the caller can keep its own countdown.
bool timerValue(const QString& line, int* minutes) {
    if (line.isEmpty()) {
        return false;
    }
    *minutes = fw::CLong(line);
    return true;
}

Version parseVersion(const QString& firstLine) {
    const auto part = [&](int n) {
        return fw::CLong(fw::NthField(firstLine, QStringLiteral("."), n));
    };
    return {part(1), part(2), part(3)};
}

QString versionTitle(const Version& version) {
    return QStringLiteral("Skyloom v") + QString::number(version.major) + QLatin1Char('.') +
           QString::number(version.minor);
}

} // namespace skyloom::statefiles
