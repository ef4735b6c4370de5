#pragma once
// A small HTTP server on a free loopback port for tests: canned answers by path, answers sent
// piece by piece (slowly, or without end), and a record of what was asked. A path without an
// answer (and no answer for others) is accepted and never answered, which is how tests make a
// server that hangs. A held server takes requests and keeps their answers back until it is told
// to send them.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace testsupport {

class HttpServer {
public:
    HttpServer() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
    }
    ~HttpServer() {
        // The connections go with the server; none may report to the members gone before it.
        for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>()) {
            QObject::disconnect(socket, nullptr, nullptr, nullptr);
        }
    }
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    static QByteArray response(int status, const QByteArray& body, const QByteArray& extra = {}) {
        return "HTTP/1.1 " + QByteArray::number(status) +
               " X\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }

    // The raw answer (status line, headers and body) to a path.
    void answer(const QByteArray& path, const QByteArray& raw) { routes_[path] = raw; }
    void answer(const QByteArray& path, int status, const QByteArray& body) {
        answer(path, response(status, body));
    }
    // The raw answer to every path that has none of its own.
    void answerOthers(const QByteArray& raw) { others_ = raw; }

    // An answer sent piece by piece: head (status line and headers, "\r\n\r\n" included),
    // then count pieces, intervalMs apart, or as fast as the peer takes them for 0. A count
    // below 0 sends without end. The connection is closed after the last piece.
    void stream(const QByteArray& path, const QByteArray& head, const QByteArray& piece, int count,
                int intervalMs) {
        streams_[path] = Stream{head, piece, count, intervalMs};
    }
    // An endless 200 answer with no length, whatever the path.
    static QByteArray endlessHead(const QByteArray& type = "application/octet-stream") {
        return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nConnection: close\r\n\r\n";
    }
    // Body bytes written to the streamed answers of a path, and how many of those connections
    // the peer closed before their end.
    qint64 streamedBytes(const QByteArray& path) const { return streamed_.value(path); }
    int streamsDropped(const QByteArray& path) const { return dropped_.value(path); }
    // While holding, answers wait until releaseHeld() sends them (in the order asked).
    void hold(bool on) { holding_ = on; }
    void releaseHeld() {
        holding_ = false;
        const auto held = std::move(held_);
        held_.clear();
        for (const auto& [socket, raw] : held) {
            if (socket && socket->state() == QAbstractSocket::ConnectedState) {
                QObject::disconnect(socket, &QTcpSocket::disconnected, nullptr, nullptr);
                socket->write(raw);
                socket->disconnectFromHost();
            }
        }
    }
    int heldCount() const { return static_cast<int>(held_.size()); }
    // Held connections that the peer closed before their answer was sent.
    int heldDropped() const { return heldDropped_; }

    QString base() const {
        return QStringLiteral("http://127.0.0.1:") + QString::number(server_.serverPort());
    }
    QString url(const QString& path) const { return base() + path; }

    // The request lines ("GET /a HTTP/1.1") and paths asked for, in order.
    const QStringList& requestLines() const { return lines_; }
    const QList<QByteArray>& paths() const { return paths_; }
    int requestCount() const { return static_cast<int>(paths_.size()); }

private:
    void accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                QByteArray& request = buffers_[socket];
                request += socket->readAll();
                if (!request.contains("\r\n\r\n")) {
                    return;
                }
                const QByteArray line = request.left(request.indexOf("\r\n"));
                buffers_.remove(socket);
                const QByteArray path = line.split(' ').value(1);
                lines_ << QString::fromLatin1(line);
                paths_ << path;
                if (streams_.contains(path)) {
                    startStream(socket, path, streams_.value(path));
                    return;
                }
                const QByteArray raw = routes_.value(path, others_);
                if (raw.isEmpty()) {
                    return; // hang
                }
                if (holding_) {
                    held_.emplace_back(socket, raw);
                    QObject::connect(socket, &QTcpSocket::disconnected, socket,
                                     [this] { ++heldDropped_; });
                    return;
                }
                socket->write(raw);
                socket->disconnectFromHost();
            });
        }
    }

    struct Stream {
        QByteArray head;
        QByteArray piece;
        int count = 0;
        int intervalMs = 0;
    };

    void startStream(QTcpSocket* socket, const QByteArray& path, const Stream& stream) {
        auto left = std::make_shared<int>(stream.count);
        auto finished = std::make_shared<bool>(false);
        socket->write(stream.head);
        const auto sendOne = [this, socket, path, stream, left, finished] {
            if (*finished) {
                return;
            }
            if (*left == 0) {
                *finished = true;
                socket->disconnectFromHost();
                return;
            }
            if (*left > 0) {
                --*left;
            }
            socket->write(stream.piece);
            streamed_[path] += stream.piece.size();
        };
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, path, finished] {
            if (!*finished) {
                *finished = true;
                ++dropped_[path];
            }
            socket->deleteLater();
        });
        if (stream.intervalMs > 0) {
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, sendOne);
            timer->start(stream.intervalMs);
        } else {
            // Keeps little queued here, so the test's own memory stays small.
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, sendOne] {
                if (socket->bytesToWrite() < 4 * 1024 * 1024) {
                    sendOne();
                }
            });
            sendOne();
        }
    }

    QTcpServer server_;
    QHash<QByteArray, Stream> streams_;
    QHash<QByteArray, qint64> streamed_;
    QHash<QByteArray, int> dropped_;
    QHash<QByteArray, QByteArray> routes_;
    QByteArray others_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    bool holding_ = false;
    std::vector<std::pair<QPointer<QTcpSocket>, QByteArray>> held_;
    int heldDropped_ = 0;
    QStringList lines_;
    QList<QByteArray> paths_;
};

} // namespace testsupport
