/*
 * Files are replaced through a temporary, or changed in place by appending and cutting back. An
 * AtomicFile goes from constructor to any number of writes to one commit; small writes gather in a
 * buffer, and the descriptor being open is what marks the writer as usable. Each failing write or
 * commit step passes through fail, which discards the temporary before throwing. Appends and cuts
 * work on the real file, so they verify through the open descriptor that it is a regular one.
 * Paths are held as text and turned back into bytes for system calls.
 */
#include "platform/core/filewriter.h"

#include "platform/core/heldfolder.h"

#include "platform/core/bytetext.h"
#include "platform/core/filenames.h"

#include "platform/core/exceptions.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

constexpr qint64 kBufferSize = 64 * 1024;

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

namespace {

QString absoluteClean(const QString& path) {
    return QDir::cleanPath(path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path);
}

// The file a write to path replaces: the target of a symbolic link (its final one, or the one
// it names when that is missing). By the path's bytes, which QFileInfo would not keep.
QString replacedFile(const QString& path) {
    const QByteArray bytes = bytesFromText(path);
    struct stat st {};
    if (::lstat(bytes.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return path;
    }
    // realpath follows the whole chain of links but fails when the final file is missing; the
    // readlink below then follows just one step. With nullptr it allocates the result, which has
    // to be freed.
    if (char* resolved = ::realpath(bytes.constData(), nullptr)) {
        const QString canonical = textFromBytes(resolved);
        std::free(resolved);
        return canonical;
    }
    QByteArray link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(bytes.constData(), link.data(), size_t(link.size()));
    if (n <= 0) {
        return path;
    }
    link.truncate(n);
    const QString target = textFromBytes(link);
    // A relative link counts from the folder holding the link, not from the current one: "/d/link"
    // holding "../x" gives "/x".
    return target.startsWith(u'/') ? QDir::cleanPath(target)
                                   : absoluteClean(path.left(path.lastIndexOf(u'/') + 1) + target);
}

} // namespace

AtomicFile::AtomicFile(const Path& targetFile) {
    const QString targetPath = targetFile.carried();
    target_ = replacedFile(absoluteClean(targetPath));
    const qsizetype slash = target_.lastIndexOf(u'/');
    const QString fileName = target_.mid(slash + 1);
    // For "/name" the slash is at index 0 and the text before it is empty, so the root is named
    // explicitly.
    const QString folder = slash > 0 ? target_.left(slash) : QStringLiteral("/");
    requireHeldFolder(Path::fromCarried(target_));
    struct stat st {};
    // The caller's text is tested for emptiness because absoluteClean has already turned an empty
    // path into the current folder. An empty fileName means the root.
    if (targetPath.isEmpty() || fileName.isEmpty() ||
        (::stat(bytesFromText(target_).constData(), &st) == 0 && S_ISDIR(st.st_mode))) {
        throw IOException(QStringLiteral("cannot write a whole file over a folder: ") + target_);
    }
    std::string path;
    int error = 0;
    fd_ = openTemporary(bytesFromText(folder).toStdString(), bytesFromText(fileName).toStdString(),
                        path, error);
    if (fd_ < 0) {
        throw IOException(QStringLiteral("cannot create a temporary file for ") + target_ +
                          QStringLiteral(": ") + errorText(error));
    }
    temporary_ = textFromBytes(QByteArray::fromStdString(path));
    buffer_.reserve(kBufferSize);
}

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
    // Flushing first keeps the bytes in order when a large block bypasses the buffer. With 60 KiB
    // held, 10 KiB more would exceed 64 KiB, so the 60 are written and the 10 buffered; a block of
    // 64 KiB or more goes straight to the file.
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
    // qint64 and std::int64_t can be distinct types of the same width, so the count passes through
    // a local that writeAll can update. It is stored back before the error is looked at.
    std::int64_t written = written_;
    const int error = writeAll(fd_, p, left, written);
    written_ = written;
    if (error != 0) {
        fail(QStringLiteral("write failed"), error);
    }
}

