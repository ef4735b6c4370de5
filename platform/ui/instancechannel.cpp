#include "platform/ui/instancechannel.h"

#include "platform/core/bytetext.h"
#include "platform/core/folderitem.h"
#include "platform/core/specialfolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 1000;
constexpr int kRetryMs = 100;
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kShown = QByteArrayLiteral("shown\n");
const QByteArray kEnding = QByteArrayLiteral("ending\n");

enum class Reply {
    Nobody, // no instance listens
    Shown,
    Ending, // said so: it is on its way out
    Silent, // took the request and said nothing in time: stopped, or too busy to answer
};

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

// Asks the instance at path to come to the front. The answer is awaited with the event loop
// running, so an instance in this very process answers too.
Reply askToShow(const QString& path) {
    QLocalSocket other;
    other.connectToServer(path);
    if (!other.waitForConnected(kConnectTimeoutMs)) {
        return Reply::Nobody;
    }
    other.write(kShowRequest);
    other.waitForBytesWritten(kConnectTimeoutMs);
    if (!other.canReadLine()) {
        runFor(kAnswerTimeoutMs, &other);
    }
    const QByteArray answer = other.readLine();
    other.disconnectFromServer();
    if (answer == kShown) {
        return Reply::Shown;
    }
    return answer.isEmpty() ? Reply::Silent : Reply::Ending;
}

// The folder as the file system knows it, links resolved; its cleaned text when it cannot be
// resolved (it does not exist).
QByteArray realPath(const QString& folder) {
    const QByteArray path = bytesFromText(folder);
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved) != nullptr) {
        return QByteArray(resolved);
    }
    const FolderItemPtr item = FolderItem::fromPath(Path::fromCarried(folder));
    return bytesFromText(item ? item->path().carried() : folder);
}

// mkdir -p, by the path's bytes.
void makeFolders(const QByteArray& path) {
    for (qsizetype at = path.indexOf('/', 1); at >= 0; at = path.indexOf('/', at + 1)) {
        ::mkdir(path.left(at).constData(), 0700);
    }
    ::mkdir(path.constData(), 0700);
}

// What an instance writes into its lock file: its process and its socket.
struct Owner {
    pid_t pid = 0;
    QString socket;
};

Owner readOwner(const QString& lockFile) {
    Owner owner;
    const int fd = ::open(bytesFromText(lockFile).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return owner;
    }
    QByteArray content;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 && content.size() < 65536;) {
        content.append(buffer, n);
    }
    ::close(fd);
    // Whole only once both lines have been written.
    const QList<QByteArray> lines = content.split('\n');
    if (lines.size() < 3 || lines.at(1).isEmpty()) {
        return owner;
    }
    bool ok = false;
    const long pid = lines.at(0).toLong(&ok);
    if (ok && pid > 0) {
        owner.pid = static_cast<pid_t>(pid);
    }
    owner.socket = textFromBytes(lines.at(1));
    return owner;
}

// Stopped by a signal (SIGSTOP, SIGTSTP) or by a debugger: it cannot answer until resumed.
bool processStopped(pid_t pid) {
    const int fd =
        ::open(QByteArray("/proc/" + QByteArray::number(pid) + "/stat").constData(), O_RDONLY);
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

} // namespace

InstanceChannel::InstanceChannel(const QString& program, const QString& folder)
    : program_(program), folder_(folder) {
    if (!folder_.isEmpty()) {
        makeFolders(bytesFromText(folder_));
    }
    FolderItemPtr runtime = FolderItem::fromPath(
        Path::fromCarried(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));
    if (!runtime) {
        runtime = SpecialFolder::Temporary();
    }
    const QString name = nameForFolder(program, folder);
    const FolderItemPtr socket = runtime ? runtime->Child(name) : nullptr;
    path_ = socket ? socket->path().carried() : name;
}

InstanceChannel::~InstanceChannel() {
    server_.reset();
    if (lockFd_ >= 0 && !holdUntilProcessEnds_) {
        ::close(lockFd_);
    }
}

QString InstanceChannel::nameForFolder(const QString& program, const QString& folder) {
    const QByteArray digest = QCryptographicHash::hash(realPath(folder), QCryptographicHash::Sha1);
    return program + QLatin1Char('-') + QString::fromLatin1(digest.toHex().left(16)) +
           QStringLiteral(".socket");
}

QString InstanceChannel::lockName(const QString& program) {
    return QLatin1Char('.') + program + QStringLiteral(".lock");
}

QString InstanceChannel::instanceSocket(const QString& program, const QString& folder) {
    return readOwner(folder + QLatin1Char('/') + lockName(program)).socket;
}

bool InstanceChannel::takeLock() {
    if (lockFd_ < 0) {
        lockFd_ = ::open(bytesFromText(folder_ + QLatin1Char('/') + lockName(program_)).constData(),
                         O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockFd_ < 0) {
            lockable_ = false;
            return false;
        }
    }
    return ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
}

void InstanceChannel::writeOwner() {
    const QByteArray content =
        QByteArray::number(static_cast<qint64>(::getpid())) + '\n' + bytesFromText(path_) + '\n';
    if (::ftruncate(lockFd_, 0) == 0) {
        // A later start reads it whole or not at all (it waits for both lines).
        [[maybe_unused]] const ssize_t written =
            ::pwrite(lockFd_, content.constData(), static_cast<size_t>(content.size()), 0);
    }
}

InstanceChannel::Claim InstanceChannel::claim() {
    const QDeadlineTimer deadline(endWaitMs);
    QElapsedTimer silent;
    bool ending = false; // it said it is on its way out: a quit's last steps may keep it silent
    for (;;) {
        Owner owner;
        if (lockable_) {
            if (takeLock()) {
                break;
            }
        }
        if (lockable_) {
            owner = readOwner(folder_ + QLatin1Char('/') + lockName(program_));
        } else {
            owner.socket = path_; // no lock: the socket alone decides
        }
        if (owner.pid > 0 && processStopped(owner.pid)) {
            return Claim::Unreachable;
        }
        const Reply reply = owner.socket.isEmpty() ? Reply::Nobody : askToShow(owner.socket);
        if (reply == Reply::Shown) {
            return Claim::Shown;
        }
        if (!lockable_ && reply == Reply::Nobody) {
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
        // Nobody listens, but the lock is held: an instance on its way out of its process, or
        // another start that is about to listen.
        if (deadline.hasExpired()) {
            return Claim::Unreachable;
        }
        runFor(kRetryMs);
    }
    if (lockable_) {
        writeOwner();
    }
    listen();
    return Claim::Instance;
}

bool InstanceChannel::listen() {
    // This start holds the folder: whatever lies at the path is a dead instance's socket.
    QLocalServer::removeServer(path_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_)) {
        // Without the socket this instance still runs; it only cannot be found by the next.
        server_.reset();
        return false;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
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
    return true;
}

} // namespace fw
