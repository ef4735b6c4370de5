#include "platform/system/instancechannel.h"

#include "platform/core/bytetext.h"
#include "platform/core/filenames.h"
#include "platform/core/testseams.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fw {

namespace {

constexpr int kAnswerTimeoutMs = 1000;
constexpr int kRetryMs = 100;
// How long the lock may stay held by a process that listens nowhere here before it counts as
// out of reach: an instance writes its record right after it has the lock.
constexpr int kUnseenHolderMs = 1000;
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kShown = QByteArrayLiteral("shown\n");
const QByteArray kEnding = QByteArrayLiteral("ending\n");
const QByteArray kRecordHeader = QByteArrayLiteral("skyloom instance 1");

enum class Reply {
    Nobody, // nobody takes the request: the name's holder is on its way out, or gone
    Shown,
    Ending,  // said so, or its name is still bound but refuses: it is on its way out
    Silent,  // took the request and said nothing in time: too busy to answer
    Full,    // takes no connections (its queue is full): too busy, or stopped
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
bool peerOf(int fd, ucred* peer) {
    socklen_t size = sizeof *peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, peer, &size) == 0 && size == sizeof *peer;
}

// Stopped by a signal (SIGSTOP, SIGTSTP): it cannot answer until resumed.
bool processStopped(pid_t pid) {
    const Path statFile = Path::fromBytes(QByteArray("/proc/" + QByteArray::number(pid) + "/stat"));
    const int fd = ::open(statFile.native(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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

// The address of name in the abstract namespace, as QLocalServer binds it.
socklen_t abstractAddress(const QByteArray& name, sockaddr_un* address) {
    *address = {};
    address->sun_family = AF_UNIX;
    const size_t size = std::min(size_t(name.size()), sizeof address->sun_path - 1);
    std::memcpy(address->sun_path + 1, name.constData(), size);
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size);
}

// A connection to name made without waiting: a listener whose queue is full refuses with
// EAGAIN at once, where a blocking connect (and QLocalSocket's wait) would retry it in a loop.
int connectTo(const QByteArray& name, int* error) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    sockaddr_un address;
    const socklen_t length = abstractAddress(name, &address);
    int result = 0;
    do {
        result = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        *error = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether name is bound on this machine (in this network namespace), listening or not.
bool boundHere(const QByteArray& name) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un address;
    const socklen_t length = abstractAddress(name, &address);
    const bool inUse =
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 && errno == EADDRINUSE;
    ::close(fd);
    return inUse;
}

// Asks the instance listening on name to come to the front; pid is the process the record
// names (0: none), looked at when the listener takes no connections. The answer is awaited with
// the event loop running, so an instance in this very process answers too.
Reply askToShow(const QByteArray& name, pid_t pid) {
    int error = 0;
    const int fd = connectTo(name, &error);
    if (fd < 0) {
        if (error == EAGAIN) {
            return pid > 0 && processStopped(pid) ? Reply::Stopped : Reply::Full;
        }
        return boundHere(name) ? Reply::Ending : Reply::Nobody;
    }
    ucred peer{};
    if (!peerOf(fd, &peer) || peer.uid != ::geteuid()) {
        ::close(fd);
        return Reply::Foreign;
    }
    if (processStopped(peer.pid)) {
        ::close(fd);
        return Reply::Stopped;
    }
    QLocalSocket other;
    if (!other.setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        ::close(fd);
        return Reply::Nobody;
    }
    other.write(kShowRequest);
    other.flush();
    if (!other.canReadLine()) {
        runFor(kAnswerTimeoutMs, &other);
    }
    const QByteArray answer = other.readLine();
    const bool stillThere = other.state() == QLocalSocket::ConnectedState;
    other.abort();
    if (answer == kShown) {
        return Reply::Shown;
    }
    if (answer.isEmpty()) {
        return stillThere ? Reply::Silent : Reply::Nobody;
    }
    return Reply::Ending;
}

QByteArray folderName(const QString& program, const struct stat& folder) {
    return program.toUtf8() + '-' + QByteArray::number(quint64(folder.st_dev), 16) + '-' +
           QByteArray::number(quint64(folder.st_ino), 16);
}

QByteArray firstLine(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    char buffer[128];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return n > 0 ? QByteArray(buffer, n).split('\n').front().trimmed() : QByteArray();
}

// Where this process can meet a name in the abstract namespace: its boot of its machine and its
// network namespace.
const QByteArray& thisPlace() {
    static const QByteArray place = [] {
        char net[64] = {};
        const ssize_t n = ::readlink("/proc/self/ns/net", net, sizeof net - 1);
        QByteArray where = firstLine("/proc/sys/kernel/random/boot_id");
        where += ' ';
        where.append(net, n > 0 ? qsizetype(n) : 0);
        return where;
    }();
    return place;
}

// What the lock file says of its holder.
struct Record {
    QByteArray name;
    pid_t pid = 0;
    QByteArray place;
    bool valid() const { return !name.isEmpty() && !place.isEmpty(); }
    bool here() const { return place == thisPlace(); }
};

Record readRecord(int fd) {
    if (fd < 0) {
        return {};
    }
    char buffer[1024];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
        return {};
    }
    const QList<QByteArray> lines = QByteArray(buffer, n).split('\n');
    // Whole: four lines and the end of the last.
    if (lines.size() < 5 || lines.at(0) != kRecordHeader || lines.at(1).isEmpty()) {
        return {};
    }
    Record record;
    record.name = lines.at(1);
    record.pid = pid_t(lines.at(2).toLong());
    record.place = lines.at(3);
    return record;
}

QString lockFileName(const QString& program) {
    return QLatin1Char('.') + program + QStringLiteral(".lock");
}

// mkdir -p, by the path's bytes, each folder made for this user alone.
void makeFolders(const Path& folder) {
    const QByteArray& bytes = folder.bytes();
    for (qsizetype at = bytes.indexOf('/', 1); at >= 0; at = bytes.indexOf('/', at + 1)) {
        const Path above = Path::fromBytes(bytes.left(at));
        ::mkdir(above.native(), 0700);
    }
    ::mkdir(folder.native(), 0700);
}

// Keeps a listening socket's name bound, refusing every caller, until the process ends.
void keepNameUntilProcessEnds(QLocalServer* server) {
    if (server == nullptr) {
        return;
    }
    const int kept = ::fcntl(int(server->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    if (kept >= 0) {
        ::shutdown(kept, SHUT_RDWR);
    }
}

} // namespace

InstanceChannel::InstanceChannel(const QString& program, const Path& folder)
    : program_(program), folder_(folder) {}

InstanceChannel::~InstanceChannel() {
    if (holdUntilProcessEnds_) {
        // A later start waits for these names rather than take the folder while this process
        // still runs.
        keepNameUntilProcessEnds(server_.get());
        keepNameUntilProcessEnds(folderServer_.get());
    }
    if (lockless_ && lockFd_ >= 0) {
        // Without a lock the record is all that tells another machine of this program.
        [[maybe_unused]] const int cut = ::ftruncate(lockFd_, 0);
    }
    server_.reset();
    folderServer_.reset();
    if (!holdUntilProcessEnds_) {
        if (lockFd_ >= 0) {
            ::close(lockFd_);
        }
        if (folderFd_ >= 0) {
            ::close(folderFd_);
        }
    }
}

QString InstanceChannel::nameForFolder(const QString& program, const Path& folder) {
    struct stat info {};
    if (::stat(folder.native(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return {};
    }
    return QString::fromUtf8(folderName(program, info));
}

QString InstanceChannel::instanceSocket(const QString& program, const Path& folder) {
    const Path path =
        Path::fromBytes(QByteArray(folder.bytes() + '/' + bytesFromText(lockFileName(program))));
    const int fd = fw::openLockFile(path, LockFileOpen::Existing);
    const Record record = readRecord(fd);
    if (fd >= 0) {
        ::close(fd);
    }
    return record.valid() ? QString::fromLatin1(record.name) : nameForFolder(program, folder);
}

bool InstanceChannel::openFolder() {
    if (folderFd_ >= 0) {
        return true;
    }
    if (!folder_.isEmpty()) {
        makeFolders(folder_);
    }
    // A folder only, and never an open that waits (a FIFO in its place).
    folderFd_ = ::open(folder_.native(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (folderFd_ < 0) {
        reason_ = systemError(errno);
        return false;
    }
    lockPath_ = folder_.carried() + QLatin1Char('/') + lockFileName(program_);
    openLockFile();
    return true;
}

void InstanceChannel::openLockFile() {
    // Never through a link, never waiting on a FIFO, and never anything but a regular file of
    // this user's own: whatever else sits there is left as it is.
    // The name within the folder held open, so that the file is the folder's whatever its path
    // leads to now.
    const Path name = Path::fromBytes(bytesFromText(lockFileName(program_)));
    lockFd_ = ::openat(folderFd_, name.native(),
                       O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (lockFd_ < 0) {
        lockFileProblem_ = systemError(errno);
        return;
    }
    struct stat info {};
    if (::fstat(lockFd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        lockFileProblem_ = !S_ISREG(info.st_mode) ? QStringLiteral("not a regular file")
                                                  : QStringLiteral("another user's file");
        ::close(lockFd_);
        lockFd_ = -1;
        return;
    }
    if ((info.st_mode & 077) != 0) {
        ::fchmod(lockFd_, 0600); // the record is the owner's alone
    }
}

InstanceChannel::Lock InstanceChannel::takeLock() {
    if (lockFd_ < 0) {
        reason_ = lockFileProblem_;
        return Lock::Unsupported;
    }
    int result = 0;
    do {
        const int fault = testseams::lockFault();
        // A lock of the open file (not of the process) on the whole file: a second channel
        // in the same process is kept out too, and closing another descriptor frees nothing.
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        result = fault != 0 ? (errno = fault, -1) : ::fcntl(lockFd_, F_OFD_SETLK, &whole);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        return Lock::Held;
    }
    if (errno == EAGAIN || errno == EACCES) {
        return Lock::Busy;
    }
    // ENOLCK (no lock service), EBADF (refused on a descriptor the file system deems read-only),
    // EINVAL, EOPNOTSUPP: this file system cannot lock.
    reason_ = systemError(errno);
    return Lock::Unsupported;
}

bool InstanceChannel::listenAtRandom() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        unsigned char random[16];
        if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) {
            continue;
        }
        name_ = program_.toUtf8() + '-' +
                QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex();
        auto server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
        if (server->listen(QString::fromLatin1(name_))) {
            server_ = std::move(server);
            return true;
        }
        reason_ = server->errorString();
    }
    name_.clear();
    return false;
}

void InstanceChannel::writeRecord() {
    if (lockFd_ < 0 || name_.isEmpty()) {
        return;
    }
    const QByteArray record = kRecordHeader + '\n' + name_ + '\n' + QByteArray::number(::getpid()) +
                              '\n' + thisPlace() + '\n';
    // Written over the old one before it is cut to length: a reader never meets an empty file
    // while the lock is held, and a torn record fails its check and is read again.
    if (::pwrite(lockFd_, record.constData(), size_t(record.size()), 0) == record.size()) {
        [[maybe_unused]] const int cut = ::ftruncate(lockFd_, record.size());
    }
}

InstanceChannel::Claim InstanceChannel::claim() {
    if (!openFolder()) {
        return Claim::Unusable;
    }
    const QDeadlineTimer deadline(endWaitMs);
    QElapsedTimer silent;
    QElapsedTimer unseen; // the lock held by nobody who listens here
    bool ending = false;  // it said it is on its way out: a quit's last steps may keep it silent
    for (;;) {
        reason_.clear();
        std::optional<Reply> reply;
        Record record;
        const Lock lock = takeLock();
        if (lock == Lock::Held) {
            listenAtRandom(); // without a name this instance still runs; the lock holds it
            writeRecord();
            lockless_ = false;
            break;
        }
        if (lock == Lock::Busy) {
            record = readRecord(lockFd_);
            if (record.valid() && !record.here()) {
                return Claim::Elsewhere;
            }
            if (record.valid()) {
                reply = askToShow(record.name, record.pid);
            }
        } else {
            const QString noLock = reason_;
            // No lock: the folder's own name keeps a second start on this machine away, but a
            // listener of another user on it (or one that cannot be checked) is passed over.
            const QByteArray own = bytesFromText(nameForFolder(program_, folder_));
            folderServer_ = std::make_unique<QLocalServer>();
            folderServer_->setSocketOptions(QLocalServer::AbstractNamespaceOption);
            if (!folderServer_->listen(QString::fromUtf8(own))) {
                folderServer_.reset();
                const Reply mine = askToShow(own, 0);
                if (mine != Reply::Foreign && mine != Reply::Full && mine != Reply::Nobody) {
                    reply = mine;
                }
            }
            if (!reply) {
                record = readRecord(lockFd_);
                if (record.valid() && !record.here()) {
                    folderServer_.reset();
                    return Claim::Elsewhere;
                }
                if (record.valid()) {
                    const Reply recorded = askToShow(record.name, record.pid);
                    // Nobody (or another user) on the recorded name here: a dead holder's record.
                    if (recorded != Reply::Nobody && recorded != Reply::Foreign) {
                        reply = recorded;
                    }
                }
            }
            if (!reply) {
                // Held here by the folder's name, or by a drawn one that the record names.
                const bool named = lockFd_ >= 0 && listenAtRandom();
                if (!folderServer_ && !named) {
                    reason_ = reason_.isEmpty() ? noLock : noLock + QStringLiteral("; ") + reason_;
                    return Claim::Unclaimable;
                }
                writeRecord();
                lockless_ = true;
                break;
            }
            folderServer_.reset();
        }
        if (reply && *reply == Reply::Shown) {
            return Claim::Shown;
        }
        if (reply && *reply == Reply::Stopped) {
            return Claim::Unreachable;
        }
        if (!reply || *reply == Reply::Nobody || *reply == Reply::Foreign) {
            // Locked by a process that listens nowhere here: one out of reach, or an instance
            // this very moment between its lock and its record.
            silent.invalidate();
            if (!unseen.isValid()) {
                unseen.start();
            } else if (unseen.hasExpired(kUnseenHolderMs)) {
                return record.valid() ? Claim::Unreachable : Claim::Elsewhere;
            }
        } else {
            unseen.invalidate();
            ending = ending || *reply == Reply::Ending;
            const bool busy = *reply == Reply::Silent || *reply == Reply::Full;
            if (!busy || ending) {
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
    if (server_) {
        answer(*server_);
    }
    if (folderServer_) {
        answer(*folderServer_);
    }
    return Claim::Instance;
}

void InstanceChannel::answer(QLocalServer& server) {
    QObject::connect(&server, &QLocalServer::newConnection, &server, [this, &server] {
        while (QLocalSocket* peer = server.nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            ucred caller{};
            if (!peerOf(int(peer->socketDescriptor()), &caller) || caller.uid != ::geteuid()) {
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
