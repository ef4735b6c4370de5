/*
 * Decides which desktop files outlive a pass, deletes the others and keeps the list in
 * macfiles.lst. planDesktopFiles compares the previous pass's files with the new ones and yields
 * the list to keep and the candidates to remove. Both removal functions gather the facts of each
 * candidate through candidateFacts and leave the decision to mayDeleteDesktopFile. Listed and
 * foreign files are recognised by exact string comparison, so one file must be spelled the same
 * way wherever it is named. The last functions move the list between macfiles.lst and the shared
 * lastMacFile.
 */
#include "processor/desktopfiles.h"

#include "platform/core/bytetext.h"
#include "platform/core/filenames.h"
#include "platform/core/filewriter.h"
#include "platform/core/folderitem.h"
#include "platform/core/textstream.h"
#include "processor/desktopnames.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace slproc {

QString desktopFileName(int monitor, const fw::Date& when) {
    QString stamp = when.SQLDateTime();
    // For monitor 2 at 2024-03-05 14:07:09 the result is "skyloom2_2024-03-05 14-07-09.jpg";
    // isDesktopFileName must accept exactly this shape, or the file could never be removed.
    stamp.replace(QLatin1Char(':'), QLatin1Char('-'));
    return QStringLiteral("skyloom") + QString::number(monitor) + QLatin1Char('_') + stamp +
           QStringLiteral(".jpg");
}

bool isDesktopFileName(const QString& name) {
    // Only the shape is checked, so a month of 99 passes, while monitor 0, 11 or 01 does not.
    static const QRegularExpression form(QStringLiteral(
        "^skyloom([1-9]|10)_[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}-[0-9]{2}-[0-9]{2}\\.jpg$"));
    return form.match(name).hasMatch();
}

bool isRemovableDesktopFile(const QString& path, const QString& dataFolderPath) {
    const fw::FolderItemPtr item = fw::FolderItem::fromPath(fw::Path::fromCarried(path));
    const fw::FolderItemPtr folder =
        fw::FolderItem::fromPath(fw::Path::fromCarried(dataFolderPath));
    if (!item || !folder || !item->Parent() || item->Parent()->path() != folder->path() ||
        !isDesktopFileName(item->Name())) {
        return false;
    }
    // A link is refused even when it leads to a regular file.
    return fw::isRegularFile(item->path()) && !fw::isSymbolicLink(item->path());
}

bool mayDeleteDesktopFile(const DesktopFileFacts& facts) {
    // Default facts refuse deletion, since candidate and removable both start false.
    return facts.candidate && !facts.listed && facts.removable && !facts.heldByAnotherPass &&
           !facts.foreignBytes;
}

namespace {

// The facts of a candidate at path: the list and the foreign names given, the file system asked.
DesktopFileFacts candidateFacts(const QString& path, const QString& dataFolderPath,
                                const QStringList& listed, const QStringList& foreign) {
    DesktopFileFacts facts;
    facts.candidate = true;
    facts.listed = listed.contains(path);
    facts.foreignBytes = foreign.contains(path);
    facts.removable = isRemovableDesktopFile(path, dataFolderPath);
    // The marker's lock is probed only for a removable file; for any other the false left here
    // cannot permit deletion.
    facts.heldByAnotherPass = facts.removable && heldByAnotherPass(path);
    return facts;
}

} // namespace

DesktopFilePlan planDesktopFiles(const Module1::PerMonitor<QString>& previous,
                                 const Module1::PerMonitor<QString>& fresh,
                                 const Module1::PerMonitor<bool>& written,
                                 const Module1::PerMonitor<bool>& shown, int monitorCount) {
    // Example with two monitors: previous A, B and fresh C, D, both written but only the first
    // shown, give the list C, B and the removals A, D.
    DesktopFilePlan plan;
    const int count = std::clamp(monitorCount, 0, Module1::kSlots - 1);
    for (int n = 1; n <= count; ++n) {
        plan.list[n] = shown[n] ? fresh[n] : previous[n];
    }
    // Looks through every monitor in use, because a file dropped by one may still be listed for
    // another.
    const auto listed = [&](const QString& path) {
        for (int n = 1; n <= count; ++n) {
            if (plan.list[n] == path) {
                return true;
            }
        }
        return false;
    };
    // Runs over all slots, not just count, so the file of a monitor no longer in use becomes a
    // candidate too.
    for (int n = 1; n < Module1::kSlots; ++n) {
        if (!previous[n].isEmpty() && !listed(previous[n]) && !plan.remove.contains(previous[n])) {
            plan.remove << previous[n];
        }
    }
    for (int n = 1; n <= count; ++n) {
        if (written[n] && !shown[n] && !fresh[n].isEmpty() && !listed(fresh[n])) {
            plan.remove << fresh[n];
        }
    }
    return plan;
}

