#pragma once
// A small HTTP server on a free loopback port for tests: canned answers by path, and a record
// of what was asked. A path without an answer (and no answer for others) is accepted and never
// answered, which is how tests make a server that hangs. A held server takes requests and keeps
// their answers back until it is told to send them.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace testsupport {

class HttpServer {
public:
    HttpServer() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
    }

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

    // While holding, answers wait until releaseHeld() sends them (in the order asked).
    void hold(bool on) { holding_ = on; }
    void releaseHeld() {
        holding_ = false;
        const auto held = std::move(held_);
        held_.clear();
        for (const auto& [socket, raw] : held) {
            if (socket) {
                socket->write(raw);
                socket->disconnectFromHost();
            }
        }
    }
    int heldCount() const { return static_cast<int>(held_.size()); }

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
                const QByteArray raw = routes_.value(path, others_);
                if (raw.isEmpty()) {
                    return; // hang
                }
                if (holding_) {
                    held_.emplace_back(socket, raw);
                    return;
                }
                socket->write(raw);
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer server_;
    QHash<QByteArray, QByteArray> routes_;
    QByteArray others_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    bool holding_ = false;
    std::vector<std::pair<QPointer<QTcpSocket>, QByteArray>> held_;
    QStringList lines_;
    QList<QByteArray> paths_;
};

} // namespace testsupport
