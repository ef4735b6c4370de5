#pragma once
// Reading the change log wallpaper.log, shared by both programs: four lines per entry (the
// picture, its file name, the monitor "M" or 1 to 10, the date-time "yyyy-MM-dd hh:mm:ss").
// A pass killed or stopped by a full disk could once leave part of an entry; the reader skips
// such a piece and finds the next whole entry, so one damaged entry never shifts the others.

#include <QString>
#include <QStringList>
#include <vector>

namespace formats {

struct ChangeLogEntry {
    QString picture;
    QString fileName;
    QString monitor;
    QString dateTime;
};

// Whether four lines form one whole entry.
bool isChangeLogEntry(const QString& picture, const QString& fileName, const QString& monitor,
                      const QString& dateTime);

// The whole entries of the log's lines, in file order.
std::vector<ChangeLogEntry> readChangeLogEntries(const QStringList& lines);

} // namespace formats
