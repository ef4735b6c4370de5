#pragma once
// The framework's text functions on QString. Positions and counts are in characters
// (UTF-16 code units, QChar) and start at 1. Matching (InStr, Replace, ReplaceAll and the
// field functions) ignores letter case, as the framework's text comparisons did. No function
// here throws: out-of-range arguments give the empty text, 0 or the whole text.

#include <QString>
#include <QStringList>

namespace fw {

// Number of characters.
inline int Len(const QString& text) {
    return static_cast<int>(text.size());
}

// The first / last n characters; n <= 0 gives "", n beyond the length gives the whole text.
QString Left(const QString& text, int n);
QString Right(const QString& text, int n);
// From position start (1-based) to the end. A start below 1 counts as 1; past the end gives "".
QString Mid(const QString& text, int start);
// At most length characters from position start; length <= 0 gives "".
QString Mid(const QString& text, int start, int length);

// Whitespace (QChar::isSpace) removed from both ends.
QString Trim(const QString& text);

// Position (1-based) of the first occurrence of find at or after start, ignoring case; 0 when
// missing, when find is empty or when start is past the end. A start below 1 counts as 1.
int InStr(const QString& text, const QString& find);
int InStr(int start, const QString& text, const QString& find);

// The first / every occurrence of find replaced, ignoring case; an empty find changes nothing.
QString Replace(const QString& text, const QString& find, const QString& replacement);
QString ReplaceAll(const QString& text, const QString& find, const QString& replacement);

// The fields between separators, ignoring case in the separator. "" gives one empty field and
// "a,b," gives three ("a", "b", ""). An empty separator splits into single characters.
QStringList Split(const QString& text, const QString& separator);
QString Join(const QStringList& fields, const QString& separator);
// Number of fields: Split's count, except that the empty text and an empty separator give 0.
int CountFields(const QString& text, const QString& separator);
// Field n (1-based) as Split numbers them; "" for n outside 1..CountFields or an empty separator.
QString NthField(const QString& text, const QString& separator, int n);

// Equality and order ignoring case, as the framework's = and < on texts.
bool textEquals(const QString& a, const QString& b);
bool textLess(const QString& a, const QString& b);
// A comparator for std::sort and ordered containers, ignoring case.
struct TextLess {
    bool operator()(const QString& a, const QString& b) const { return textLess(a, b); }
};

} // namespace fw
