#pragma once
// Synchronous HTTP/1.1 GET on Qt Network's sockets: a page to text, a file to disk. The caller
// waits for the answer or the time-out; inside a cooperative thread it gives way meanwhile (see
// thread.h, the wait is a yield point), on the main thread it runs a local event loop, so
// the user interface keeps running either way. Redirects are followed, at most 5, never
// from https to http. Each request has its own connection state; two requests share none.

#include "platform/core/httpresult.h"
#include "platform/core/path.h"

#include <QString>

namespace fw {

// The time-out is for silence: the request fails when nothing arrives for that many seconds,
// and the wait starts again whenever the connection moves on or more of the answer arrives.
// The status line and header of the final answer (after any redirects) must also have arrived
// within that many seconds from the start of the request ("the answer's header did not arrive
// within <n> s"), so an answer that trickles fails as a silent one does. The body that follows
// must bring at least kLowestRateBytes a second, measured over each span of the time-out's length
// from the header's arrival ("the answer came slower than <r> bytes a second for <n> s"), as the
// usual clients' low-speed limit does: a body sent a byte at a time fails within twice the
// time-out, while a slow real link (8 kbit/s and up) still brings its file, however large within
// maxBytes. A body that ends within its first span is never measured. A time-out of 0 or less
// waits without limit.
//
// maxBytes bounds the body: an answer that announces or sends more fails as soon as that is
// known ("the answer is larger than <n> bytes"), so a peer cannot fill memory or the disk. The
// header is bounded alike, by kMaxHeaderBytes (httpanswer.h) for every request ("the answer's
// header is larger than <n> bytes").
HttpResult httpGetPage(const QString& url, int timeoutSeconds, qint64 maxBytes);

// Writes the body to a temporary file in the target's folder and renames it onto the target
// only after a complete 2xx answer. On any failure (no 2xx, time-out, refused connection, a
// body shorter than announced, a write error) the temporary file is removed and the target
// is left as it was: a file that existed before stays, none is created.
HttpResult httpGetFile(const QString& url, const Path& path, int timeoutSeconds, qint64 maxBytes);

// The framework's HTTP socket: one object per request, its events called when it ends.
class HTTPSocket {
public:
    HTTPSocket() = default;
    virtual ~HTTPSocket() = default;
    HTTPSocket(const HTTPSocket&) = delete;
    HTTPSocket& operator=(const HTTPSocket&) = delete;

    // The page text, empty when no complete answer arrived.
    QString Get(const QString& url, int timeoutSeconds, qint64 maxBytes);
    // True when the file arrived complete with a 2xx answer.
    bool Get(const QString& url, const Path& path, int timeoutSeconds, qint64 maxBytes);

    int HTTPStatusCode() const { return last_.status; }
    const HttpResult& lastResult() const { return last_; }

protected:
    virtual void Event_PageReceived(const QString& /*url*/, int /*status*/,
                                    const QString& /*content*/) {}
    virtual void Event_DownloadComplete(const QString& /*url*/, int /*status*/,
                                        const QString& /*path*/) {}
    // Called when no answer arrived (time-out, connection failure).
    virtual void Event_Error(const QString& /*message*/) {}

private:
    HttpResult last_;
};

} // namespace fw
