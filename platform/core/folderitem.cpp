/*
 * Builds items from absolute paths and answers questions about them with POSIX calls on the path's
 * bytes. The changing operations end in succeed() or failWith(), which keep the returned result
 * and the stored error code in step. Creating, deleting, moving and trashing ask
 * heldFolderIntact() before they change anything and stop with ESTALE when it refuses. Where
 * rename() cannot cross file systems, moving and trashing a file fall back on copyFile(), the
 * helper behind CopyFileTo(). Count() refreshes the cached listing that Item() then serves, so a
 * loop calls Count() first.
 */
#include "platform/core/folderitem.h"

#include "platform/core/bytetext.h"
#include "platform/core/desktopopen.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/filewriter.h"
#include "platform/core/heldfolder.h"
#include "platform/core/specialfolder.h"
#include "platform/core/thread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fw {

namespace {

QByteArray native(const QString& path) {
    return bytesFromText(path);
}

// The root already ends in its slash: "/" and "a" give "/a", while "/b" and "a" give "/b/a".
QString joined(const QString& folder, const QString& name) {
    if (folder == QLatin1String("/")) {
        return folder + name;
    }
    return folder + QLatin1Char('/') + name;
}

// The folder's modification time in nanoseconds, or -1 when it cannot be read.
qint64 folderStamp(const QString& path) {
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return -1;
    }
    // The cast comes before the multiplication so that it is done in 64 bits: 5 s and 7 ns become
    // 5000000007.
    return static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Where a copy or move of source to destination lands: inside destination when it
// is an existing folder, else destination itself.
QString landingPath(const QString& sourceName, const FolderItemPtr& destination) {
    // With source name "x.txt", an existing folder "/b" gives "/b/x.txt", and any other "/b" is
    // itself the target. The destination must not be null; both callers check that first.
    return isFolder(destination->path()) ? joined(destination->path().carried(), sourceName)
                                         : destination->path().carried();
}

bool copyFile(const QString& from, const QString& to) {
    // A FIFO or a device in place of the file would hold the copy, or never end it.
    QFile source;
    if (!openRegularFile(Path::fromCarried(from), source)) {
        return false;
    }
    try {
        AtomicFile target(Path::fromCarried(to));
        QByteArray chunk;
        while (!(chunk = source.read(1 << 20)).isEmpty()) {
            target.write(chunk);
        }
        // An empty chunk ends the loop at the end of the file and after a read error alike. Only
        // error() tells them apart, and returning here skips the commit, so a partial copy does
        // not replace the target.
        if (source.error() != QFileDevice::NoError) {
            return false;
        }
        target.commit();
    } catch (const IOException&) {
        return false;
    }
    return true;
}

// "photo.jpg" -> "photo.2.jpg"; a leading dot does not start an extension.
QString numberedName(const QString& name, int n) {
    if (n <= 1) {
        return name;
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString number = QLatin1Char('.') + QString::number(n);
    // Only the last dot counts: "a.tar.gz" becomes "a.tar.2.gz". ".profile" has its dot at 0 and
    // becomes ".profile.2", as "notes" becomes "notes.2".
    if (dot > 0) {
        return name.left(dot) + number + name.mid(dot);
    }
    return name + number;
}

QString trashFolder() {
    // By the bytes of the environment: a home named in bytes that are not UTF-8 keeps its Trash.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // An unset or relative XDG_DATA_HOME is passed over in favour of .local/share in the home
    // folder.
    const Path data =
        dataHome.startsWith('/') ? Path::fromBytes(dataHome) : homePath().joined(".local/share");
    return QDir::cleanPath(data.joined("Trash").carried());
}

bool makePrivateFolder(const QString& path) {
    // An existing folder, or a link to one, is accepted with whatever mode it has; 0700 applies
    // only to a folder made here.
    return ::mkdir(native(path).constData(), 0700) == 0 ||
           (errno == EEXIST && isFolder(Path::fromCarried(path)));
}

} // namespace

FolderItemPtr FolderItem::fromPath(const Path& file) {
    const QString path = file.carried();
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0))) {
        return nullptr;
    }
    QString clean = QDir::cleanPath(path);
    // cleanPath keeps a leading "/.."; above the root is the root.
    while (clean.startsWith(QLatin1String("/..")) &&
           (clean.size() == 3 || clean.at(3) == QLatin1Char('/'))) {
        // "/../../a" loses three characters a round and ends as "/a"; "/.." ends empty and becomes
        // "/" below. "/..b" is an ordinary name and stays, because its fourth character is no
        // slash.
        clean.remove(0, 3);
    }
    return FolderItemPtr(new FolderItem(clean.isEmpty() ? QStringLiteral("/") : clean));
}

