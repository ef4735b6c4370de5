/*
 * Takes apart and builds the lines of a category's picture list, and tells whether a line stands
 * for a given picture. Field 0 is the picture and field 1 its summary; for a web picture, field 0
 * can itself hold several parts, the location first.
 */
#include "main/categories/pictureentry.h"

#include "main/categories/categoryrecord.h"
#include "platform/strings.h"

namespace skyloom::categories {

namespace {

// A field beyond the end of the line reads as empty, so short and long lines go through the same
// readers.
QString entryField(const QString& line, int n) {
    const QStringList fields = line.split(kFieldSeparator);
    return n < fields.size() ? fields.at(n) : QString();
}

QString afterLastSlash(const QString& text) {
    return text.mid(text.lastIndexOf(u'/') + 1);
}

} // namespace

QString entryPicture(const QString& line) {
    return entryField(line, 0);
}

QString entrySummary(const QString& line) {
    return entryField(line, 1);
}

bool isRemotePicture(const QString& picture) {
    return picture.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive);
}

QString pictureLocation(const QString& picture) {
    if (!isRemotePicture(picture)) {
        return picture;
    }
    const qsizetype cut = picture.indexOf(kRemotePartSeparator);
    return cut < 0 ? picture : picture.left(cut);
}

QStringList remoteParts(const QString& picture) {
    return picture.split(kRemotePartSeparator);
}

QString getShortName(const QString& location) {
    return afterLastSlash(location);
}

QString displayName(const QString& picture) {
    if (isRemotePicture(picture)) {
        const QStringList parts = remoteParts(picture);
        // Only exactly three parts carry a name: location{|}Sunset{|}more shows "Sunset", while
        // two parts fall back to the end of the location. split returns at least one part, so
        // at(0) exists.
        if (parts.size() == 3) {
            return parts.at(1);
        }
        return getShortName(parts.at(0));
    }
    return getShortName(picture);
}

QString newEntryLine(const QString& picture, const QString& summary) {
    // Thirteen separators in all make 14 fields, the last 12 empty; savedEntryLine makes three.
    // Both read alike here, as only fields 0 and 1 are used.
    return picture + kFieldSeparator + summary + kFieldSeparator.repeated(12);
}

QString savedEntryLine(const QString& picture, const QString& summary) {
    return picture + kFieldSeparator + summary + kFieldSeparator;
}

bool entryListsPicture(const QString& line, const QString& picture) {
    return fw::textEquals(entryPicture(line), picture);
}

bool entryIsPicture(const QString& line, const QString& picture) {
    const QString field0 = entryPicture(line);
    // The second test lets a bare location match a web entry that has further parts, which
    // entryListsPicture does not do.
    return fw::textEquals(field0, picture) ||
           (isRemotePicture(field0) && fw::textEquals(pictureLocation(field0), picture));
}

// A separator in the path would end field 0 early, and a line break would turn one entry into two.
bool storablePath(const QString& path) {
    return !path.contains(kFieldSeparator) && !path.contains(u'\n') && !path.contains(u'\r');
}

} // namespace skyloom::categories
