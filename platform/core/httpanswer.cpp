/*
 * Turns the bytes of a connection, cut at whatever places they arrive, into a status, headers and
 * body pieces by way of a state machine. feed() gathers bytes into whole lines for line(), or
 * hands them straight to body(), as state_ decides. The blank line after the headers leads to
 * endOfHeader(), which picks how the body's end will be found. Done and Failed are final: feed()
 * and closed() change nothing after them.
 */
#include "platform/core/httpanswer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace fw {

namespace {

// A chunk's size line is not kept with the header, but is not endless either.
constexpr qint64 kMaxChunkLineBytes = 4096;

// A whole decimal number of digits only, or -1.
qint64 decimal(const QByteArray& text) {
    // At most 18 digits, so the largest value, 10^18 - 1, fits a qint64 and the sum below cannot
    // overflow.
    if (text.isEmpty() || text.size() > 18) {
        return -1;
    }
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// A chunk size in hex before any extension, or -1.
qint64 hexSize(const QByteArray& line) {
    // "1a;name=x" gives 26: the extension is cut off first, then the blanks around the digits.
    const qsizetype extension = line.indexOf(';');
    const QByteArray digits = (extension < 0 ? line : line.left(extension)).trimmed();
    // 15 hex digits are 60 bits, which a qint64 holds without touching its sign.
    if (digits.isEmpty() || digits.size() > 15) {
        return -1;
    }
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, 16);
    return ok && value >= 0 ? value : -1;
}

} // namespace

HttpAnswer::HttpAnswer(BodyPiece body, qint64 maxHeaderBytes)
    : body_(std::move(body)), maxHeaderBytes_(maxHeaderBytes) {}

// In these states bytes wait in partial_ until a line end; in the other running states they are
// body bytes and may hold any value, '\n' included.
bool HttpAnswer::lineState() const {
    return state_ == State::StatusLine || state_ == State::Headers || state_ == State::ChunkSize ||
           state_ == State::ChunkEnd || state_ == State::Trailers;
}

bool HttpAnswer::feed(const char* data, qint64 size) {
    qint64 at = 0;
    while (at < size && state_ != State::Done && state_ != State::Failed) {
        if (lineState()) {
            const void* end = std::memchr(data + at, '\n', static_cast<size_t>(size - at));
            // Takes up to and including the '\n', or all that is left when the line goes on in a
            // later call. "HTTP/1.1 20" and then "0 OK\r\n" reach line() as one line.
            const qint64 take =
                end != nullptr ? static_cast<const char*>(end) - (data + at) + 1 : size - at;
            const bool ofHeader = state_ == State::StatusLine || state_ == State::Headers ||
                                  state_ == State::Trailers;
            // Checked before the bytes are kept, so partial_ cannot grow past the limit while a
            // line end fails to come.
            if (ofHeader && headerBytes_ + take > maxHeaderBytes_) {
                headerTooLarge_ = true;
                fail(QStringLiteral("the answer's header is larger than %1 bytes")
                         .arg(maxHeaderBytes_));
                break;
            }
            // This limit is for each line by itself, as partial_ starts empty again after every
            // line.
            if (!ofHeader && partial_.size() + take > kMaxChunkLineBytes) {
                fail(QStringLiteral("a chunk of the answer has no end to its size line"));
                break;
            }
            headerBytes_ += ofHeader ? take : 0;
            partial_.append(data + at, take);
            at += take;
            if (end != nullptr) {
                line(std::exchange(partial_, {}));
            }
            continue;
        }
        qint64 take = size - at;
        // Stops at the end of the length or chunk, as what follows belongs to the framing or is
        // not part of this answer.
        if (state_ == State::Length || state_ == State::ChunkData) {
            take = std::min(take, left_);
        }
        if (!body(data + at, take)) {
            break;
        }
        at += take;
        if (state_ == State::Length || state_ == State::ChunkData) {
            // For a chunk of 5 bytes arriving as 3 and 2, left_ goes 5, 2, 0, and only then is the
            // line end after the data expected.
            left_ -= take;
            if (left_ == 0) {
                state_ = state_ == State::Length ? State::Done : State::ChunkEnd;
            }
        }
    }
    return state_ != State::Failed;
}

void HttpAnswer::closed() {
    // Only a body without an announced length may end by the close; in every other unfinished
    // state the close means that something is lacking.
    if (state_ == State::ToClose) {
        state_ = State::Done;
    } else if (state_ != State::Done && state_ != State::Failed) {
        fail(headerDone_ ? QStringLiteral("the answer was cut short (%1 of %2 bytes)")
                               .arg(bodyBytes_)
                               .arg(length_ >= 0 ? length_ : bodyBytes_ + 1)
                         : QStringLiteral("the connection closed before an answer arrived"));
    }
}

QByteArray HttpAnswer::header(const QByteArray& name) const {
    for (qsizetype i = headers_.size() - 1; i >= 0; --i) {
        if (headers_[i].first.compare(name, Qt::CaseInsensitive) == 0) {
            return headers_[i].second;
        }
    }
    return {};
}

