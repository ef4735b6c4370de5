/*
 * Splits, reads and rebuilds category records as plain strings, and cleans names before they
 * become part of one. The functions that read or change a field all go through recordPieces, so
 * they agree on the numbering. Changing a field means splitting, replacing one piece and joining
 * again.
 */
#include "main/categories/formats/categoryrecord.h"

#include "platform/core/exceptions.h"
#include "platform/core/strings.h"

namespace skyloom::categories {

namespace {

// Nine separators add nine pieces, since the first new one closes the piece that was last.
const QString kNinePieces = QStringLiteral("{}{}{}{}{}{}{}{}{}");

} // namespace

QStringList recordPieces(const QString& record) {
    // Empty pieces are kept, which holds the field numbers steady and lets a later join restore
    // the same text.
    return record.split(kFieldSeparator);
}

QString recordField(const QString& record, int n) {
    const QStringList pieces = recordPieces(record);
    return n >= 0 && n < pieces.size() ? pieces.at(n) : QString();
}

bool recordIsNamed(const QString& record, const QString& name) {
    return !record.isEmpty() && fw::textEquals(recordField(record, kName), name);
}

QString nameRecord(const QString& name) {
    // The "1" lands in kEnabled, the first "0" in kMonitorSpecific and the second in kSubFolders.
    return name + QStringLiteral("{}1{}0{}{}{}0{}{}{}{}{}");
}

QString withPiece(const QString& record, int n, const QString& value) {
    QStringList pieces = recordPieces(record);
    if (n < 0 || n >= pieces.size()) {
        throw fw::OutOfBoundsException(QStringLiteral("category field %1 out of range").arg(n));
    }
    pieces[n] = value;
    return pieces.join(kFieldSeparator);
}

QString updatedRecord(const QString& record, int n, const QString& value) {
    QString padded = record;
    // A record from nameRecord has ten separators and so 11 pieces; one pass brings it to 20 and
    // the loop ends. A bare name goes from 1 to 10 to 19.
    while (recordPieces(padded).size() < kUpdatableFields) {
        padded += kNinePieces;
    }
    return withPiece(padded, n, value);
}

QString storedName(const QStringList& records, const QString& name) {
    for (const QString& record : records) {
        if (recordIsNamed(record, name)) {
            return recordField(record, kName);
        }
    }
    return name;
}

QString cleanOutsideName(const QString& name) {
    QString cleaned;
    cleaned.reserve(name.size());
    for (const QChar c : name) {
        // Control characters (line breaks among them) would split the record's line.
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7F;
        if (c != u'{' && c != u'}' && c != u'|' && c != u'/' && !control) {
            cleaned += c;
        }
    }
    cleaned = cleaned.trimmed();
    qsizetype dots = 0;
    while (dots < cleaned.size() && cleaned.at(dots) == u'.') {
        ++dots;
    }
    // The second trim takes off blanks that stood behind the dots: ". Sea" becomes " Sea" and then
    // "Sea".
    return cleaned.mid(dots).trimmed();
}

QString stripSymbols(const QString& text, const QString& delimiter) {
    QString kept;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool asciiWord =
            (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (asciiWord || fw::textEquals(QString(c), delimiter)) {
            kept += c;
        }
    }
    return kept;
}

} // namespace skyloom::categories
