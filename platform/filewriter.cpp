/*
 * Replaces whole files so that a reader meets either the old content or the new, and also appends
 * to, cuts back and reads files. AtomicFile buffers bytes, writes them to a temporary file beside
 * the target and, in commit(), syncs it and renames it over the target. The temporary's name
 * carries the process id, and a set of live paths tells which of this process's own are in use, so
 * leftovers can be told apart and cleared. DeferredFolderSync gathers folder syncs, and
 * ScopedWriteFault makes writes fail after a given number of bytes.
 */
#include "platform/filewriter.h"

#include "platform/filenames.h"

#include "platform/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

constexpr qint64 kBufferSize = 64 * 1024;
// Keeps ".<name>.~<pid>-<n>" within NAME_MAX for long target names.
constexpr qsizetype kMaxNameBytesInTemporary = 200;

// Bytes that may be written before a made-up disk-full error; a negative value turns this off.
std::atomic<qint64> g_faultAfter{-1};
std::atomic<unsigned> g_counter{0};

// Temporaries this process is writing right now; they are never stale.
std::mutex g_liveMutex;
// Paths are matched as exact text, so a lookup must spell them as the constructor does: encoded
// folder, slash and name, then decoded.
std::set<QString> g_live;

void markLive(const QString& path, bool live) {
    std::lock_guard lock(g_liveMutex);
    if (live) {
        g_live.insert(path);
    } else {
        g_live.erase(path);
    }
}

bool isLive(const QString& path) {
    std::lock_guard lock(g_liveMutex);
    return g_live.count(path) != 0;
}

// ".<name>.~" with the name cut at a character boundary when it is very long.
QByteArray temporaryPrefix(const QString& targetName) {
    QByteArray name = QFile::encodeName(targetName);
    if (name.size() > kMaxNameBytesInTemporary) {
        qsizetype cut = kMaxNameBytesInTemporary;
        // UTF-8 continuation bytes look like 10xxxxxx, so the cut moves back to the first byte of
        // a split character. If a two-byte character fills bytes 199 and 200, the name keeps 199
        // bytes.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        name.truncate(cut);
    }
    return '.' + name + ".~";
}

// The pid of a temporary named prefix + "<pid>-<n>", or -1 when the name does not fit.
long long temporaryPid(const QByteArray& fileName, const QByteArray& prefix) {
    if (!fileName.startsWith(prefix)) {
        return -1;
    }
    const QByteArray rest = fileName.mid(prefix.size());
    const qsizetype dash = rest.indexOf('-');
    // Both numbers must be there: for the target a.txt, ".a.txt.~123-4" gives 123, while
    // ".a.txt.~-4" and ".a.txt.~123-" give -1.
    if (dash <= 0 || dash == rest.size() - 1) {
        return -1;
    }
    auto allDigits = [](QByteArrayView v) {
        for (char c : v) {
            if (c < '0' || c > '9') {
                return false;
            }
        }
        return true;
    };
    const QByteArrayView pid = QByteArrayView(rest).first(dash);
    if (!allDigits(pid) || !allDigits(QByteArrayView(rest).sliced(dash + 1)) || pid.size() > 12) {
        return -1;
    }
    return pid.toLongLong();
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A rename is sure to last through a power loss only once its folder is synced. Failures are
// passed over, as the new file is already in place.
void syncFolder(const QByteArray& folder) {
    const int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Folders whose renames wait for a deferred sync, while a DeferredFolderSync lives.
std::mutex g_deferMutex;
int g_deferring = 0;
std::set<QByteArray> g_unsynced;

// Syncs the folder now, or leaves it to the deferred sync when one is open.
void syncFolderOrDefer(const QByteArray& folder) {
    {
        std::lock_guard lock(g_deferMutex);
        if (g_deferring > 0) {
            // A set, so many files renamed in one folder cost a single sync later.
            g_unsynced.insert(folder);
            return;
        }
    }
    syncFolder(folder);
}

} // namespace

AtomicFile::AtomicFile(const QString& targetPath) {
    QFileInfo info(QDir::cleanPath(QFileInfo(targetPath).absoluteFilePath()));
    // A rename onto a link would replace the link itself, so the file behind it becomes the
    // target. canonicalFilePath() is empty for a link to nothing; the link's stated target serves
    // then.
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();
        info = QFileInfo(resolved.isEmpty() ? info.symLinkTarget() : resolved);
    }
    target_ = info.absoluteFilePath();
    if (targetPath.isEmpty() || info.fileName().isEmpty() || info.isDir()) {
        throw IOException(QStringLiteral("cannot write a whole file over a folder: ") + target_);
    }
    // The temporary lies in the target's own folder because a rename cannot cross file systems.
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray prefix = temporaryPrefix(info.fileName());
    const QByteArray pid = QByteArray::number(static_cast<long long>(::getpid()));
    int error = 0;
    // O_EXCL refuses an existing name, such as one left by an earlier process with the same id;
    // only then is the next number tried, up to 100 times in all.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        const QByteArray path = folder + '/' + prefix + pid + '-' + QByteArray::number(++g_counter);
        fd_ = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        error = errno;
        if (fd_ >= 0) {
            temporary_ = QFile::decodeName(path);
        } else if (error != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        throw IOException(QStringLiteral("cannot create a temporary file for ") + target_ +
                          QStringLiteral(": ") + errorText(error));
    }
    markLive(temporary_, true);
    buffer_.reserve(kBufferSize);
}

