/*
 * Recovers whole four-line entries from a log by testing each position and moving on one line
 * wherever the test fails.
 */
#include "shared/formats/changelogentries.h"

#include <QRegularExpression>

namespace formats {

bool isChangeLogEntry(const QString& picture, const QString& fileName, const QString& monitor,
                      const QString& dateTime) {
    static const QRegularExpression when(
        QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$"));
    static const QRegularExpression screen(QStringLiteral("^(M|m|[1-9]|10)$"));
    // Without a slash lastIndexOf gives -1, so the whole path is compared with the file name.
    return !picture.isEmpty() &&
           fileName == picture.mid(picture.lastIndexOf(QLatin1Char('/')) + 1) &&
           screen.match(monitor).hasMatch() && when.match(dateTime).hasMatch();
}

std::vector<ChangeLogEntry> readChangeLogEntries(const QStringList& lines) {
    std::vector<ChangeLogEntry> entries;
    qsizetype i = 0;
    while (i + 3 < lines.size()) {
        if (isChangeLogEntry(lines[i], lines[i + 1], lines[i + 2], lines[i + 3])) {
            entries.push_back({lines[i], lines[i + 1], lines[i + 2], lines[i + 3]});
            i += 4;
        } else {
            ++i; // a piece of a damaged entry: look for the next whole one
        }
    }
    return entries;
}

} // namespace formats
