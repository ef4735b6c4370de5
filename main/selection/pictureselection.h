#pragma once
// The choice of one picture per monitor for a change, at random or in list order, on explicit
// state: the program binds it to its module state and windows (see module1selection.h).
//
// Per monitor the pool is every picture of the enabled categories that serve the monitor and
// that its history does not hold; an empty pool starts the history over (its file deleted).
// A web picture is downloaded and copied to process/flrPaper<n>.jpg. Three rules reject a
// candidate, each rejection using one attempt (200 per pool at random, 100 in order):
//   - missing file: the candidate's file is absent (or, with the orientation rule, cannot be
//     read as a picture);
//   - orientation (when on): a landscape picture on a portrait monitor or the other way round;
//     when the attempts run out, the history is emptied in memory once per call and a new pool
//     is built, before the call gives up;
//   - duplicates (when on): the picture equals another monitor's (each comparison uses one
//     attempt).
// In list order each draw enters the history and a rejection moves on to the next candidate;
// once every candidate has been tried the attempts count as used up.
// When a monitor gets no picture the whole call ends: that monitor and the later ones keep
// their previous pictures.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace skyloom::selection {

using MonitorTexts = std::array<QString, 11>;

enum class Order { Random, Sequential };

struct SelectionContext {
    // The data folder (<Documents>/Skyloom), an absolute path.
    QString dataFolder;
    int monitorCount = 0;
    bool orientationRule = false;
    bool duplicateRule = false;
    // Shared state, indexed by monitor 1 to 10.
    MonitorTexts& papers;
    MonitorTexts& categories;
    MonitorTexts& history;
    const MonitorTexts& aspects;
    QStringList& categoryList;
    int& remoteWallpaper;
    // Downloads a web address; the local file's path, or "" when it did not arrive whole.
    std::function<QString(const QString&)> download;
    // Reports: a row of the debug list, a line of the message list, a modal notice; and the
    // status line emptied at the start of a choice.
    std::function<void(const QString&)> debugLine;
    std::function<void(const QString&)> messageLine;
    std::function<void(const QString&)> notice;
    std::function<void()> clearStatus;
};

// One choice for monitors 1 to context.monitorCount. Without categories/categories.lst it
// returns at once and changes nothing. A categories.lst that is there but cannot be read
// leaves categoryList as it holds it (its last good reading) and chooses from that; another
// list that cannot be read raises fw::IOException.
void selectPapers(Order order, SelectionContext& context);

} // namespace skyloom::selection