QString FolderItem::Name() const {
    return path_ == QLatin1String("/") ? QString()
                                       : path_.mid(path_.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FolderItem::AbsolutePath() const {
    if (path_ == QLatin1String("/")) {
        return path_;
    }
    if (Directory()) {
        return path_ + QLatin1Char('/');
    }
    return path_;
}

FolderItemPtr FolderItem::Child(const QString& name) const {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QChar(0))) {
        return nullptr;
    }
    // The names refused above are the ones that would break the cleaned form of path_, so the
    // joined path needs no cleanPath().
    return FolderItemPtr(new FolderItem(joined(path_, name)));
}

FolderItemPtr FolderItem::Parent() const {
    if (path_ == QLatin1String("/")) {
        return nullptr;
    }
    const qsizetype slash = path_.lastIndexOf(QLatin1Char('/'));
    // A slash at 0 means the parent is the root: "/a" gives "/", while "/a/b" gives "/a".
    return FolderItemPtr(new FolderItem(slash == 0 ? QStringLiteral("/") : path_.left(slash)));
}

bool FolderItem::Exists() const {
    struct stat st {};
    // stat() follows links, so a link that leads nowhere does not exist here, although Delete()
    // and MoveToTrash(), which use lstat(), can still act on it.
    return ::stat(native(path_).constData(), &st) == 0;
}

bool FolderItem::Directory() const {
    return isFolder(bytes_);
}

bool FolderItem::Visible() const {
    return !Name().startsWith(QLatin1Char('.'));
}

namespace {

// The entry names of a folder in Item order; empty when it cannot be read.
QStringList readEntries(const QString& path) {
    QStringList entries;
    DIR* dir = ::opendir(native(path).constData());
    if (!dir) {
        return entries;
    }
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        // The name is copied at once, since the next readdir() may overwrite the entry.
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    // QByteArray compares its bytes unsigned, which is the code point order of UTF-8.
    std::sort(names.begin(), names.end());
    entries.reserve(static_cast<qsizetype>(names.size()));
    for (const QByteArray& name : names) {
        entries.append(textFromBytes(name));
    }
    return entries;
}

} // namespace

const QStringList& FolderItem::listing(bool reread) const {
    // The stamp is taken before the folder is read. A change during the reading then leaves the
    // folder with a newer time than the stored one, and the next call reads again.
    const qint64 stamp = folderStamp(path_);
    // The test for 0 or more keeps two failed stamps, -1 and -1, from passing for an unchanged
    // folder.
    if (!reread && stamp == listedStamp_ && stamp >= 0) {
        return entries_;
    }
    listedStamp_ = stamp;
    entries_ = stamp >= 0 ? readEntries(path_) : QStringList();
    return entries_;
}

QStringList FolderItem::Entries() const {
    if (folderStamp(path_) < 0) {
        return {};
    }
    if (Thread::Current() == nullptr) {
        return readEntries(path_);
    }
    struct Reading {
        std::atomic<bool> done{false};
        QStringList entries;
    };
    // Shared with the system thread, which may outlive a killed caller.
    const auto reading = std::make_shared<Reading>();
    // The path is captured by value because the detached thread may still be reading after this
    // item is gone.
    std::thread([reading, path = path_] {
        reading->entries = readEntries(path);
        reading->done.store(true, std::memory_order_release);
    }).detach();
    // The acquire load pairs with the release store above: once done reads true, entries is
    // complete and the reader no longer touches it. The sleep gives other cooperative threads
    // their turn.
    while (!reading->done.load(std::memory_order_acquire)) {
        sleepThread(1);
    }
    return std::move(reading->entries);
}

int FolderItem::Count() const {
    return static_cast<int>(listing(true).size());
}

FolderItemPtr FolderItem::Item(int index) const {
    const QStringList& entries = listing(false);
    if (index < 1 || index > entries.size()) {
        return nullptr;
    }
    return Child(entries.at(index - 1));
}

namespace {

QDateTime fromStamp(const struct timespec& t) {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(t.tv_sec) * 1000 +
                                          t.tv_nsec / 1000000);
}

} // namespace

