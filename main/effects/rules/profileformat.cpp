/*
 * Converts between profile values and the fixed-length list of lines that stores them, and between
 * monitor slots and profile names. Encoding and decoding both force the list to kProfileLines, so
 * code that indexes by position finds an entry for each line. Colours and booleans are spelled
 * here as line texts.
 */
#include "main/effects/rules/profileformat.h"

#include "platform/core/conversions.h"

#include <algorithm>

namespace skyloom::effects {

QString profileLabel(int monitor) {
    return monitor == 11 ? QStringLiteral("Multi") : QString::number(monitor);
}

QString profileName(int monitor) {
    return QStringLiteral("Monitor ") + profileLabel(monitor);
}

int monitorOfProfileName(const QString& name) {
    const QString prefix = QStringLiteral("Monitor ");
    if (!name.startsWith(prefix, Qt::CaseInsensitive)) {
        return 0;
    }
    const QString label = name.mid(prefix.size());
    if (label.compare(QStringLiteral("Multi"), Qt::CaseInsensitive) == 0) {
        return 11;
    }
    bool ok = false;
    const int monitor = label.toInt(&ok);
    // Comparing with the number written back rejects other spellings: "01" and "+1" parse as 1 but
    // are not the name profileName(1) gives. "Monitor 11" yields 0, because slot 11 is spelled
    // "Multi".
    return ok && monitor >= 1 && monitor <= 10 && label == QString::number(monitor) ? monitor : 0;
}

QStringList profileFileLines(const QStringList& lines) {
    QStringList file = lines.mid(0, kProfileLines);
    while (file.size() < kProfileLines) {
        file.append(QString());
    }
    return file;
}

QStringList decodeProfile(const QString& text) {
    QString unified = text;
    // The pair must go first: replacing lone CR earlier would turn one CR LF into two line ends
    // and shift the lines after it.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = unified.split(QLatin1Char('\n'));
    // A final line end ends the last line; it does not start another one.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    while (lines.size() < kProfileLines) {
        lines.append(QString());
    }
    return lines.mid(0, kProfileLines);
}

QString boolLine(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QStringList colourLines(const QColor& colour) {
    return {QString::number(colour.red()), QString::number(colour.green()),
            QString::number(colour.blue())};
}

namespace {
int component(const QString& line) {
    // The fraction goes before the range check: "12.9" gives 12, "300" gives 255 and "-5" gives 0.
    return std::clamp(fw::truncToInt(fw::Val(line)), 0, 255);
}
} // namespace

QColor colourFromLines(const QString& red, const QString& green, const QString& blue) {
    return QColor(component(red), component(green), component(blue));
}

} // namespace skyloom::effects
