#pragma once
// The rules of the picture choice on plain values: which categories serve a monitor, how a
// picture entry names its picture, the per-monitor history, the orientation test.
// Text comparisons ignore letter case, as every comparison of paths and names here does.

#include <QSize>
#include <QString>
#include <QStringList>

namespace skyloom::selection {

// Separators of the stored records and of the history text.
inline const QString kFieldSeparator = QStringLiteral("{}");
inline const QString kWebPartSeparator = QStringLiteral("{|}");
inline const QString kHistorySeparator = QStringLiteral("|||||");

// Field (from 0) of a "{}"-separated record; "" past its end.
QString recordField(const QString& record, int field);

// A category record (one line of categories/categories.lst) is enabled when field 1 reads as
// the number 1.
bool categoryEnabled(const QString& record);
// It serves monitor n when field 2 is exactly "0", or when field 3 split at "," has an item
// equal to the decimal text of n (compared exactly, blanks included).
bool categoryServesMonitor(const QString& record, int monitor);

// The picture of a picture entry (a line of cat_<name>.lst): its field 0, a local path or a
// web picture's text with any "{|}" parts.
QString entryPicture(const QString& entry);
// A web picture: the text begins with "http://".
bool isWebPicture(const QString& picture);
// A web picture's address: the text before its first "{|}" (all of it when there is none).
QString webAddress(const QString& picture);

// The history text of one monitor: every entry followed by kHistorySeparator.
QString historyFromLines(const QStringList& lines);
QString appendToHistory(const QString& history, const QString& picture);
// Whether the history holds an entry equal to picture: whole entries are compared, so a path
// that only ends like an entry ("/b/x.jpg" against "/a/b/x.jpg") is not taken as used.
bool historyContains(const QString& history, const QString& picture);

// A history text prepared for many lookups.
class HistoryIndex {
public:
    explicit HistoryIndex(const QString& history);
    bool contains(const QString& picture) const;

private:
    QStringList keys_; // sorted, case-folded
};

// "L" for a monitor (or picture) less high than wide, "P" otherwise (a square one included).
QString aspectOf(int width, int height);
// Whether a picture of that size suits a monitor marked aspect ("L" or "P"); a monitor with no
// mark (an empty text, or any other) takes every picture.
bool orientationSuits(QSize picture, const QString& aspect);

} // namespace skyloom::selection
