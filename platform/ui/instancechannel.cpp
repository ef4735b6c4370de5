#include "platform/ui/instancechannel.h"

#include "platform/core/bytetext.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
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
    Ending, // said so, or said nothing in time: it is on its way out or too busy to answer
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
    return answer == kShown ? Reply::Shown : Reply::Ending;
}

} // namespace

InstanceChannel::InstanceChannel(const QString& name) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    path_ = QDir(folder).filePath(name);
}

InstanceChannel::~InstanceChannel() {
    server_.reset();
    if (lockFd_ >= 0 && !holdUntilProcessEnds_) {
        ::close(lockFd_);
    }
}

bool InstanceChannel::takeLock() {
    if (lockFd_ < 0) {
        lockFd_ = ::open(bytesFromText(path_ + QStringLiteral(".lock")).constData(),
                         O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockFd_ < 0) {
            return true; // no lock to be had: the socket alone decides
        }
    }
    return ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
}

QString InstanceChannel::nameForFolder(const QString& program, const QString& folder) {
    const QByteArray digest =
        QCryptographicHash::hash(QDir::cleanPath(folder).toUtf8(), QCryptographicHash::Sha1);
    return program + QLatin1Char('-') + QString::fromLatin1(digest.toHex().left(16)) +
           QStringLiteral(".socket");
}

bool InstanceChannel::claim() {
    const QDeadlineTimer deadline(endWaitMs);
    for (;;) {
        const Reply reply = askToShow(path_);
        if (reply == Reply::Shown) {
            return false;
        }
        // Nobody listens, but the lock is held: an instance on its way out of its process, or
        // another start that is about to listen.
        if (reply == Reply::Nobody && takeLock()) {
            break;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        runFor(kRetryMs);
    }
    // Nobody listens and no live process holds the lock: whatever lies at the path is a dead
    // instance's socket.
    QLocalServer::removeServer(path_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_)) {
        // Without the socket this instance still runs; it only cannot be found by the next.
        server_.reset();
        return true;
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
