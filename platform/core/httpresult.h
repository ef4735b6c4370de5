#pragma once
// What an HTTP GET came to, and the lowest rate its body must keep up (http.h).

#include <QString>

namespace fw {

// Bytes a second, measured over each span of the request's time-out (see httpGetPage).
inline constexpr qint64 kLowestRateBytes = 1024;

struct HttpResult {
    int status = 0;  // HTTP status code of the final answer; 0 when none arrived
    bool ok = false; // a complete 2xx answer (and, for a file, the file in place)
    QString text;    // page requests: the body of a complete answer of any status, UTF-8
    QString error;   // why it failed; empty when ok
};

} // namespace fw