void AtomicFile::commit() {
    if (committed_ || !isOpen()) {
        throw IOException(QStringLiteral("whole-file writer already closed: ") + target_);
    }
    flushBuffer();
    // The target's folder was checked in the constructor, but time has passed since; it is checked
    // again before anything is renamed, and the temporary goes first if the answer is no.
    if (!heldFolderIntact(Path::fromCarried(target_))) {
        discard();
        requireHeldFolder(Path::fromCarried(target_));
    }
    const int fd = fd_;
    // The descriptor now belongs to commitTemporary. Forgetting it here keeps a discard after a
    // failure from closing the same number twice, and makes later writes throw.
    fd_ = -1;
    const char* step = nullptr;
    const int error = commitTemporary(fd, bytesFromText(temporary_).toStdString(),
                                      bytesFromText(target_).toStdString(), step);
    if (error != 0) {
        fail(QString::fromLatin1(step), error);
    }
    // Set only after success: until then discard, and so the destructor, removes the temporary.
    committed_ = true;
}

void AtomicFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!committed_) {
        discardTemporary(bytesFromText(temporary_).toStdString());
    }
    buffer_.clear();
}

// The error number comes in as an argument, so the close and removal in discard cannot change what
// the message reports.
void AtomicFile::fail(const QString& what, int error) {
    discard();
    failed_ = true;
    throw IOException(what + QStringLiteral(" (") + target_ + QStringLiteral("): ") +
                      errorText(error));
}

bool AtomicFile::isTemporaryNameOf(const QString& fileName, const QString& targetName) {
    return isTemporaryName(bytesFromText(fileName).toStdString(),
                           bytesFromText(targetName).toStdString());
}

void writeWholeFile(const Path& given, const QByteArray& bytes) {
    // If write or commit throws, unwinding destroys file and its temporary with it.
    AtomicFile file(given);
    file.write(bytes);
    file.commit();
}

qint64 appendWhole(const Path& given, const QByteArray& bytes) {
    const QString path = displayPath(given);
    requireHeldFolder(given);
    // Without blocking: a FIFO put in the file's place would wait for a reader.
    const int fd =
        ::open(given.native(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        throw IOException(QStringLiteral("cannot open for appending: ") + path +
                          QStringLiteral(": ") + errorText(errno));
    }
    struct stat st {};
    // The non-blocking flag has served its purpose once the file is open, and is cleared for the
    // writes.
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        throw IOException(QStringLiteral("not a regular file: ") + path);
    }
    // Both the length to return to after a failure and the result of a success.
    const off_t before = st.st_size;
    const qint64 limit = testseams::writeFaultLimit();
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    int error = 0;
    while (left > 0 && error == 0) {
        qint64 chunk = left;
        const qint64 done = bytes.size() - left;
        // A limit of zero or more simulates a full disk after that many bytes; a negative one
        // turns this off. With 100 bytes and a limit of 30, the first chunk is cut to 30, and once
        // it is written the error becomes ENOSPC. With a limit of 0 no write is made and the error
        // is the same.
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
            // A write that accepts nothing would otherwise repeat forever.
            error = EIO;
        }
        if (n > 0) {
            p += n;
            left -= n;
        }
    }
    // A failed sync counts as a failed append and is rolled back too. A file created by this call
    // then stays, with length 0.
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

void truncateFile(const Path& given, qint64 length) {
    requireHeldFolder(given);
    const int fd = ::open(given.native(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    int error = fd < 0 ? errno : 0;
    if (error == 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        error = EINVAL;
    }
    // Only ever shorter: a file that is already shorter (replaced meanwhile) keeps its bytes.
    while (error == 0 && st.st_size > length && ::ftruncate(fd, length) != 0) {
        // After an interruption error stays 0, so the loop condition calls ftruncate again;
        // another error ends the loop.
        if (errno != EINTR) {
            error = errno;
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
    if (error != 0) {
        throw IOException(QStringLiteral("cannot cut back ") + displayPath(given) +
                          QStringLiteral(": ") + errorText(error));
    }
}

void removeStaleTemporaries(const Path& folder,
                            const std::function<bool(const QString& targetName)>& ofTarget) {
    removeStaleTemporaryFiles(folder.bytes().toStdString(), [&](const std::string& target) {
        return ofTarget(textFromBytes(QByteArray::fromStdString(target)));
    });
}

QByteArray readWholeFile(const Path& given) {
    const QString path = displayPath(given);
    QFile file;
    if (!openRegularFile(given, file)) {
        throw IOException(QStringLiteral("cannot open for reading: ") + path);
    }
    QByteArray bytes = file.readAll();
    // readAll gives whatever it got before an error, so a partial result is told from a whole one
    // only here.
    if (file.error() != QFileDevice::NoError) {
        throw IOException(QStringLiteral("read failed: ") + path + QStringLiteral(": ") +
                          file.errorString());
    }
    return bytes;
}

} // namespace fw
