#include "processor/passlock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace slproc {

std::unique_ptr<PassLock> PassLock::acquire(const QString& path, int timeoutMs, int pollMs) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return nullptr;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return std::unique_ptr<PassLock>(new PassLock(fd));
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited.elapsed() >= timeoutMs) {
            ::close(fd);
            return nullptr;
        }
        QThread::msleep(static_cast<unsigned long>(std::max(1, pollMs)));
    }
}

PassLock::~PassLock() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

} // namespace slproc
