#include "platform/core/http.h"

#include "platform/core/exceptions.h"
#include "platform/core/filewriter.h"
#include "platform/core/httprequest.h"
#include "platform/core/thread.h"

#include <QIODevice>
#include <optional>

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

HttpResult get(const QString& url, QIODevice* file, int timeoutSeconds, qint64 maxBytes) {
    WaiterWait done;
    return requestGet(url, file, timeoutSeconds, maxBytes, done);
}

// The body's way into a whole-file write, by the path's bytes: the file appears complete at
// commit or not at all. Its error text names the file.
class WholeFileDevice : public QIODevice {
public:
    explicit WholeFileDevice(Path path) : path_(std::move(path)) {}

    bool create() {
        try {
            file_.emplace(path_);
        } catch (const IOException& e) {
            return failed(e);
        }
        return open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool commit() {
        try {
            file_->commit();
            return true;
        } catch (const IOException& e) {
            return failed(e);
        }
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        try {
            file_->write(data, size);
            return size;
        } catch (const IOException& e) {
            failed(e);
            return -1;
        }
    }

private:
    bool failed(const IOException& e) {
        setErrorString(displayPath(path_) + QStringLiteral(": ") + e.Message());
        return false;
    }

    Path path_;
    std::optional<AtomicFile> file_;
};

} // namespace

HttpResult httpGetPage(const QString& url, int timeoutSeconds, qint64 maxBytes) {
    return get(url, nullptr, timeoutSeconds, maxBytes);
}

HttpResult httpGetFile(const QString& url, const Path& target, int timeoutSeconds,
                       qint64 maxBytes) {
    WholeFileDevice file(target);
    if (!file.create()) {
        HttpResult result;
        result.error = QStringLiteral("could not create ") + file.errorString();
        return result;
    }
    // Left uncommitted (a failure, or an exception on its way), the file is thrown away.
    HttpResult result = get(url, &file, timeoutSeconds, maxBytes);
    result.text.clear();
    if (result.ok && !file.commit()) {
        result.ok = false;
        result.error = QStringLiteral("could not write ") + file.errorString();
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

bool HTTPSocket::Get(const QString& url, const Path& path, int timeoutSeconds, qint64 maxBytes) {
    last_ = httpGetFile(url, path, timeoutSeconds, maxBytes);
    if (last_.status == 0) {
        Event_Error(last_.error);
    } else {
        Event_DownloadComplete(url, last_.status, path.carried());
    }
    return last_.ok;
}

} // namespace fw
