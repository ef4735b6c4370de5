#include "platform/system/instancechannel.h"

#include "platform/core/bytetext.h"
#include "platform/core/testseams.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 1000;
constexpr int kRetryMs = 100;
// How long the folder may stay locked by a process that holds no name here before it counts as
// out of reach: an ending instance lets go of its name and its lock together, with its process.
constexpr int kUnseenHolderMs = 1000;
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kShown = QByteArrayLiteral("shown\n");
const QByteArray kEnding = QByteArrayLiteral("ending\n");

enum class Reply {
    Nobody, // nobody takes the request: the name's holder is on its way out, or just went
    Shown,
    Ending,  // said so: it is on its way out
    Silent,  // took the request and said nothing in time: too busy to answer
    Stopped, // stopped by a signal or a debugger: it cannot answer until resumed
    Foreign, // not this user's: it is not asked
};

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Runs the event loop for that long; with a socket, until it has a line to read or closes.
void runFor(int ms, QLocalSocket* socket = nullptr) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (socket != nullptr) {
        QObject::connect(socket, &QLocalSocket::readyRead, &loop, [socket, &loop] {
            if (socket->bytesAvailable() > 0 && socket->peek(64).contains('\n')) {
                loop.quit();
            }
        });
        QObject::connect(socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    }
    loop.exec();
}

// The process at the other end of a connected socket, as the kernel knows it.
bool peerOf(const QLocalSocket& socket, ucred* peer) {
    socklen_t size = sizeof *peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, peer, &size) ==
               0 &&
           size == sizeof *peer;
}

// Stopped by a signal (SIGSTOP, SIGTSTP): it cannot answer until resumed.
bool processStopped(pid_t pid) {
    const int fd = ::open(QByteArray("/proc/" + QByteArray::number(pid) + "/stat").constData(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n <= 0) {
        return false;
    }
    // "pid (name) state ...": the name may hold anything, so the state follows the last ')'.
    const QByteArray stat(buffer, n);
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0 || close + 2 >= stat.size()) {
        return false;
    }
    // Stopped by a signal only: a tracing stop ('t') is a debugger's or a leak checker's at
    // the process's exit, and passes; one that lasts is met as a silent instance.
    return stat.at(close + 2) == 'T';
}

// Asks the instance listening on name to come to the front. The answer is awaited with the
// event loop running, so an instance in this very process answers too.
Reply askToShow(const QString& name) {
    QLocalSocket other;
    other.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    other.connectToServer(name);
    if (!other.waitForConnected(kConnectTimeoutMs)) {
        return Reply::Nobody;
    }
    ucred peer{};
    if (!peerOf(other, &peer) || peer.uid != ::geteuid()) {
        return Reply::Foreign;
    }
    if (processStopped(peer.pid)) {
        return Reply::Stopped;
    }
    other.write(kShowRequest);
    other.waitForBytesWritten(kConnectTimeoutMs);
    if (!other.canReadLine()) {
        runFor(kAnswerTimeoutMs, &other);
    }
    const QByteArray answer = other.readLine();
    const bool stillThere = other.state() == QLocalSocket::ConnectedState;
    other.disconnectFromServer();
    if (answer == kShown) {
        return Reply::Shown;
    }
    if (answer.isEmpty()) {
        return stillThere ? Reply::Silent : Reply::Nobody;
    }
    return Reply::Ending;
}

QString nameFor(const QString& program, const struct stat& folder) {
    return program + QLatin1Char('-') + QString::number(quint64(folder.st_dev), 16) +
           QLatin1Char('-') + QString::number(quint64(folder.st_ino), 16);
}

// mkdir -p, by the path's bytes.
void makeFolders(const QByteArray& path) {
    for (qsizetype at = path.indexOf('/', 1); at >= 0; at = path.indexOf('/', at + 1)) {
        ::mkdir(path.left(at).constData(), 0700);
    }
    ::mkdir(path.constData(), 0700);
}

} // namespace

InstanceChannel::InstanceChannel(const QString& program, const Path& folder)
    : program_(program), folder_(folder.carried()) {}

