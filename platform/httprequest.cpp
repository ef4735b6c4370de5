#include "platform/httprequest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace fw {

namespace {

constexpr int kMaxRedirects = 5;
constexpr int kMaxTimeoutSeconds = 24 * 3600; // keeps milliseconds within int
constexpr qint64 kReadBufferBytes = 256 * 1024;

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const {
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
        delete reply;
    }
};

} // namespace

HttpResult requestGet(const QString& url, QSaveFile* file, int timeoutSeconds, qint64 maxBytes,
                      RequestWait& done) {
    HttpResult result;
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        result.error = QStringLiteral("not an http address: ") + url;
        return result;
    }
    if (QCoreApplication::instance() == nullptr) {
        result.error = QStringLiteral("HTTP needs a QCoreApplication");
        return result;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);

    QByteArray body;
    qint64 received = 0;
    bool writeFailed = false;
    bool tooLarge = false;
    QElapsedTimer sinceActivity;
    sinceActivity.start();
    // Declared last, so it goes first: no signal reaches the locals above after they are gone.
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(manager.get(request));
    QNetworkReply* r = reply.get();
    // Qt stops reading the socket while this much waits unread, so a fast peer cannot run
    // ahead of us in memory.
    r->setReadBufferSize(std::min<qint64>(kReadBufferBytes, std::max<qint64>(maxBytes, 1) + 1));
    const auto refuse = [&] {
        tooLarge = true;
        done.wake();
    };
    auto take = [&] {
        if (tooLarge) {
            return;
        }
        sinceActivity.restart();
        const QByteArray chunk = r->readAll();
        if (received + chunk.size() > maxBytes) {
            refuse();
            return;
        }
        received += chunk.size();
        if (file == nullptr) {
            body += chunk;
        } else if (!writeFailed && file->write(chunk) != chunk.size()) {
            writeFailed = true;
        }
    };
    const auto moved = [&] {
        sinceActivity.restart();
    };
    QObject::connect(r, &QNetworkReply::readyRead, take);
    QObject::connect(r, &QNetworkReply::metaDataChanged, [&] {
        moved();
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes) {
            refuse();
        }
    });
    QObject::connect(r, &QNetworkReply::socketStartedConnecting, moved);
    QObject::connect(r, &QNetworkReply::requestSent, moved);
    QObject::connect(r, &QNetworkReply::encrypted, moved);
    QObject::connect(r, &QNetworkReply::redirected, moved);
    QObject::connect(r, &QNetworkReply::finished, [&] { done.wake(); });

    // Waits for the end, starting the silence over after every sign of life. A wait that ended
    // returns at once from now on: the request is given up, and the reply's deleter aborts it.
    const auto abandoned = [&] {
        result.error = QStringLiteral("the request was given up");
        return result;
    };
    if (timeoutSeconds > 0) {
        const qint64 limitMs = qint64(std::min(timeoutSeconds, kMaxTimeoutSeconds)) * 1000;
        while (!done.wait(int(std::max<qint64>(limitMs - sinceActivity.elapsed(), 0)))) {
            if (done.ended()) {
                return abandoned();
            }
            if (sinceActivity.elapsed() >= limitMs) {
                result.error = QStringLiteral("nothing arrived for %1 s").arg(timeoutSeconds);
                return result;
            }
        }
    } else if (!done.wait(-1) && done.ended()) {
        return abandoned();
    }
    take();
    if (tooLarge) {
        result.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.error = QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes);
        return result;
    }

    result.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = r->error();
    bool complete = true;
    const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
    // Qt unpacks compressed bodies, so a packed body's length says nothing about the bytes here.
    // Only fewer bytes than announced count: after a redirect Qt sometimes still reports the
    // length of the redirect's own (empty) answer.
    const QByteArray encoding = r->rawHeader("Content-Encoding").trimmed().toLower();
    if (length.isValid() && (encoding.isEmpty() || encoding == "identity") &&
        received < length.toLongLong()) {
        complete = false;
    }

    if (result.status == 0) {
        result.error = r->errorString();
        return result;
    }
    // Errors that only say what the status says; the answer itself arrived.
    const bool answered =
        error == QNetworkReply::NoError ||
        (error >= QNetworkReply::ContentAccessDenied &&
         error <= QNetworkReply::UnknownContentError) ||
        (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    if (complete && answered) {
        // An HTTP error status still has its page.
        result.text = QString::fromUtf8(body);
    }
    if (!complete) {
        result.error = QStringLiteral("the answer was cut short (%1 of %2 bytes)")
                           .arg(received)
                           .arg(length.toLongLong());
    } else if (!answered) {
        result.error = r->errorString();
    } else if (writeFailed) {
        result.error = QStringLiteral("could not write ") + file->fileName() +
                       QStringLiteral(": ") + file->errorString();
    } else if (result.status < 200 || result.status > 299) {
        result.error = QStringLiteral("HTTP status %1").arg(result.status);
    } else {
        result.ok = true;
    }
    return result;
}

} // namespace fw
