/*
 * Takes an exclusive flock by polling, so that a wait can end after a set time. A successful
 * acquire hands the locked descriptor to the PassLock, which owns it until destruction. release()
 * gives up only the lock and keeps the descriptor open, so reacquire() can wait on the same file
 * again.
 */
#include "processor/passlock.h"

#include "platform/core/bytetext.h"
#include "platform/core/filenames.h"
#include "platform/core/path.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <unistd.h>

namespace slproc {

namespace {

// Waits for the exclusive lock on fd; 0, or the errno that ended the wait (EWOULDBLOCK: time).
int lockWithin(int fd, int timeoutMs, int pollMs) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return 0;
        }
        const int error = errno;
        // The clock is read only after a failed try, so a timeout of 0 still makes one attempt.
        if ((error != EWOULDBLOCK && error != EINTR) || waited.elapsed() >= timeoutMs) {
            // An interrupted call whose time is up counts as a wait that ran out, so acquire()
            // gives that reason and not a system error.
            return error == EINTR ? EWOULDBLOCK : error;
        }
        QThread::msleep(static_cast<unsigned long>(std::max(1, pollMs)));
    }
}

} // namespace

std::unique_ptr<PassLock> PassLock::acquire(const QString& path, int timeoutMs, int pollMs,
                                            QString* why) {
    const int fd = fw::openLockFile(fw::Path::fromCarried(path), fw::LockFileOpen::CreateOrOpen);
    if (fd < 0) {
        if (why) {
            *why = QStringLiteral("cannot open the lock file %1: %2")
                       .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        }
        return nullptr;
    }
    const int error = lockWithin(fd, timeoutMs, pollMs);
    if (error != 0) {
        ::close(fd);
        if (why) {
            *why = error == EWOULDBLOCK
                       ? QStringLiteral("another pass held the data folder for %1 s")
                             .arg(timeoutMs / 1000)
                       : QStringLiteral("cannot lock %1: %2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(error)));
        }
        return nullptr;
    }
    return std::unique_ptr<PassLock>(new PassLock(fd));
}

PassLock::~PassLock() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

void PassLock::release() {
    if (held_) {
        ::flock(fd_, LOCK_UN);
        held_ = false;
    }
}

bool PassLock::reacquire(int timeoutMs, int pollMs) {
    if (!held_) {
        // A failed wait leaves held_ false and fd_ open, so the call can be repeated.
        held_ = lockWithin(fd_, timeoutMs, pollMs) == 0;
    }
    return held_;
}

} // namespace slproc
