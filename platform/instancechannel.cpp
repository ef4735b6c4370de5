/*
 * Settles over one local socket path whether this process is the running instance. claim() first
 * connects as a client, and only when that fails does it clear the path and listen there itself.
 * Later requests arrive through Qt's event loop and end in the handler from onShowRequested().
 */
#include "platform/instancechannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace fw {

namespace {

constexpr int kConnectTimeoutMs = 1000;
const QByteArray kShowRequest = QByteArrayLiteral("show\n");

} // namespace

InstanceChannel::InstanceChannel(const QString& name) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    path_ = QDir(folder).filePath(name);
}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::nameForFolder(const QString& program, const QString& folder) {
    // Cleaning makes "/a/b/" and "/a/b" give one name. Sixteen hex digits, 8 of the digest's 20
    // bytes, keep the socket path short.
    const QByteArray digest =
        QCryptographicHash::hash(QDir::cleanPath(folder).toUtf8(), QCryptographicHash::Sha1);
    return program + QLatin1Char('-') + QString::fromLatin1(digest.toHex().left(16)) +
           QStringLiteral(".socket");
}

bool InstanceChannel::claim() {
    {
        QLocalSocket other;
        other.connectToServer(path_);
        if (other.waitForConnected(kConnectTimeoutMs)) {
            other.write(kShowRequest);
            // write() only buffers; this pushes the bytes out before the socket is destroyed at
            // the end of the block.
            other.waitForBytesWritten(kConnectTimeoutMs);
            other.disconnectFromServer();
            return false;
        }
    }
    // Nobody answers: whatever lies at the path is a dead instance's socket.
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
                // Tests the handler at each request, so it may be set after claim(); until then
                // requests are dropped.
                if (request.startsWith(kShowRequest.trimmed()) && showRequested_) {
                    showRequested_();
                }
            });
        }
    });
    return true;
}

} // namespace fw