qint64 FolderItem::Length() const {
    struct stat st {};
    return ::stat(native(path_).constData(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
}

QDateTime FolderItem::ModificationDate() const {
    struct stat st {};
    return ::stat(native(path_).constData(), &st) == 0 ? fromStamp(st.st_mtim) : QDateTime();
}

QDateTime FolderItem::CreationDate() const {
    struct statx sx {};
    if (::statx(AT_FDCWD, native(path_).constData(), 0, STATX_MTIME | STATX_BTIME, &sx) != 0) {
        return {};
    }
    // Asking for the birth time does not guarantee it; the bit in the returned mask says whether
    // the field was filled.
    const statx_timestamp& t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(t.tv_sec) * 1000 +
                                          t.tv_nsec / 1000000);
}

bool FolderItem::succeed() {
    lastError_ = 0;
    return true;
}

bool FolderItem::failWith(int error) {
    // A failure must not leave 0, which stands for success, so a missing errno becomes EIO.
    lastError_ = error != 0 ? error : EIO;
    return false;
}

bool FolderItem::CreateAsFolder() {
    if (!heldFolderIntact(Path::fromCarried(path_))) {
        return failWith(ESTALE);
    }
    if (::mkdir(native(path_).constData(), 0777) == 0 || (errno == EEXIST && Directory())) {
        return succeed();
    }
    return failWith(errno);
}

bool FolderItem::Delete() {
    if (!heldFolderIntact(Path::fromCarried(path_))) {
        return failWith(ESTALE);
    }
    struct stat st {};
    const QByteArray path = native(path_);
    if (::lstat(path.constData(), &st) != 0) {
        return failWith(errno);
    }
    // The mode comes from lstat(), so a link to a folder is unlinked itself and the folder behind
    // it stays.
    const int result = S_ISDIR(st.st_mode) ? ::rmdir(path.constData()) : ::unlink(path.constData());
    return result == 0 ? succeed() : failWith(errno);
}

bool FolderItem::CopyFileTo(const FolderItemPtr& destination) {
    if (!destination) {
        return failWith(EINVAL);
    }
    if (!Exists()) {
        return failWith(ENOENT);
    }
    if (Directory()) {
        return failWith(EISDIR);
    }
    return copyFile(path_, landingPath(Name(), destination)) ? succeed() : failWith(EIO);
}

bool FolderItem::MoveFileTo(const FolderItemPtr& destination) {
    if (!destination) {
        return failWith(EINVAL);
    }
    const QString target = landingPath(Name(), destination);
    // A move changes both ends, so both the source and the landing path must pass.
    if (!heldFolderIntact(Path::fromCarried(path_)) ||
        !heldFolderIntact(Path::fromCarried(target))) {
        return failWith(ESTALE);
    }
    if (::rename(native(path_).constData(), native(target).constData()) == 0) {
        return succeed();
    }
    // Saved at once, because Directory() below makes a system call of its own that may change
    // errno.
    const int error = errno;
    if (error != EXDEV || Directory()) {
        return failWith(error);
    }
    if (!copyFile(path_, target)) {
        return failWith(EIO);
    }
    // The source goes only after the copy was committed, so a failed copy leaves it in place.
    return ::unlink(native(path_).constData()) == 0 ? succeed() : failWith(errno);
}

bool FolderItem::MoveToTrash() {
    if (!heldFolderIntact(Path::fromCarried(path_))) {
        return failWith(ESTALE);
    }
    struct stat st {};
    if (::lstat(native(path_).constData(), &st) != 0) {
        return failWith(errno);
    }
    const QString trash = trashFolder();
    const QString files = trash + QStringLiteral("/files");
    const QString info = trash + QStringLiteral("/info");
    QDir().mkpath(QFileInfo(trash).absolutePath());
    if (!makePrivateFolder(trash) || !makePrivateFolder(files) || !makePrivateFolder(info)) {
        return failWith(errno);
    }
    // The path is percent-encoded byte by byte with its slashes kept: "/home/a b" is recorded as
    // "/home/a%20b".
    const QByteArray record =
        QByteArrayLiteral("[Trash Info]\nPath=") + native(path_).toPercentEncoding("/") +
        QByteArrayLiteral("\nDeletionDate=") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1() +
        '\n';
    // The information file is made first and exclusively: it reserves the name.
    for (int n = 1; n < 10000; ++n) {
        const QString name = numberedName(Name(), n);
        const QString infoPath = info + QLatin1Char('/') + name + QStringLiteral(".trashinfo");
        const QString filePath = files + QLatin1Char('/') + name;
        const int fd =
            ::open(native(infoPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return failWith(errno);
        }
        struct stat taken {};
        // An item may lie in files/ without an information file. Its name is then taken too: the
        // reservation is withdrawn and the next number tried, since rename() could replace that
        // item.
        const bool nameFree = ::lstat(native(filePath).constData(), &taken) != 0;
        const bool written =
            nameFree && ::write(fd, record.constData(), static_cast<size_t>(record.size())) ==
                            static_cast<ssize_t>(record.size());
        ::close(fd);
        if (!nameFree) {
            ::unlink(native(infoPath).constData());
            continue;
        }
        int error = written ? 0 : EIO;
        if (written && ::rename(native(path_).constData(), native(filePath).constData()) != 0) {
            error = errno;
            // Another file system: a file is copied into the home Trash instead.
            if (error == EXDEV && S_ISREG(st.st_mode) && copyFile(path_, filePath)) {
                // If the original cannot be removed, the copy is dropped again, so that the item
                // does not end up both in its place and in the Trash.
                error = ::unlink(native(path_).constData()) == 0 ? 0 : errno;
                if (error != 0) {
                    ::unlink(native(filePath).constData());
                }
            }
        }
        // The information file must not outlive a failed move, or it would describe an item that
        // is not in the Trash.
        if (error != 0) {
            ::unlink(native(infoPath).constData());
            return failWith(error);
        }
        return succeed();
    }
    return failWith(EEXIST);
}

bool FolderItem::Launch() const {
    return Exists() && openLocalFile(bytes_);
}

} // namespace fw
