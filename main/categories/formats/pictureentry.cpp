/*
 * Takes picture list lines apart, builds them and compares them. A line is first cut at "{}" to
 * get the picture text; for a web picture that text is cut again at "{|}" to get its location or
 * title. The comparisons work on the picture text and leave the summary aside, so two entries with
 * different summaries can still match.
 */
#include "main/categories/formats/pictureentry.h"

#include "main/categories/formats/categoryrecord.h"
#include "platform/core/strings.h"

namespace skyloom::categories {

namespace {

// Field n of the line split at "{}", found without splitting the whole line: a long list reads
// two fields of every entry.
QString entryField(const QString& line, int n) {
    // For "a{}b{}c" and n = 1, begin moves to 3 and the next separator is at 4, so one character,
    // "b", is returned.
    qsizetype begin = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype at = line.indexOf(kFieldSeparator, begin);
        if (at < 0) {
            return QString();
        }
        begin = at + kFieldSeparator.size();
    }
    const qsizetype end = line.indexOf(kFieldSeparator, begin);
    // Without a further separator the field is the last one, and length -1 takes the rest of the
    // line.
    return line.mid(begin, end < 0 ? -1 : end - begin);
}

QString afterLastSlash(const QString& text) {
    // With no slash, lastIndexOf gives -1, so the text is taken from 0, that is, whole.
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
    // A local path may itself contain "{|}", so it is never cut there.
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
        // With two parts, or four, the title is not used and the name comes from the first part.
        if (parts.size() == 3) {
            return parts.at(1);
        }
        return getShortName(parts.at(0));
    }
    return getShortName(picture);
}

QString newEntryLine(const QString& picture, const QString& summary) {
    return picture + kFieldSeparator + summary + kFieldSeparator.repeated(12);
}

QString savedEntryLine(const QString& picture, const QString& summary) {
    return picture + kFieldSeparator + summary + kFieldSeparator;
}

bool entryListsPicture(const QString& line, const QString& picture) {
    return fw::textEquals(entryPicture(line), picture);
}

QString pictureKey(const QString& picture) {
    QString key;
    key.reserve(picture.size());
    const auto append = [&key](char32_t c) {
        // A character above U+FFFF doesn't fit one QChar; a cast to char16_t would drop its upper
        // bits, so it is written as two units.
        if (QChar::requiresSurrogates(c)) {
            key.append(QChar(QChar::highSurrogate(c)));
            key.append(QChar(QChar::lowSurrogate(c)));
        } else {
            key.append(QChar(char16_t(c)));
        }
    };
    const qsizetype size = picture.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar unit = picture.at(i);
        // A pair is folded as one character; a lone surrogate stays as it is, as in the compare.
        if (unit.isHighSurrogate() && i + 1 < size && picture.at(i + 1).isLowSurrogate()) {
            append(QChar::toCaseFolded(QChar::surrogateToUcs4(unit, picture.at(i + 1))));
            // Skips the low surrogate, which was folded together with the high one.
            ++i;
        } else {
            append(QChar::toCaseFolded(char32_t(unit.unicode())));
        }
    }
    return key;
}

bool entryIsPicture(const QString& line, const QString& picture) {
    const QString field0 = entryPicture(line);
    return fw::textEquals(field0, picture) ||
           (isRemotePicture(field0) && fw::textEquals(pictureLocation(field0), picture));
}

bool storablePath(const QString& path) {
    return !path.contains(kFieldSeparator) && !path.contains(u'\n') && !path.contains(u'\r');
}

} // namespace skyloom::categories
