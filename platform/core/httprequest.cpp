#include "platform/core/httprequest.h"

#include "platform/core/httpanswer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QSslSocket>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace fw {

namespace {

constexpr int kMaxRedirects = 5;
constexpr int kMaxTimeoutSeconds = 24 * 3600; // keeps milliseconds within int
constexpr qint64 kReadBufferBytes = 256 * 1024;

bool httpScheme(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool redirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// "GET <path> HTTP/1.1" with the headers of a plain GET on a connection of its own.
QByteArray requestText(const QUrl& address) {
    QByteArray target = address.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) {
        target = "/";
    }
    if (address.hasQuery()) {
        target += '?' + address.query(QUrl::FullyEncoded).toLatin1();
    }
    QByteArray host = address.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) {
        host = '[' + host + ']';
    }
    if (address.port() != -1) {
        host += ':' + QByteArray::number(address.port());
    }
    return "GET " + target + " HTTP/1.1\r\nHost: " + host +
           "\r\nUser-Agent: Skyloom\r\nAccept: */*\r\nAccept-Encoding: identity\r\n"
           "Connection: close\r\n\r\n";
}

// One GET over a connection of its own, following redirects (a new connection each, never
// from https to http). Each answer is read by an HttpAnswer; the request has ended, and done
// is woken, when an answer is complete or failed, or the connection failed.
class Exchange {
public:
    Exchange(HttpAnswer::BodyPiece body, std::function<void()> moved, std::function<void()> headed,
             RequestWait& done)
        : body_(std::move(body)), moved_(std::move(moved)), headed_(std::move(headed)),
          done_(done) {}
    ~Exchange() {
        for (auto& socket : sockets_) {
            QObject::disconnect(socket.get(), nullptr, nullptr, nullptr);
            socket->abort();
        }
    }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    void start(const QUrl& address) {
        address_ = address;
        // The body of an answer that sends the request on is not the page.
        answer_ = std::make_unique<HttpAnswer>(
            [this](const char* data, qint64 size) { return redirecting() || body_(data, size); });
        const bool secure =
            address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        if (secure && !QSslSocket::supportsSsl()) {
            end(QStringLiteral("TLS is not available for ") + address.toString());
            return;
        }
        if (!sockets_.empty()) {
            QObject::disconnect(sockets_.back().get(), nullptr, nullptr, nullptr);
            sockets_.back()->abort();
        }
        QTcpSocket* socket = secure ? new QSslSocket : new QTcpSocket;
        sockets_.emplace_back(socket);
        // Qt stops reading the socket while this much waits unread, so a fast peer cannot run
        // ahead of us in memory.
        socket->setReadBufferSize(kReadBufferBytes);
        const QByteArray request = requestText(address);
        const auto send = [this, socket, request] {
            moved_();
            socket->write(request);
        };
        if (secure) {
            QObject::connect(static_cast<QSslSocket*>(socket), &QSslSocket::encrypted, socket,
                             send);
        } else {
            QObject::connect(socket, &QTcpSocket::connected, socket, send);
        }
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this] { moved_(); });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            read(socket);
            if (!ended_) {
                answer_->closed();
                end({});
            }
        });
        QObject::connect(socket, &QTcpSocket::errorOccurred, socket,
                         [this, socket](QAbstractSocket::SocketError error) {
                             if (error == QAbstractSocket::RemoteHostClosedError) {
                                 return; // the close ends the answer
                             }
                             read(socket);
                             if (!ended_) {
                                 end(socket->errorString());
                             }
                         });
        const quint16 port = static_cast<quint16>(address.port(secure ? 443 : 80));
        if (secure) {
            static_cast<QSslSocket*>(socket)->connectToHostEncrypted(address.host(), port);
        } else {
            socket->connectToHost(address.host(), port);
        }
    }

    const HttpAnswer& answer() const { return *answer_; }
    // Why the exchange failed apart from its answer (connection, redirect); empty otherwise.
    const QString& error() const { return error_; }

private:
    bool redirecting() const {
        return answer_->headerDone() && redirectStatus(answer_->status()) &&
               !answer_->header("Location").isEmpty();
    }

    void read(QTcpSocket* socket) {
        while (!ended_ && socket->bytesAvailable() > 0) {
            moved_();
            const QByteArray chunk = socket->read(kReadBufferBytes);
            const bool wasHeaded = answer_->headerDone();
            answer_->feed(chunk.constData(), chunk.size());
            if (!wasHeaded && answer_->headerDone() && redirecting()) {
                redirect();
                return;
            }
            if (!wasHeaded && answer_->headerDone() && headed_) {
                headed_();
            }
            if (answer_->complete() || answer_->failed()) {
                end({});
            }
        }
    }

    void redirect() {
        const QUrl next = address_.resolved(QUrl::fromEncoded(answer_->header("Location")));
        if (!next.isValid() || !httpScheme(next)) {
            end(QStringLiteral("redirected to an address that is not http: ") + next.toString());
        } else if (address_.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
                   next.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0) {
            end(QStringLiteral("redirected from https to http: ") + next.toString());
        } else if (++redirects_ > kMaxRedirects) {
            end(QStringLiteral("more than %1 redirects").arg(kMaxRedirects));
        } else {
            moved_();
            start(next);
        }
    }

    void end(const QString& error) {
        ended_ = true;
        error_ = error;
        done_.wake();
    }

    HttpAnswer::BodyPiece body_;
    std::function<void()> moved_;
    std::function<void()> headed_;
    RequestWait& done_;
    QUrl address_;
    std::unique_ptr<HttpAnswer> answer_;
    std::vector<std::unique_ptr<QTcpSocket>> sockets_;
    int redirects_ = 0;
    bool ended_ = false;
    QString error_;
};

} // namespace