// Without a commit this removes the temporary and leaves the target as it was; after one nothing
// is left to do.
AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::write(const QByteArray& bytes) {
    write(bytes.constData(), bytes.size());
}

void AtomicFile::write(const char* data, qint64 size) {
    if (!isOpen()) {
        throw IOException(QStringLiteral("write to a closed whole-file writer: ") + target_);
    }
    if (size <= 0) {
        return;
    }
    // What is buffered goes out first to keep the byte order. With 60000 bytes waiting, 10000 more
    // would pass 65536, so the 60000 are written and the 10000 take their place.
    if (buffer_.size() + size > kBufferSize) {
        flushBuffer();
    }
    if (size >= kBufferSize) {
        writeRaw(data, size);
    } else {
        buffer_.append(data, size);
    }
}

void AtomicFile::flushBuffer() {
    writeRaw(buffer_.constData(), buffer_.size());
    buffer_.clear();
}

void AtomicFile::writeRaw(const char* p, qint64 left) {
    while (left > 0) {
        qint64 chunk = left;
        const qint64 limit = g_faultAfter.load();
        // With a limit of 100 and 90 bytes written, a piece of 30 is cut to 10; those reach the
        // file and then the writer fails as if the disk were full.
        const bool faulty = limit >= 0 && written_ + chunk > limit;
        if (faulty) {
            chunk = std::max<qint64>(0, limit - written_);
        }
        ssize_t n = chunk > 0 ? ::write(fd_, p, static_cast<size_t>(chunk)) : 0;
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            fail(QStringLiteral("write failed"), errno);
        }
        if (faulty && n == chunk) {
            written_ += n;
            fail(QStringLiteral("write failed"), ENOSPC);
        }
        p += n;
        left -= n;
        written_ += n;
    }
}

// The order matters: all bytes are written and synced before the rename, or a crash could leave
// the target's name on an incomplete file. A failing step throws through fail(), which drops the
// temporary.
void AtomicFile::commit() {
    if (committed_ || !isOpen()) {
        throw IOException(QStringLiteral("whole-file writer already closed: ") + target_);
    }
    flushBuffer();
    const QByteArray target = QFile::encodeName(target_);
    struct stat st {};
    // An existing target passes on its permission bits, since the rename puts a new file in its
    // place; a new target keeps the mode it was created with.
    if (::stat(target.constData(), &st) == 0 && ::fchmod(fd_, st.st_mode & 07777) != 0) {
        fail(QStringLiteral("cannot keep the permissions"), errno);
    }
    if (::fsync(fd_) != 0) {
        fail(QStringLiteral("sync failed"), errno);
    }
    const int fd = fd_;
    // Cleared before the close, so that discard() does not close the same number again if the
    // close fails.
    fd_ = -1;
    if (::close(fd) != 0) {
        fail(QStringLiteral("close failed"), errno);
    }
    if (::rename(QFile::encodeName(temporary_).constData(), target.constData()) != 0) {
        fail(QStringLiteral("rename failed"), errno);
    }
    committed_ = true;
    markLive(temporary_, false);
    syncFolderOrDefer(QFile::encodeName(QFileInfo(target_).absolutePath()));
    removeStaleTemporaries();
}

void AtomicFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // The live check lets discard() run again, as it does from the destructor after fail(),
    // without unlinking a name twice.
    if (!committed_ && !temporary_.isEmpty() && isLive(temporary_)) {
        ::unlink(QFile::encodeName(temporary_).constData());
        markLive(temporary_, false);
    }
    buffer_.clear();
}

// Never returns. The error number comes in as a value because the cleanup here may change errno.
void AtomicFile::fail(const QString& what, int error) {
    discard();
    failed_ = true;
    throw IOException(what + QStringLiteral(" (") + target_ + QStringLiteral("): ") +
                      errorText(error));
}

bool AtomicFile::isTemporaryNameOf(const QString& fileName, const QString& targetName) {
    return temporaryPid(QFile::encodeName(fileName), temporaryPrefix(targetName)) >= 0;
}

void AtomicFile::removeStaleTemporaries() const {
    const QFileInfo info(target_);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray prefix = temporaryPrefix(info.fileName());
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        return;
    }
    const long long self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const long long pid = temporaryPid(name, prefix);
        if (pid < 0) {
            continue;
        }
        const QByteArray path = folder + '/' + name;
        // For this process the live set decides. For another, signal 0 only asks whether the id
        // exists: ESRCH means it does not, while a refusal for lack of rights means it runs, so
        // its file stays.
        const bool stale = pid == self
                               ? !isLive(QFile::decodeName(path))
                               : (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (stale) {
            ::unlink(path.constData());
        }
    }
    ::closedir(dir);
}