QByteArray bytesDigest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

QByteArray fileDigest(const QString& path) {
    QFile file;
    QCryptographicHash digest(QCryptographicHash::Sha1);
    if (!fw::openRegularFile(fw::Path::fromCarried(path), file) || !digest.addData(&file)) {
        // An empty result means failure only: a readable file of zero bytes still has a full
        // digest.
        return {};
    }
    return digest.result();
}

void removeDesktopFiles(const QStringList& paths, const QString& dataFolderPath,
                        const QStringList& listed, const QStringList& foreign) {
    for (const QString& path : paths) {
        if (mayDeleteDesktopFile(candidateFacts(path, dataFolderPath, listed, foreign))) {
            fw::FolderItem::fromPath(fw::Path::fromCarried(path))->Delete();
        }
    }
}

void removeUnlistedDesktopFiles(const QStringList& listed, const QString& dataFolderPath) {
    const fw::FolderItemPtr folder =
        fw::FolderItem::fromPath(fw::Path::fromCarried(dataFolderPath));
    // Without a folder the loop has nothing to visit.
    for (const QString& name : folder ? folder->Entries() : QStringList()) {
        const QString path = folder->Child(name)->path().carried();
        // The name is tested first, which spares unrelated files the file system and lock queries.
        if (isDesktopFileName(name) &&
            mayDeleteDesktopFile(candidateFacts(path, dataFolderPath, listed, {}))) {
            fw::removeFile(fw::Path::fromCarried(path));
        }
    }
    fw::removeStaleTemporaries(fw::Path::fromCarried(dataFolderPath), isDesktopFileName);
    removeStaleNameMarkers(dataFolderPath);
}

} // namespace slproc

namespace slproc::Module1 {

namespace {

// Reads macfiles.lst into files(1 ...), at most 10 lines; a missing file changes nothing.
void readMacFilesInto(PerMonitor<QString>& files) {
    const fw::FolderItemPtr file = dataFile(QStringLiteral("macfiles.lst"));
    if (!file || !file->Exists()) {
        return;
    }
    const fw::TextInputStreamPtr in = fw::TextInputStream::Open(file);
    // Slots past the file's last line keep their earlier values: loadLastMacFiles therefore leaves
    // them in lastMacFile, while readLastMacFiles starts from empty ones.
    for (int n = 1; n < kSlots && !in->EndOfFile(); ++n) {
        files[n] = in->ReadLine();
    }
    in->Close();
}

} // namespace

PerMonitor<QString> readLastMacFiles() {
    PerMonitor<QString> files{};
    readMacFilesInto(files);
    return files;
}

void loadLastMacFiles() {
    readMacFilesInto(lastMacFile);
}

void saveLastMacFiles() {
    // Lines keep their monitor's place; trailing ones that name no file are left out.
    int last = 0;
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        if (!lastMacFile[n].isEmpty()) {
            last = n;
        }
    }
    const fw::TextOutputStreamPtr out =
        fw::TextOutputStream::Create(dataFile(QStringLiteral("macfiles.lst")));
    // With files for monitors 1 and 3 only, last is 3 and the second line is written empty, so
    // reading puts the third back in its slot. With no files at all, the list is left empty.
    for (int n = 1; n <= last; ++n) {
        out->WriteLine(lastMacFile[n]);
    }
    out->Close();
}

} // namespace slproc::Module1
