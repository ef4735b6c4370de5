#pragma once
// A file system path as the system holds it: bytes, any but NUL, UTF-8 or not.
//
// A path is not text: the compiler keeps the two apart (no implicit conversion either way), so a
// path reaches the file system only through the framework and never through a Qt call that
// would encode its text lossily. It is made from the system's own bytes (the environment, a
// folder listing, realpath) or from a stored line through the byte carriage (bytetext.h); it
// becomes text only to be shown (displayPath) or stored back in a line (carried), and a URL
// only by percent-encoding its bytes (fileUrl).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QUrl;

namespace fw {

class Path {
public:
    Path() = default;

    // The system's bytes as they are: an environment variable, a folder entry, realpath.
    static Path fromBytes(QByteArrayView bytes) { return Path(bytes.toByteArray()); }
    // A path carried in text: a stored line or a list cell, each carried byte back as it was.
    static Path fromCarried(const QString& text);

    const QByteArray& bytes() const { return bytes_; }
    // For the system's calls: the bytes, NUL-terminated.
    const char* native() const { return bytes_.constData(); }
    // The text a stored line holds: the bytes through the carriage, which gives them back.
    QString carried() const;

    bool isEmpty() const { return bytes_.isEmpty(); }
    bool isAbsolute() const { return bytes_.startsWith('/'); }
    // The path of name inside this folder (a "/" between them); name is not checked.
    Path joined(QByteArrayView name) const;

    friend bool operator==(const Path& a, const Path& b) { return a.bytes_ == b.bytes_; }
    friend bool operator!=(const Path& a, const Path& b) { return a.bytes_ != b.bytes_; }
    friend bool operator<(const Path& a, const Path& b) { return a.bytes_ < b.bytes_; }

private:
    explicit Path(QByteArray bytes) : bytes_(std::move(bytes)) {}
    QByteArray bytes_;
};

// The path as a person reads it (bytetext.h's readableText): for showing only.
QString displayPath(const Path& path);

// The file URL of path as text: "file://" and the path's bytes, each percent-encoded but the
// unreserved ones, the sub-delimiters, ":", "@" and "/" (as QUrl::fromLocalFile leaves them), so
// a name that is not UTF-8 keeps its bytes (QUrl::fromLocalFile encodes the text, and a carried
// byte comes out as three others) and "#", "?", "%" and spaces stay in the path.
QString fileUrlText(const Path& path);
// The same URL as a QUrl.
QUrl fileUrl(const Path& path);

} // namespace fw
