// HttpAnswer on its own: the bytes of one answer fed whole, in two reads split at every point,
// and a byte at a time, must come to the same answer whatever the split.
#include "platform/core/httpanswer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <string>

namespace {

// Plain copies of what the answer reported, so a reading can be judged after its HttpAnswer is
// gone. The body is gathered piece by piece, since the answer hands it out through a callback and
// not as a whole.
struct Outcome {
    bool complete = false;
    int status = 0;
    QByteArray body;
    QString error;
};

// Feeds the reads in turn, then the peer's close.
Outcome read(const QList<QByteArray>& reads) {
    // Declared before the answer because the callback holds a reference to it.
    Outcome outcome;
    fw::HttpAnswer answer([&](const char* data, qint64 size) {
        outcome.body.append(data, size);
        return true;
    });
    for (const QByteArray& bytes : reads) {
        answer.feed(bytes.constData(), bytes.size());
    }
    // Told on every reading, finished or not. An answer with no length needs the close to become
    // complete, one cut short needs it to fail, and one that already has its full length must not
    // be changed by it.
    answer.closed();
    outcome.complete = answer.complete();
    outcome.status = answer.status();
    outcome.error = answer.error();
    // After the close there is no third state: the answer has either completed or failed.
    EXPECT_EQ(answer.failed(), !outcome.complete);
    return outcome;
}

struct Case {
    const char* name;
    QByteArray raw;
    // Checked on failing rows too: 200 where the status line was read before the failure, 0 where
    // no status line was recognised.
    int status;
    const char* body;  // nullptr: the answer fails
    // Must be set wherever body is nullptr, as an empty text is contained in every message and
    // would check nothing.
    const char* error; // part of the failure's message
};

// Stops before the blank line, so each row adds its own headers and ends them. It has to stand
// above kCases, which is built from it at start-up in order of definition.
const QByteArray kOk = "HTTP/1.1 200 OK\r\n";

const Case kCases[] = {
    {"length", kOk + "Content-Length: 5\r\n\r\nhello", 200, "hello", nullptr},
    {"bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", 200, "ok", nullptr},
    {"bytes after the end are left alone", kOk + "Content-Length: 2\r\n\r\nokHTTP/1.1", 200, "ok",
     nullptr},
    {"to the close", "HTTP/1.0 200 OK\r\n\r\nuntil the close", 200, "until the close", nullptr},
    {"chunked",
     kOk + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n7;ext=1\r\n, world\r\n"
           "0\r\nX-Trailer: t\r\n\r\n",
     200, "hello, world", nullptr},
    {"chunk size in capitals",
     kOk + "Transfer-Encoding: chunked\r\n\r\nA\r\n0123456789\r\n0\r\n\r\n", 200, "0123456789",
     nullptr},
    {"interim answer", "HTTP/1.1 100 Continue\r\n\r\n" + kOk + "Content-Length: 2\r\n\r\nok", 200,
     "ok", nullptr},
    // The interim answer's headers are not the final one's.
    {"interim answer with a length of its own",
     "HTTP/1.1 100 Continue\r\nContent-Length: 9\r\n\r\n" + kOk + "Content-Length: 2\r\n\r\nok",
     200, "ok", nullptr},
    {"equal lengths in two lines", kOk + "Content-Length: 2\r\ncontent-length: 2\r\n\r\nok", 200,
     "ok", nullptr},
    {"equal lengths in one line", kOk + "Content-Length: 2, 2\r\n\r\nok", 200, "ok", nullptr},
    {"a longer length first", kOk + "Content-Length: 10\r\nContent-Length: 5\r\n\r\nhello", 200,
     nullptr, "two lengths"},
    {"a shorter length first", kOk + "Content-Length: 2\r\nContent-Length: 5\r\n\r\nhello", 200,
     nullptr, "two lengths"},
    {"differing lengths in one line", kOk + "Content-Length: 2, 3\r\n\r\nok", 200, nullptr,
     "two lengths"},
    {"a length that is no number", kOk + "Content-Length: 5x\r\n\r\nhello", 200, nullptr,
     "no number"},
    {"cut short", kOk + "Content-Length: 10\r\n\r\nhello", 200, nullptr, "cut short"},
    {"a chunk without a size", kOk + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n",
     200, nullptr, "no size"},
    {"a chunk longer than its size", kOk + "Transfer-Encoding: chunked\r\n\r\n3\r\nhello\r\n", 200,
     nullptr, "longer than its size"},
    {"not http", "SSH-2.0-OpenSSH\r\n\r\n", 0, nullptr, "not an HTTP answer"},
    {"closed before an answer", "HTTP/1.1 200 OK\r\nContent-Le", 200, nullptr,
     "closed before an answer"},
};

TEST(HttpAnswer, EveryWayOfSplittingTheBytesGivesTheSameAnswer) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        QList<QList<QByteArray>> feeds{{c.raw}};
        // Both ends are included, so n bytes give n + 1 splits; the first and last of them hold an
        // empty read, which must change nothing.
        for (qsizetype at = 0; at <= c.raw.size(); ++at) {
            feeds.append({c.raw.left(at), c.raw.mid(at)});
        }
        QList<QByteArray> bytes;
        for (const char b : c.raw) {
            bytes.append(QByteArray(1, b));
        }
        feeds.append(bytes);
        for (qsizetype f = 0; f < feeds.size(); ++f) {
            // The whole answer sits at index 0, so the split at byte 0 is feed 1 and the name
            // takes one off the index.
            SCOPED_TRACE(f == 0                  ? std::string("whole")
                         : f == feeds.size() - 1 ? std::string("a byte at a time")
                                                 : "split at " + std::to_string(f - 1));
            const Outcome outcome = read(feeds[f]);
            EXPECT_EQ(outcome.complete, c.body != nullptr) << outcome.error.toStdString();
            EXPECT_EQ(outcome.status, c.status);
            if (c.body != nullptr) {
                EXPECT_EQ(outcome.body, QByteArray(c.body));
                EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
            } else {
                EXPECT_TRUE(outcome.error.contains(QLatin1String(c.error)))
                    << outcome.error.toStdString();
            }
            // HasFailure also sees the check made inside read(), and the return leaves the whole
            // test, so later cases do not run either.
            if (::testing::Test::HasFailure()) {
                return; // one split's report says it; the rest would repeat it
            }
        }
    }
}

} // namespace
