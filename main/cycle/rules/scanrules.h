#pragma once
// The rules of a watch-folder scan on plain values: the date texts that tell whether a folder
// changed since its last scan, and which folders a tree scan enters.

#include "platform/core/date.h"

#include <QString>

namespace skyloom::cycle {

// The text form of a date that the last-scan field stores: "YYYY-MM-DD HH:MM:SS".
QString scanDateText(const fw::Date& date);

// The date a folder's modification text is compared with: the stored last-scan text read as
// a date; now with the year set to 1970 when it cannot be read, or whenever a request is
// pending (a single-category request or "force"), so that the folder is rescanned.
fw::Date referenceDate(const QString& lastScan, const QString& request, const fw::Date& now);

// Whether a tree scan enters a folder: not a symbolic link to a folder (no endless recursion),
// and not a name beginning with "." while such folders are ignored.
bool entersFolder(const QString& name, bool isSymbolicLink, bool ignorePeriodFolders);

// Whether a request names every category ("" or "force", letter case ignored).
bool requestsAll(const QString& request);
bool requestsForce(const QString& request);

} // namespace skyloom::cycle
