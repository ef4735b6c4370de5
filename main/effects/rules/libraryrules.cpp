/*
 * Text rules between the library folder, the web service and the user's typing, with no disk or
 * network access of their own. Folder items become profile names by losing their ending. A listing
 * reply is cut into rows and filtered by the name checks; an online name then has two spellings,
 * one for disk and one for requests, which are not interchangeable.
 */
#include "main/effects/rules/libraryrules.h"

#include <QUrl>

namespace skyloom::fxlibrary {

namespace {
const QString kEnding = QStringLiteral(".fx");

bool hasControlCharacter(const QString& text) {
    for (const QChar ch : text) {
        // Tab, line feed and the other codes below 0x20 count, as does 0x7F; 0x80 to 0x9F pass.
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) {
            return true;
        }
    }
    return false;
}
} // namespace

QString profileNameOf(const QString& itemName) {
    if (itemName.startsWith(QLatin1Char('.')) || !itemName.endsWith(kEnding, Qt::CaseInsensitive)) {
        return {};
    }
    // The ending's case is free but its length is fixed: "Rain.FX" gives "Rain". A bare ".fx" was
    // already turned away by its leading period.
    return itemName.chopped(kEnding.size());
}

QStringList libraryProfiles(const QStringList& itemNames) {
    QStringList profiles;
    for (const QString& item : itemNames) {
        const QString name = profileNameOf(item);
        if (!name.isEmpty()) {
            profiles << name;
        }
    }
    return profiles;
}

bool isOneFileName(const QString& text) {
    return !text.isEmpty() && !text.contains(QLatin1Char('/')) && !hasControlCharacter(text) &&
           text != QStringLiteral(".") && text != QStringLiteral("..");
}

bool isSafeOnlineName(const QString& name) {
    return isOneFileName(name) && !name.contains(QLatin1Char('\\')) &&
           !name.startsWith(QLatin1Char('.'));
}

QStringList listingRows(const QString& reply) {
    QStringList rows;
    for (const QString& piece : reply.split(QStringLiteral("||||"))) {
        // A piece holding just "\r\n" is dropped here, so an empty row arises only from two
        // characters that are not both blank.
        if (piece.trimmed().isEmpty()) {
            continue;
        }
        // chopped(2) requires at least two characters.
        if (piece.size() < 2) {
            continue;
        }
        // Two characters leave an empty name: a row all the same, which names no file.
        const QString name = piece.chopped(2);
        if (name.isEmpty() || isSafeOnlineName(name)) {
            rows << name;
        }
    }
    return rows;
}

QString diskName(const QString& onlineName) {
    QString name = onlineName;
    // A percent sign stays as it is: "A b%" becomes "A%20b%" here, but "A%20b%25" in requestName.
    name.replace(QLatin1Char(' '), QStringLiteral("%20"));
    return name;
}

QString requestName(const QString& onlineName) {
    // The encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing; "é" has become
    // "%C3%A9".
    return QString::fromLatin1(QUrl::toPercentEncoding(onlineName));
}

QStringList monitorTargets(int monitorCount) {
    QStringList targets;
    // A count of zero or less skips the loop and leaves "Monitor Multi" alone.
    for (int n = 1; n <= monitorCount; ++n) {
        targets << QStringLiteral("Monitor ") + QString::number(n);
    }
    targets << QStringLiteral("Monitor Multi");
    return targets;
}

QString titleWithFirstBlankReplaced(const QString& title) {
    QString result = title;
    const qsizetype blank = result.indexOf(QLatin1Char(' '));
    // indexOf gives -1 for a title without a blank, which must not be used as an index.
    if (blank >= 0) {
        result[blank] = QLatin1Char('-');
    }
    return result;
}

QString submissionDescription(const QString& title, const QString& author,
                              const QString& description) {
    return title + QStringLiteral(" (") + author + QStringLiteral(")\n") + description;
}

} // namespace skyloom::fxlibrary
