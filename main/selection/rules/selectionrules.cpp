/*
 * Answers the yes-or-no questions of the picture choice: which categories take part, which
 * pictures were used and which shapes fit a monitor. The history is one text in which a separator
 * follows every entry, and the functions that build, extend and split it all depend on that form.
 */
#include "main/selection/rules/selectionrules.h"

#include "main/categories/formats/categoryrecord.h"
#include "platform/core/conversions.h"
#include "platform/core/strings.h"

#include <algorithm>

namespace skyloom::selection {

bool categoryEnabled(const QString& record) {
    return fw::Val(categories::recordField(record, categories::kEnabled)) == 1.0;
}

bool categoryServesMonitor(const QString& record, int monitor) {
    // Only the exact text "0" opens the category to all monitors; with any other value, an empty
    // one included, the list decides.
    if (categories::recordField(record, categories::kMonitorSpecific) == QLatin1String("0")) {
        return true;
    }
    const QString number = QString::number(monitor);
    const QStringList items =
        categories::recordField(record, categories::kMonitorList).split(QLatin1Char(','));
    // Items are compared whole: "1,12" serves monitors 1 and 12 but not 2. Spaces count, so "1, 2"
    // does not serve monitor 2.
    return std::any_of(items.begin(), items.end(),
                       [&](const QString& item) { return item == number; });
}

QString historyFromLines(const QStringList& lines) {
    QString history;
    for (const QString& line : lines) {
        history += line + kHistorySeparator;
    }
    return history;
}

QString appendToHistory(const QString& history, const QString& picture) {
    return history + picture + kHistorySeparator;
}

namespace {

// The entries of a history text: every piece before a separator (the piece after the last
// separator is not an entry).
QStringList historyEntries(const QString& history) {
    QStringList pieces = history.split(kHistorySeparator);
    // Splitting an empty history still gives one empty piece, so there is always a last one to
    // remove and the result is an empty list.
    pieces.removeLast();
    return pieces;
}

} // namespace

bool historyContains(const QString& history, const QString& picture) {
    const QStringList entries = historyEntries(history);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const QString& entry) { return fw::textEquals(entry, picture); });
}

HistoryIndex::HistoryIndex(const QString& history) {
    for (const QString& entry : historyEntries(history)) {
        // contains() must fold case in the same way, and its binary search relies on the sort
        // below.
        keys_.append(entry.toCaseFolded());
    }
    std::sort(keys_.begin(), keys_.end());
}

bool HistoryIndex::contains(const QString& picture) const {
    return std::binary_search(keys_.begin(), keys_.end(), picture.toCaseFolded());
}

QString aspectOf(int width, int height) {
    return height < width ? QStringLiteral("L") : QStringLiteral("P");
}

bool orientationSuits(QSize picture, const QString& aspect) {
    const bool landscape = picture.height() < picture.width();
    // Only the opposite mark refuses a picture: 800 by 600 fails on "P" but suits "L" and an empty
    // mark.
    return !fw::textEquals(aspect, landscape ? QStringLiteral("P") : QStringLiteral("L"));
}

} // namespace skyloom::selection