InstanceChannel::~InstanceChannel() {
    if (server_ && holdUntilProcessEnds_) {
        // The name stays bound, refusing every caller, until the process ends: a later start
        // waits for it rather than take the folder while this process still runs.
        const int kept = ::fcntl(int(server_->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
        if (kept >= 0) {
            ::shutdown(kept, SHUT_RDWR);
        }
    }
    server_.reset();
    if (folderFd_ >= 0 && !holdUntilProcessEnds_) {
        ::close(folderFd_);
    }
}

QString InstanceChannel::nameForFolder(const QString& program, const Path& folder) {
    struct stat info {};
    if (::stat(folder.native(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return {};
    }
    return nameFor(program, info);
}

bool InstanceChannel::openFolder() {
    if (folderFd_ >= 0) {
        return true;
    }
    const QByteArray path = bytesFromText(folder_);
    if (!path.isEmpty()) {
        makeFolders(path);
    }
    // A folder only, and never an open that waits (a FIFO in its place).
    folderFd_ = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (folderFd_ < 0 || ::fstat(folderFd_, &info) != 0) {
        reason_ = systemError(errno);
        if (folderFd_ >= 0) {
            ::close(folderFd_);
            folderFd_ = -1;
        }
        return false;
    }
    name_ = nameFor(program_, info);
    return true;
}

InstanceChannel::Name InstanceChannel::takeName() {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (server_->listen(name_)) {
        return Name::Listening;
    }
    const bool inUse = server_->serverError() == QAbstractSocket::AddressInUseError;
    reason_ = server_->errorString();
    server_.reset();
    return inUse ? Name::InUse : Name::Failed;
}

InstanceChannel::Lock InstanceChannel::takeLock() {
    int result = 0;
    do {
        const int fault = testseams::lockFault();
        result = fault != 0 ? (errno = fault, -1) : ::flock(folderFd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        return Lock::Held;
    }
    if (errno == EWOULDBLOCK) {
        return Lock::Busy;
    }
    // ENOLCK (no lock service), EBADF (a lock the file system refuses on a folder), EINVAL,
    // EOPNOTSUPP: this file system cannot lock.
    const QString lockError = systemError(errno);
    reason_ = reason_.isEmpty() ? lockError : lockError + QStringLiteral("; ") + reason_;
    return Lock::Unsupported;
}

InstanceChannel::Claim InstanceChannel::claim() {
    if (!openFolder()) {
        return Claim::Unusable;
    }
    const QDeadlineTimer deadline(endWaitMs);
    QElapsedTimer silent;
    QElapsedTimer unseen; // the folder locked by nobody who listens here
    bool ending = false;  // it said it is on its way out: a quit's last steps may keep it silent
    for (;;) {
        reason_.clear();
        const Name name = takeName();
        if (name != Name::InUse) {
            silent.invalidate();
            const Lock lock = takeLock();
            if (lock == Lock::Held || (lock == Lock::Unsupported && name == Name::Listening)) {
                lockless_ = lock == Lock::Unsupported;
                break;
            }
            if (lock == Lock::Unsupported) {
                return Claim::Unclaimable;
            }
            // Held elsewhere, by a process that holds no name here: another machine or network
            // namespace, or an instance this very moment on its way out.
            server_.reset();
            if (!unseen.isValid()) {
                unseen.start();
            } else if (unseen.hasExpired(kUnseenHolderMs)) {
                return Claim::Unreachable;
            }
        } else {
            unseen.invalidate();
            const Reply reply = askToShow(name_);
            switch (reply) {
            case Reply::Shown:
                return Claim::Shown;
            case Reply::Stopped:
            case Reply::Foreign:
                return Claim::Unreachable;
            default:
                break;
            }
            ending = ending || reply == Reply::Ending;
            if (reply != Reply::Silent || ending) {
                silent.invalidate();
            } else if (!silent.isValid()) {
                silent.start();
            } else if (silent.hasExpired(silentWaitMs)) {
                return Claim::Unreachable;
            }
        }
        // The holder is on its way out of its process, or another start is about to listen.
        if (deadline.hasExpired()) {
            return Claim::Unreachable;
        }
        runFor(kRetryMs);
    }
    reason_.clear();
    answerRequests();
    return Claim::Instance;
}

void InstanceChannel::answerRequests() {
    if (!server_) {
        return; // without its name this instance still runs; a later start finds its lock only
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            ucred caller{};
            if (!peerOf(*peer, &caller) || caller.uid != ::geteuid()) {
                peer->abort(); // another user's start does not command this window
                peer->deleteLater();
                continue;
            }
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
                const QByteArray request = peer->readAll();
                if (request.startsWith(kShowRequest.trimmed())) {
                    const bool shown = !showRequested_ || showRequested_();
                    peer->write(shown ? kShown : kEnding);
                    peer->flush();
                }
            });
        }
    });
}

} // namespace fw
