#pragma once
// The framework's text streams over files, in UTF-8.
//
// Reading: LF, CR LF and CR each end a line; a read after the last line gives "" and
// is no failure (EndOfFile() tells the end); bytes that are not UTF-8 are carried as
// bytetext.h says, so writing a line read gives its bytes back; a UTF-8 byte order mark at
// the start is skipped. Writing: UTF-8 without a byte order mark, the bytes exactly as given
// (no line-end translation); WriteLine writes a stored line through the one line encoder
// (storedlines.h), which refuses a line that holds LF or CR.
// Failures are fw::IOException (fw::NilObjectException for a nil item).

#include "platform/core/folderitem.h"
#include "platform/core/storedlines.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace fw {

class AtomicFile;
class TextInputStream;
class TextOutputStream;
using TextInputStreamPtr = std::shared_ptr<TextInputStream>;
using TextOutputStreamPtr = std::shared_ptr<TextOutputStream>;

class TextInputStream {
public:
    // Opens a file for reading. Throws IOException when it is missing, not a regular file
    // (a folder, a FIFO, a device; links are followed) or unreadable; never returns nullptr.
    static TextInputStreamPtr Open(const FolderItemPtr& item);
    // The same, at the path (its bytes) rather than a folder item.
    static TextInputStreamPtr openAtPath(const Path& path);

    ~TextInputStream();
    TextInputStream(const TextInputStream&) = delete;
    TextInputStream& operator=(const TextInputStream&) = delete;

    // The next line without its end; "" once the end is reached. Throws IOException on
    // a read error or when the stream is closed.
    QString ReadLine();
    // The rest of the file, line ends included.
    QString ReadAll();
    // True when no byte is left to read. (The framework's later name for EOF, which
    // C's stdio takes as a macro.)
    bool EndOfFile();
    // Closing twice is harmless.
    void Close();

private:
    explicit TextInputStream(const QString& path);
    bool fill();
    void requireOpen() const;

    QFile file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool atEnd_ = false;
};

// Whether something is at path (links followed) that a TextInputStream cannot open: a folder, a
// FIFO, a device, a file the user may not read. A missing path is not unreadable. What a reader
// could not read must not be written over by a save made from what it did read.
bool existsUnreadable(const Path& path);

class TextOutputStream {
public:
    // A whole-file write: the text goes to a temporary file that replaces the target
    // only at Close(). Going out of scope without Close() commits as Close() would,
    // except while an exception unwinds the stack: then the previous file is kept.
    static TextOutputStreamPtr Create(const FolderItemPtr& item);
    // The same, at the path (its bytes) rather than a folder item.
    static TextOutputStreamPtr createAtPath(const Path& path);
    // Opens for appending, creating the file when missing; every write goes straight
    // to the file. Throws IOException when the path is there but not a regular file.
    static TextOutputStreamPtr Append(const FolderItemPtr& item);
    // The same, at the path (its bytes) rather than a folder item.
    static TextOutputStreamPtr appendAtPath(const Path& path);

    ~TextOutputStream();
    TextOutputStream(const TextOutputStream&) = delete;
    TextOutputStream& operator=(const TextOutputStream&) = delete;

    // Throw IOException on a write error or when the stream is closed.
    void Write(const QString& text);
    // A stored line, through the one line encoder: a line that holds a line break is refused
    // (IOException naming the file and the line) and a whole-file write is given up, leaving the
    // previous file as it was. Free text that may hold line breaks goes through Write.
    void WriteLine(const QString& text);
    void writeBytes(const QByteArray& bytes);
    // Finishes the file (commits a whole-file write). Throws IOException on failure,
    // and a whole-file write then leaves the previous file as it was. Closing twice is
    // harmless.
    void Close();

private:
    TextOutputStream() = default;
    static FolderItemPtr require(const FolderItemPtr& item);
    void countLineEnds(const QByteArray& bytes);

    std::unique_ptr<AtomicFile> whole_;
    QFile append_;
    qint64 lineEnds_ = 0; // of a whole-file write: the line the next text starts is one more
    bool endsWithCr_ = false;
    int uncaught_ = 0;
};

} // namespace fw
