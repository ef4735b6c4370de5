#include "platform/core/http.h"

#include "platform/core/httprequest.h"
#include "platform/core/thread.h"

#include <QSaveFile>

namespace fw {

namespace {

// The request waits as every wait of the framework does: in a thread it gives way, and it
// ends with its owner.
class WaiterWait : public RequestWait {
public:
    bool wait(int milliseconds) override { return waiter_.wait(milliseconds); }
    void wake() override { waiter_.wake(); }
    bool ended() const override { return waiter_.ended(); }

private:
    Waiter waiter_;
};

HttpResult get(const QString& url, QSaveFile* file, int timeoutSeconds, qint64 maxBytes) {
    WaiterWait done;
    return requestGet(url, file, timeoutSeconds, maxBytes, done);
}

} // namespace

HttpResult httpGetPage(const QString& url, int timeoutSeconds, qint64 maxBytes) {
    return get(url, nullptr, timeoutSeconds, maxBytes);
}

HttpResult httpGetFile(const QString& url, const QString& path, int timeoutSeconds,
                       qint64 maxBytes) {
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        HttpResult result;
        result.error =
            QStringLiteral("could not create ") + path + QStringLiteral(": ") + file.errorString();
        return result;
    }
    HttpResult result;
    try {
        result = get(url, &file, timeoutSeconds, maxBytes);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    result.text.clear();
    if (!result.ok) {
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.ok = false;
        result.error =
            QStringLiteral("could not write ") + path + QStringLiteral(": ") + file.errorString();
    }
    return result;
}

QString HTTPSocket::Get(const QString& url, int timeoutSeconds, qint64 maxBytes) {
    last_ = httpGetPage(url, timeoutSeconds, maxBytes);
    if (last_.status == 0) {
        Event_Error(last_.error);
    } else {
        Event_PageReceived(url, last_.status, last_.text);
    }
    return last_.text;
}

bool HTTPSocket::Get(const QString& url, const QString& path, int timeoutSeconds, qint64 maxBytes) {
    last_ = httpGetFile(url, path, timeoutSeconds, maxBytes);
    if (last_.status == 0) {
        Event_Error(last_.error);
    } else {
        Event_DownloadComplete(url, last_.status, path);
    }
    return last_.ok;
}

} // namespace fw
