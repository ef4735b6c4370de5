#pragma once
// Reading one HTTP/1.x answer from the bytes of its connection, as they arrive: the status
// line and the header lines, whose bytes are limited as a whole, then the body by its length,
// in chunks, or up to the close. Takes bytes and gives the body's pieces; no network here.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace fw {

// The header bytes one answer may have, for every request: status lines (of interim answers
// too), header lines and trailers, line ends included.
inline constexpr qint64 kMaxHeaderBytes = 64 * 1024;

class HttpAnswer {
public:
    // Given each piece of the body as it arrives; false ends the answer there.
    using BodyPiece = std::function<bool(const char* data, qint64 size)>;

    explicit HttpAnswer(BodyPiece body, qint64 maxHeaderBytes = kMaxHeaderBytes);

    // Takes the next bytes of the connection; false once the answer has failed. Bytes after
    // the end of the answer are left alone.
    bool feed(const char* data, qint64 size);
    // The peer closed the connection: the end of a body that runs to the close.
    void closed();

    // The status line and headers of the final answer have arrived.
    bool headerDone() const { return headerDone_; }
    // The whole answer has arrived.
    bool complete() const { return state_ == State::Done; }
    bool failed() const { return state_ == State::Failed; }
    // Set when the header bytes passed their limit.
    bool headerTooLarge() const { return headerTooLarge_; }
    // Why the answer failed.
    const QString& error() const { return error_; }

    // The status code, 0 until a status line arrived.
    int status() const { return status_; }
    // The value of the header named name (letter case ignored; the last one when repeated),
    // without the blanks around it; empty when there is none.
    QByteArray header(const QByteArray& name) const;
    // The announced body length, -1 when none was announced.
    qint64 announcedLength() const { return length_; }
    qint64 bodyBytes() const { return bodyBytes_; }

private:
    enum class State {
        StatusLine,
        Headers,
        Length,
        ToClose,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailers,
        Done,
        Failed,
    };

    bool lineState() const;
    void line(QByteArray text);
    void endOfHeader();
    // Reads Content-Length into length_ (-1 without one); false when the answer failed on it.
    bool readLength();
    bool body(const char* data, qint64 size);
    void fail(const QString& why);

    BodyPiece body_;
    qint64 maxHeaderBytes_;
    State state_ = State::StatusLine;
    QByteArray partial_;
    qint64 headerBytes_ = 0;
    bool headerDone_ = false;
    bool headerTooLarge_ = false;
    QString error_;
    int status_ = 0;
    QList<QPair<QByteArray, QByteArray>> headers_;
    qint64 length_ = -1;
    qint64 left_ = 0;
    qint64 bodyBytes_ = 0;
};

} // namespace fw
