#pragma once
// The Qt Network side of an HTTP GET (http.h holds the framework's calls). It is a unit of its
// own so that a program can leave Qt Network unloaded until it makes a request: see
// servicemodules.h.

#include "platform/core/httpresult.h"

class QIODevice;

namespace fw {

// The caller's own wait, so that a request waits as the caller's other waits do.
class RequestWait {
public:
    virtual ~RequestWait() = default;
    // True when woken, false when the time ran out or the wait was ended.
    virtual bool wait(int milliseconds) = 0;
    virtual void wake() = 0;
    // The last wait was ended (its owner ended, or the program quits): the request is given up.
    virtual bool ended() const = 0;
};

// Runs one GET. With a file (a device open for writing, whose error text names its file), the
// body is streamed into it as it arrives; otherwise it is returned in result.text. Never
// commits the file: the caller does. A request whose wait ends
// is aborted at once and its connection closed.
HttpResult requestGet(const QString& url, QIODevice* file, int timeoutSeconds, qint64 maxBytes,
                      RequestWait& done);

} // namespace fw
