#pragma once
// The rules of the picture choice on plain values: which categories serve a monitor, the
// per-monitor history, the orientation test. The fields of category records and picture entries
// are the category store's (main/categories/formats/categoryrecord.h, pictureentry.h).
// Text comparisons ignore letter case, as every comparison of paths and names here does.

#include <QSize>
#include <QString>
#include <QStringList>

namespace skyloom::selection {

// The separator of the history text.
inline const QString kHistorySeparator = QStringLiteral("|||||");

// A category record (one line of categories/categories.lst) is enabled when field 1 reads as
// the number 1.
bool categoryEnabled(const QString& record);
// It serves monitor n when field 2 is exactly "0", or when field 3 split at "," has an item
// equal to the decimal text of n (compared exactly, blanks included).
bool categoryServesMonitor(const QString& record, int monitor);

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