DeferredFolderSync::DeferredFolderSync() {
    std::lock_guard lock(g_deferMutex);
    ++g_deferring;
}

DeferredFolderSync::~DeferredFolderSync() {
    bool last = false;
    {
        std::lock_guard lock(g_deferMutex);
        // Only the end of the last open object syncs, and it does so after the lock is released.
        last = --g_deferring == 0;
    }
    if (last) {
        syncDeferredFolders();
    }
}

void syncDeferredFolders() {
    std::set<QByteArray> folders;
    {
        std::lock_guard lock(g_deferMutex);
        folders.swap(g_unsynced);
    }
    for (const QByteArray& folder : folders) {
        syncFolder(folder);
    }
}

void writeWholeFile(const QString& path, const QByteArray& bytes) {
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

// Adds the bytes and syncs them, or cuts the file back to its earlier length and throws. Returns
// that earlier length, which a caller can hand to truncateFile() to undo the append.
qint64 appendWhole(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    // Without blocking: a FIFO put in the file's place would wait for a reader.
    const int fd =
        ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        throw IOException(QStringLiteral("cannot open for appending: ") + path +
                          QStringLiteral(": ") + errorText(errno));
    }
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        throw IOException(QStringLiteral("not a regular file: ") + path);
    }
    const off_t before = st.st_size;
    const qint64 limit = g_faultAfter.load();
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    int error = 0;
    while (left > 0 && error == 0) {
        qint64 chunk = left;
        const qint64 done = bytes.size() - left;
        const bool faulty = limit >= 0 && done + chunk > limit;
        if (faulty) {
            chunk = std::max<qint64>(0, limit - done);
        }
        const ssize_t n = chunk > 0 ? ::write(fd, p, static_cast<size_t>(chunk)) : 0;
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = errno;
        } else if (faulty && n == chunk) {
            error = ENOSPC;
        } else if (n == 0) {
            // A write that takes nothing and reports no error would otherwise loop for ever.
            error = EIO;
        }
        if (n > 0) {
            p += n;
            left -= n;
        }
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (error != 0) {
        // Whatever part reached the file goes again.
        while (::ftruncate(fd, before) != 0 && errno == EINTR) {
        }
    }
    ::close(fd);
    if (error != 0) {
        throw IOException(QStringLiteral("append failed: ") + path + QStringLiteral(": ") +
                          errorText(error));
    }
    return before;
}

void truncateFile(const QString& path, qint64 length) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    int error = fd < 0 ? errno : 0;
    if (error == 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        error = EINVAL;
    }
    // Only ever shorter: a file that is already shorter (replaced meanwhile) keeps its bytes.
    while (error == 0 && st.st_size > length && ::ftruncate(fd, length) != 0) {
        if (errno != EINTR) {
            error = errno;
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
    if (error != 0) {
        throw IOException(QStringLiteral("cannot cut back ") + path + QStringLiteral(": ") +
                          errorText(error));
    }
}

void removeStaleTemporaries(const QString& folder,
                            const std::function<bool(const QString& targetName)>& ofTarget) {
    const QByteArray folderName = QFile::encodeName(folder);
    DIR* dir = ::opendir(folderName.constData());
    if (!dir) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // The last mark counts, as the target's name may hold one too: ".a.~b.~12-3" belongs to
        // "a.~b". A mark at 0 or 1 leaves no target name.
        const qsizetype mark = name.lastIndexOf(".~");
        if (!name.startsWith('.') || mark <= 1) {
            continue;
        }
        const QString target = QFile::decodeName(name.mid(1, mark - 1));
        // Building the prefix again from the decoded name checks the whole form. For a very long
        // target this is the cut name, and ofTarget is asked about it in that form.
        const long long pid = temporaryPid(name, temporaryPrefix(target));
        if (pid < 0 || !ofTarget(target)) {
            continue;
        }
        const QByteArray path = folderName + '/' + name;
        const bool stale = pid == ::getpid()
                               ? !isLive(QFile::decodeName(path))
                               : (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (stale) {
            ::unlink(path.constData());
        }
    }
    ::closedir(dir);
}

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (!openRegularFile(path, file)) {
        throw IOException(QStringLiteral("cannot open for reading: ") + path);
    }
    QByteArray bytes = file.readAll();
    // readAll() gives back what it got before an error, so an incomplete read shows only here.
    if (file.error() != QFileDevice::NoError) {
        throw IOException(QStringLiteral("read failed: ") + path + QStringLiteral(": ") +
                          file.errorString());
    }
    return bytes;
}

// exchange() sets the new limit and returns the old one in one step, so a nested fault restores
// the outer one when it ends.
ScopedWriteFault::ScopedWriteFault(qint64 failAfterBytes)
    : previous_(g_faultAfter.exchange(failAfterBytes)) {}

ScopedWriteFault::~ScopedWriteFault() {
    g_faultAfter.store(previous_);
}

} // namespace fw