HttpResult requestGet(const QString& url, QIODevice* file, int timeoutSeconds, qint64 maxBytes,
                      RequestWait& done) {
    HttpResult result;
    const QUrl address(url);
    if (!address.isValid() || !httpScheme(address)) {
        result.error = QStringLiteral("not an http address: ") + url;
        return result;
    }
    if (QCoreApplication::instance() == nullptr) {
        result.error = QStringLiteral("HTTP needs a QCoreApplication");
        return result;
    }

    QByteArray body;
    qint64 received = 0;
    // The body's current rate window: when it began (-1 until the final header is in) and how
    // much of the body had arrived by then.
    qint64 windowStartMs = -1;
    qint64 windowStartBytes = 0;
    bool writeFailed = false;
    bool tooLarge = false;
    QElapsedTimer sinceStart;
    sinceStart.start();
    QElapsedTimer sinceActivity;
    sinceActivity.start();
    const auto refuse = [&] {
        tooLarge = true;
        done.wake();
    };
    // Each piece of the body as it arrives; the header's own limit is the answer's (HttpAnswer).
    const auto take = [&](const char* data, qint64 size) {
        if (tooLarge) {
            return false;
        }
        sinceActivity.restart();
        if (received + size > maxBytes) {
            refuse();
            return false;
        }
        received += size;
        if (file == nullptr) {
            body.append(data, size);
        } else if (!writeFailed && file->write(data, size) != size) {
            writeFailed = true;
        }
        return true;
    };
    const auto moved = [&] {
        sinceActivity.restart();
    };
    // Declared last, so it goes first: no signal reaches the locals above after they are gone.
    Exchange exchange(
        take, moved,
        [&] {
            windowStartMs = sinceStart.elapsed();
            windowStartBytes = received;
            if (exchange.answer().announcedLength() > maxBytes) {
                refuse();
            }
        },
        done);
    exchange.start(address);

    // Waits for the end, starting the silence over after every sign of life. A wait that ended
    // returns at once from now on: the request is given up, and the reply's deleter aborts it.
    const auto abandoned = [&] {
        result.error = QStringLiteral("the request was given up");
        return result;
    };
    if (timeoutSeconds > 0) {
        const qint64 limitMs = qint64(std::min(timeoutSeconds, kMaxTimeoutSeconds)) * 1000;
        // Every byte is a sign of life, so a header sent a byte at a time would keep the silence
        // from ever running out: the final answer's header, after any redirects, has the
        // time-out from the start of the request in all, and its body must keep up the lowest
        // rate over each window of the time-out's length from then on.
        const auto left = [&] {
            const qint64 silence = limitMs - sinceActivity.elapsed();
            const qint64 header =
                exchange.answer().headerDone() ? silence : limitMs - sinceStart.elapsed();
            const qint64 window =
                windowStartMs < 0 ? silence : windowStartMs + limitMs - sinceStart.elapsed();
            return std::max<qint64>(std::min({silence, header, window}), 0);
        };
        while (!done.wait(int(left()))) {
            if (done.ended()) {
                return abandoned();
            }
            if (!exchange.answer().headerDone() && sinceStart.elapsed() >= limitMs) {
                result.error = QStringLiteral("the answer's header did not arrive within %1 s")
                                   .arg(timeoutSeconds);
                return result;
            }
            if (sinceActivity.elapsed() >= limitMs) {
                result.error = QStringLiteral("nothing arrived for %1 s").arg(timeoutSeconds);
                return result;
            }
            if (windowStartMs >= 0 && sinceStart.elapsed() >= windowStartMs + limitMs) {
                if (received - windowStartBytes < kLowestRateBytes * (limitMs / 1000)) {
                    result.error =
                        QStringLiteral("the answer came slower than %1 bytes a second for %2 s")
                            .arg(kLowestRateBytes)
                            .arg(timeoutSeconds);
                    return result;
                }
                windowStartMs += limitMs;
                windowStartBytes = received;
            }
        }
    } else if (!done.wait(-1) && done.ended()) {
        return abandoned();
    }
    const HttpAnswer& answer = exchange.answer();
    result.status = answer.status();
    if (tooLarge) {
        result.error = QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes);
        return result;
    }
    if (answer.headerTooLarge()) {
        result.error = answer.error();
        return result;
    }
    if (!answer.headerDone()) {
        result.status = 0;
        result.error = !exchange.error().isEmpty() ? exchange.error() : answer.error();
        return result;
    }
    const bool complete = answer.complete();
    if (complete) {
        // An HTTP error status still has its page.
        result.text = QString::fromUtf8(body);
    }
    if (!complete) {
        result.error = !exchange.error().isEmpty() ? exchange.error() : answer.error();
    } else if (writeFailed) {
        result.error = QStringLiteral("could not write ") + file->errorString();
    } else if (result.status < 200 || result.status > 299) {
        result.error = QStringLiteral("HTTP status %1").arg(result.status);
    } else {
        result.ok = true;
    }
    return result;
}

} // namespace fw
