/*
 * Text functions that count positions from 1, built on QString, which counts from 0. Each one
 * checks its arguments before calling Qt, because Qt gives some of them, such as negative counts,
 * another meaning. The functions hold no state and return new texts, leaving their arguments as
 * they were. Matching goes through Qt::CaseInsensitive, and textLess and textEquals use the same
 * comparison, so they agree on which texts are equal.
 */
#include "platform/core/strings.h"

namespace fw {

QString Left(const QString& text, int n) {
    // QString::left takes a negative count as the whole text, so such counts must be caught here.
    if (n <= 0) {
        return {};
    }
    return text.left(n);
}

QString Right(const QString& text, int n) {
    if (n <= 0) {
        return {};
    }
    return text.right(n);
}

QString Mid(const QString& text, int start) {
    // Position 3 becomes index 2, so Mid("abcde", 3) gives "cde".
    const qsizetype from = start < 1 ? 0 : static_cast<qsizetype>(start) - 1;
    if (from >= text.size()) {
        return {};
    }
    return text.mid(from);
}

QString Mid(const QString& text, int start, int length) {
    // QString::mid reads a length of -1 as "to the end", so lengths below 1 must not reach it.
    if (length <= 0) {
        return {};
    }
    const qsizetype from = start < 1 ? 0 : static_cast<qsizetype>(start) - 1;
    if (from >= text.size()) {
        return {};
    }
    return text.mid(from, length);
}

QString Trim(const QString& text) {
    return text.trimmed();
}

int InStr(const QString& text, const QString& find) {
    return InStr(1, text, find);
}

int InStr(int start, const QString& text, const QString& find) {
    // QString::indexOf finds an empty text at the place where it starts, which would look like a
    // match.
    if (find.isEmpty()) {
        return 0;
    }
    const qsizetype from = start < 1 ? 0 : static_cast<qsizetype>(start) - 1;
    if (from >= text.size()) {
        return 0;
    }
    const qsizetype at = text.indexOf(find, from, Qt::CaseInsensitive);
    // Index -1 becomes 0 and the others move up by one: "B" in "abc" is at index 1, so the result
    // is 2.
    return at < 0 ? 0 : static_cast<int>(at + 1);
}

QString Replace(const QString& text, const QString& find, const QString& replacement) {
    if (find.isEmpty()) {
        return text;
    }
    const qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive);
    if (at < 0) {
        return text;
    }
    QString result = text;
    // The length replaced is that of find, at the one match found above; later matches stay.
    result.replace(at, find.size(), replacement);
    return result;
}

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement) {
    if (find.isEmpty()) {
        return text;
    }
    QString result = text;
    // Text just put in is not searched again, so replacing "a" by "aa" ends, and "aba" becomes
    // "aabaa".
    result.replace(find, replacement, Qt::CaseInsensitive);
    return result;
}

QStringList Split(const QString& text, const QString& separator) {
    if (separator.isEmpty()) {
        // The empty text has no characters to list, but still gives one empty field, as it does
        // with a real separator.
        if (text.isEmpty()) {
            return {QString()};
        }
        QStringList chars;
        chars.reserve(text.size());
        for (const QChar c : text) {
            chars.append(QString(c));
        }
        return chars;
    }
    return text.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive);
}

QString Join(const QStringList& fields, const QString& separator) {
    return fields.join(separator);
}

int CountFields(const QString& text, const QString& separator) {
    if (text.isEmpty() || separator.isEmpty()) {
        return 0;
    }
    // Separators stand between fields, so there is one field more: "a,b," has two separators and
    // three fields.
    return static_cast<int>(text.count(separator, Qt::CaseInsensitive)) + 1;
}

QString NthField(const QString& text, const QString& separator, int n) {
    if (separator.isEmpty() || n < 1) {
        return {};
    }
    // Walk to the n-th field without building the whole list: records can be long.
    qsizetype from = 0;
    // Each turn skips one field and its separator. For field 2 of "a,b,c" one turn finds the comma
    // at 1 and sets from to 2; the next comma is at 3, which leaves "b".
    for (int field = 1; field < n; ++field) {
        const qsizetype at = text.indexOf(separator, from, Qt::CaseInsensitive);
        // The text has fewer than n fields.
        if (at < 0) {
            return {};
        }
        from = at + separator.size();
    }
    const qsizetype end = text.indexOf(separator, from, Qt::CaseInsensitive);
    // The last field has no separator after it and runs to the end of the text.
    return end < 0 ? text.mid(from) : text.mid(from, end - from);
}

bool textEquals(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool textLess(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace fw
