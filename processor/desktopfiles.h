#pragma once
// The desktop files of a pass (skyloom<n>_<date-time>.jpg in the data folder) and their
// list macfiles.lst, which lets the next pass remove them.

#include "platform/core/date.h"
#include "processor/module1.h"

#include <QString>
#include <QStringList>

namespace slproc {

// "skyloom" + n + "_" + the SQL date-time with every ":" made "-" + ".jpg".
QString desktopFileName(int monitor, const fw::Date& when);
// Whether a file name has the form desktopFileName gives (monitor 1 to 10).
bool isDesktopFileName(const QString& name);
// Whether a path names a regular file (not a link, not a folder) directly in dataFolderPath
// with a desktop file's name: the only files the list may remove.
bool isRemovableDesktopFile(const QString& path, const QString& dataFolderPath);

// What a pass knows of one desktop file when it asks whether it may delete it.
struct DesktopFileFacts {
    // A reason to go: the plan below names it, or the sweep of what killed passes left found it.
    bool candidate = false;
    // What keeps it:
    bool listed = false;            // the list the pass leaves (macfiles.lst) names it
    bool removable = false;         // isRemovableDesktopFile
    bool heldByAnotherPass = false; // heldByAnotherPass, asked only of a removable file
    bool foreignBytes = false;      // it has one of this pass's names but not the bytes it wrote
};

// The one rule for deleting a desktop file, which every deletion of one asks: a candidate that
// no list the pass leaves names, a regular file directly in the data folder under a desktop
// file's name, that no other live pass holds and that, under this pass's own name, still holds
// what this pass wrote.
bool mayDeleteDesktopFile(const DesktopFileFacts& facts);

// What the end of a pass keeps and removes. The list names, for each monitor in use, the
// file its desktop shows: this pass's file where it was set, else the previous pass's file.
// The candidates to remove are the previous pass's files that the list no longer names, and
// this pass's files that were written but are not shown.
struct DesktopFilePlan {
    Module1::PerMonitor<QString> list{};
    QStringList remove;
};
DesktopFilePlan planDesktopFiles(const Module1::PerMonitor<QString>& previous,
                                 const Module1::PerMonitor<QString>& fresh,
                                 const Module1::PerMonitor<bool>& written,
                                 const Module1::PerMonitor<bool>& shown, int monitorCount);

// What a file holds, as a digest: the same bytes give the same digest. Empty when the file
// cannot be read as a regular file.
QByteArray fileDigest(const QString& path);
// The same digest of bytes held in memory.
QByteArray bytesDigest(const QByteArray& bytes);

// Deletes the candidates in `paths` that mayDeleteDesktopFile allows, given the list the pass
// leaves and the paths that bear this pass's names but not its bytes; a file another live pass
// holds is left to its maker, which deletes it when no list names it. Failures are passed over.
void removeDesktopFiles(const QStringList& paths, const QString& dataFolderPath,
                        const QStringList& listed = {}, const QStringList& foreign = {});

// What a killed pass leaves behind: its own desktop files that no list names (it died before
// writing macfiles.lst, or after unlisting them) and the temporaries of its writers. Every
// desktop file directly in the data folder is a candidate, deleted as mayDeleteDesktopFile
// allows with `listed` as the list; the temporaries of desktop files whose writer no longer
// runs go, with the markers of names no pass holds. Call only once every desktop shows a listed
// file, so nothing a desktop shows by name goes.
void removeUnlistedDesktopFiles(const QStringList& listed, const QString& dataFolderPath);

} // namespace slproc

namespace slproc::Module1 {

// Fills lastMacFile(1 ...) from macfiles.lst, at most 10 lines; a missing file loads nothing.
void loadLastMacFiles();
// The same lines, into a list of their own.
PerMonitor<QString> readLastMacFiles();
// Replaces macfiles.lst with lastMacFile(1 to MonitorCount).
void saveLastMacFiles();

} // namespace slproc::Module1
