#include "platform/core/keptaside.h"

#include "platform/core/bytetext.h"
#include "platform/core/heldfolder.h"
#include "platform/core/textstream.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

// Enough for every copy a person would keep; past it nothing more is kept.
constexpr int kMostCopies = 10000;

bool taken(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 || errno != ENOENT;
}

// Moves from to to unless something is at to already.
int moveWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without the exclusive rename: a second name, then the first one goes.
    struct stat st {};
    if (::lstat(from.constData(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        if (::link(from.constData(), to.constData()) != 0) {
            return errno;
        }
        return ::unlink(from.constData()) == 0 ? 0 : errno;
    }
    if (taken(to)) {
        return EEXIST;
    }
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// Copies the regular file from into a new file to; nothing is written over.
int copyWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) {
        return errno;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return EINVAL;
    }
    const int out =
        ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? errno : 0;
            break;
        }
        for (ssize_t done = 0; done < n && error == 0;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR) {
                error = errno;
            } else if (w > 0) {
                done += w;
            }
        }
        if (error != 0) {
            break;
        }
    }
    if (error == 0 && ::fsync(out) != 0) {
        error = errno;
    }
    ::close(in);
    if (::close(out) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(to.constData()); // a half copy is no copy
    }
    return error;
}

} // namespace

QString keptAsideName(const QString& base, int n) {
    return n == 0 ? base : base + u'.' + QString::number(n);
}

Path keepAside(const Path& given, const QString& suffix) {
    // The copies are named as text beside the file, each turned back into its bytes.
    const QString path = given.carried();
    const QByteArray& source = given.bytes();
    struct stat st {};
    if (given.isEmpty() || !heldFolderIntact(given) || ::lstat(given.native(), &st) != 0) {
        return {};
    }
    const bool copy = !existsUnreadable(given) && S_ISREG(st.st_mode);
    for (int n = 0; n < kMostCopies; ++n) {
        const QString kept = keptAsideName(path + suffix, n);
        const QByteArray target = bytesFromText(kept);
        if (taken(target)) {
            continue;
        }
        const int error =
            copy ? copyWithoutReplacing(source, target) : moveWithoutReplacing(source, target);
        if (error == 0) {
            return Path::fromCarried(kept);
        }
        if (error != EEXIST) {
            return {}; // another name would fail alike
        }
    }
    return {};
}

} // namespace fw
