/*
 * Reads text files line by line through a chunk buffer, and writes them either whole or by
 * appending. In the reader, pos_ marks the first unread byte of buffer_, and fill is the one place
 * that takes bytes from the file. A writer has whole_ set when it replaces a file and uses append_
 * otherwise; its methods branch on that. Text goes through writeBytes, and a whole file takes
 * effect when Close, called directly or by the destructor, commits it.
 */
#include "platform/core/textstream.h"

#include "platform/core/bytetext.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/filewriter.h"
#include "platform/core/heldfolder.h"
#include "platform/core/storedlines.h"

#include <QDebug>

#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fw {

namespace {

constexpr qint64 kChunkSize = 64 * 1024;

QString decode(const QByteArray& bytes) {
    return textFromBytes(bytes);
}

bool existsAsOther(const QString& path) {
    // The stat follows links, so a link to a regular file passes. A missing path gives false too,
    // which lets an append create the file.
    struct stat st {};
    return ::stat(bytesFromText(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

} // namespace

// ---- TextInputStream ----

TextInputStreamPtr TextInputStream::Open(const FolderItemPtr& item) {
    return openAtPath(deref(item, "nil folder item").path());
}

TextInputStreamPtr TextInputStream::openAtPath(const Path& given) {
    const QString path = given.carried();
    TextInputStreamPtr stream(new TextInputStream(path));
    if (!openRegularFile(given, stream->file_)) {
        throw IOException(QStringLiteral("cannot open for reading: ") + path);
    }
    // The first chunk is read at once, so that a byte order mark can be skipped before any caller
    // reads, and so that a file that opens but cannot be read fails here.
    stream->fill();
    if (stream->buffer_.startsWith("\xEF\xBB\xBF")) {
        stream->pos_ = 3;
    }
    return stream;
}

TextInputStream::TextInputStream(const QString& path) : file_(path) {}

bool existsUnreadable(const Path& given) {
    // Tested first because opening a missing file throws the same exception as opening an
    // unreadable one.
    if (!factsOf(given)) {
        return false;
    }
    try {
        // Opening also reads the first chunk, so a failure of that read counts as unreadable as
        // well.
        TextInputStream::openAtPath(given)->Close();
        return false;
    } catch (const IOException&) {
        return true;
    }
}

TextInputStream::~TextInputStream() = default;

void TextInputStream::requireOpen() const {
    if (!file_.isOpen()) {
        throw IOException(QStringLiteral("read from a closed text stream: ") + file_.fileName());
    }
}

// Appends the next chunk of the file to the buffer; false at the end of the file.
bool TextInputStream::fill() {
    if (atEnd_) {
        return false;
    }
    // The buffer is emptied only when every byte in it has been used. ReadLine moves pos_ to the
    // end before it calls fill, so reading a long file by lines doesn't pile up chunks. Pointers
    // into the buffer don't outlive this call.
    if (pos_ > 0 && pos_ == buffer_.size()) {
        buffer_.clear();
        pos_ = 0;
    }
    const qsizetype old = buffer_.size();
    buffer_.resize(old + kChunkSize);
    const qint64 n = file_.read(buffer_.data() + old, kChunkSize);
    if (n < 0) {
        // Takes back the room made for the chunk, so the buffer holds only bytes that came from
        // the file.
        buffer_.resize(old);
        throw IOException(QStringLiteral("read failed: ") + file_.fileName() +
                          QStringLiteral(": ") + file_.errorString());
    }
    buffer_.resize(old + n);
    if (n == 0) {
        // The end is remembered, so bytes added to the file later are not seen by this stream.
        atEnd_ = true;
    }
    return n > 0;
}

QString TextInputStream::ReadLine() {
    requireOpen();
    QByteArray line;
    // A line longer than the buffered bytes is gathered over several turns and decoded only when
    // complete, so a character whose UTF-8 bytes lie in two chunks comes out whole.
    for (;;) {
        const char* begin = buffer_.constData() + pos_;
        const char* end = buffer_.constData() + buffer_.size();
        const char* p = begin;
        while (p != end && *p != '\n' && *p != '\r') {
            ++p;
        }
        line.append(begin, p - begin);
        if (p == end) {
            pos_ = buffer_.size();
            // The file ended without a line end: what was gathered is the last line, or "" when
            // nothing was left.
            if (!fill()) {
                return decode(line);
            }
            continue;
        }
        const bool cr = *p == '\r';
        pos_ = (p - buffer_.constData()) + 1;
        // A CR may be the last byte of the chunk, so the next one is fetched to see whether an LF
        // belongs to it. Without this, a CR LF lying across two chunks would give an extra empty
        // line. The bounds test must come before at(pos_).
        if (cr && (pos_ < buffer_.size() || fill()) && buffer_.at(pos_) == '\n') {
            ++pos_;
        }
        return decode(line);
    }
}

QString TextInputStream::ReadAll() {
    requireOpen();
    // Each call adds a chunk behind the unread bytes, so the whole rest of the file is in memory
    // before it is decoded.
    while (fill()) {
    }
    QString text = decode(buffer_.mid(pos_));
    buffer_.clear();
    pos_ = 0;
    return text;
}

bool TextInputStream::EndOfFile() {
    requireOpen();
    // Being at the end of the buffer is not yet the end of the file, so one more chunk is tried;
    // its bytes stay buffered for the next read.
    return pos_ == buffer_.size() && !fill();
}

void TextInputStream::Close() {
    file_.close();
    buffer_.clear();
    pos_ = 0;
}

// ---- TextOutputStream ----

FolderItemPtr TextOutputStream::require(const FolderItemPtr& item) {
    deref(item, "nil folder item");
    return item;
}

TextOutputStreamPtr TextOutputStream::Create(const FolderItemPtr& item) {
    return createAtPath(require(item)->path());
}

TextOutputStreamPtr TextOutputStream::createAtPath(const Path& path) {
    TextOutputStreamPtr stream(new TextOutputStream);
    stream->whole_ = std::make_unique<AtomicFile>(path);
    // The number of exceptions in flight at creation, which the destructor compares with its own.
    stream->uncaught_ = std::uncaught_exceptions();
    return stream;
}

TextOutputStreamPtr TextOutputStream::Append(const FolderItemPtr& item) {
    return appendAtPath(require(item)->path());
}

TextOutputStreamPtr TextOutputStream::appendAtPath(const Path& given) {
    const QString path = given.carried();
    requireHeldFolder(given);
    TextOutputStreamPtr stream(new TextOutputStream);
    stream->append_.setFileName(path);
    // Opened by its bytes: QFile would encode a name that is not UTF-8 into another one.
    const int fd = existsAsOther(path)
                       ? -1
                       : ::open(given.native(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 ||
        !stream->append_.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                              QFileDevice::AutoCloseHandle)) {
        // QFile did not take the descriptor over, so it is closed here.
        if (fd >= 0) {
            ::close(fd);
        }
        throw IOException(QStringLiteral("cannot open for appending: ") + path);
    }
    return stream;
}

TextOutputStream::~TextOutputStream() {
    // Already committed or given up, so nothing is left to finish.
    if (whole_ && !whole_->isOpen()) {
        return;
    }
    // Compared with the count at creation, not with zero, so a stream made and finished in
    // clean-up code during an unwinding still commits.
    if (whole_ && std::uncaught_exceptions() > uncaught_) {
        whole_->discard();
        return;
    }
    // An exception leaving a destructor would end the program, so a failure here is only logged.
    // Callers that must know of it call Close themselves.
    try {
        Close();
    } catch (const IOException& e) {
        qWarning().noquote() << e.Message();
    }
}

void TextOutputStream::writeBytes(const QByteArray& bytes) {
    if (whole_) {
        if (!whole_->isOpen()) {
            throw IOException(QStringLiteral("write to a closed text stream: ") +
                              whole_->targetPath());
        }
        whole_->write(bytes);
        countLineEnds(bytes);
        return;
    }
    if (!append_.isOpen()) {
        throw IOException(QStringLiteral("write to a closed text stream: ") + append_.fileName());
    }
    // A short write counts as a failure too; the bytes that did go out stay in the file.
    if (append_.write(bytes) != bytes.size()) {
        throw IOException(QStringLiteral("write failed: ") + append_.fileName() +
                          QStringLiteral(": ") + append_.errorString());
    }
}

// LF, CR LF and CR each end a line, as the readers take them.
void TextOutputStream::countLineEnds(const QByteArray& bytes) {
    for (const char c : bytes) {
        if (c == '\n') {
            // The LF of a CR LF was counted with its CR. endsWithCr_ lasts between calls, so a CR
            // that ends one write and an LF that starts the next count as one line end.
            lineEnds_ += endsWithCr_ ? 0 : 1;
        } else if (c == '\r') {
            ++lineEnds_;
        }
        endsWithCr_ = c == '\r';
    }
}

void TextOutputStream::Write(const QString& text) {
    writeBytes(bytesFromText(text));
}

void TextOutputStream::WriteLine(const QString& text) {
    QByteArray bytes;
    try {
        bytes = whole_ ? storedLineBytes(whole_->targetPath(), {text}, lineEnds_ + 1)
                       : storedLineBytes(append_.fileName(), {text}, 0);
    } catch (const IOException&) {
        // Given up here because the caller may catch the refusal; the destructor would then see no
        // unwinding and commit a file that lacks this line.
        if (whole_) {
            whole_->discard();
        }
        throw;
    }
    writeBytes(bytes);
}

void TextOutputStream::Close() {
    if (whole_) {
        if (whole_->isOpen()) {
            whole_->commit();
        } else if (!whole_->committed()) {
            throw IOException(QStringLiteral("the file was not written: ") + whole_->targetPath());
        }
        return;
    }
    if (append_.isOpen()) {
        append_.close();
        if (append_.error() != QFileDevice::NoError) {
            throw IOException(QStringLiteral("close failed: ") + append_.fileName());
        }
    }
}

} // namespace fw