void HttpAnswer::line(QByteArray text) {
    // feed() passes whole lines only, so the last byte is the '\n'. The '\r' before it is
    // optional.
    text.chop(1);
    if (text.endsWith('\r')) {
        text.chop(1);
    }
    switch (state_) {
    case State::StatusLine: {
        if (text.isEmpty()) {
            return; // a blank line before the status line is let pass
        }
        const QList<QByteArray> parts = text.split(' ');
        const qint64 code = parts.size() >= 2 ? decimal(parts[1]) : -1;
        // The code is -1 when there is no second part, so the test stops before parts[1] is read.
        // The size test refuses "0200", whose value alone would pass.
        if (!text.startsWith("HTTP/1.") || code < 100 || parts[1].size() != 3) {
            fail(QStringLiteral("not an HTTP answer"));
            return;
        }
        status_ = static_cast<int>(code);
        // Drops the headers of an interim answer, so that they are not taken for those of the
        // final one.
        headers_.clear();
        state_ = State::Headers;
        return;
    }
    case State::Headers:
        if (text.isEmpty()) {
            endOfHeader();
        } else if ((text.startsWith(' ') || text.startsWith('\t')) && !headers_.isEmpty()) {
            // A line that begins with a blank continues the value before it: "a" followed by "  b"
            // becomes "a b".
            headers_.last().second += ' ' + text.trimmed();
        } else {
            const qsizetype colon = text.indexOf(':');
            // Refuses both a line without a colon (-1) and one that begins with it (0).
            if (colon <= 0) {
                fail(QStringLiteral("a header line of the answer has no name"));
                return;
            }
            headers_.append({text.left(colon).trimmed(), text.mid(colon + 1).trimmed()});
        }
        return;
    case State::ChunkSize: {
        const qint64 size = hexSize(text);
        if (size < 0) {
            fail(QStringLiteral("a chunk of the answer has no size"));
        } else if (size == 0) {
            // A chunk of size 0 is the last one. Trailer lines after it are read up to a blank
            // line but not added to headers_.
            state_ = State::Trailers;
        } else {
            left_ = size;
            state_ = State::ChunkData;
        }
        return;
    }
    case State::ChunkEnd:
        // The data's own line end leaves an empty line here; any other text means the size and the
        // data disagree.
        if (!text.isEmpty()) {
            fail(QStringLiteral("a chunk of the answer is longer than its size"));
            return;
        }
        state_ = State::ChunkSize;
        return;
    case State::Trailers:
        if (text.isEmpty()) {
            state_ = State::Done;
        }
        return;
    default:
        return;
    }
}

void HttpAnswer::endOfHeader() {
    // An interim answer (100 Continue) is followed by the real one.
    if (status_ < 200) {
        state_ = State::StatusLine;
        return;
    }
    headerDone_ = true;
    const QByteArray coding = header("Transfer-Encoding").toLower();
    // These two statuses have no body, so a Content-Length sent with them must not make us wait
    // for one.
    if (status_ == 204 || status_ == 304) {
        state_ = State::Done;
    } else if (coding.endsWith("chunked")) {
        // Chunking goes before any Content-Length, which is then not even read: length_ stays -1.
        state_ = State::ChunkSize;
    } else if (readLength()) {
        left_ = length_;
        // A length of 0 is done at once, as no body byte would come to move the state on. When
        // readLength() fails, fail() has already set the state.
        state_ = length_ < 0 ? State::ToClose : length_ == 0 ? State::Done : State::Length;
    }
}

bool HttpAnswer::readLength() {
    // Repeated lengths must agree, in one line ("5, 5") or in several: a peer that announces two
    // would have us cut one body short or read into the next answer.
    for (const auto& [name, value] : std::as_const(headers_)) {
        if (value.isEmpty() || name.compare("Content-Length", Qt::CaseInsensitive) != 0) {
            continue; // an empty one announces nothing
        }
        for (const QByteArray& part : value.split(',')) {
            const qint64 length = decimal(part.trimmed());
            if (length < 0) {
                fail(QStringLiteral("the answer's length is no number"));
                return false;
            }
            // The first length is compared with nothing, as length_ is still -1; "5, 6" then fails
            // at the 6.
            if (length_ >= 0 && length != length_) {
                fail(QStringLiteral("the answer announces two lengths (%1 and %2 bytes)")
                         .arg(length_)
                         .arg(length));
                return false;
            }
            length_ = length;
        }
    }
    return true;
}

bool HttpAnswer::body(const char* data, qint64 size) {
    // Counted before the callback is asked, so a refused piece is in the total too.
    bodyBytes_ += size;
    if (body_ && !body_(data, size)) {
        fail(QStringLiteral("the answer was refused"));
        return false;
    }
    return true;
}

void HttpAnswer::fail(const QString& why) {
    state_ = State::Failed;
    error_ = why;
}

} // namespace fw
