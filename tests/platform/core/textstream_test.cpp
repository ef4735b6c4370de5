/*
 * Checks how text files are read and written line by line, and what stays on disk when a write is
 * refused or fails. Most tests put exact bytes into a temporary folder, run them through an input
 * or output stream, and compare the lines, messages or bytes that come back. A stream from Create
 * shows its text in the file only after a successful close, while one from Append shows each line
 * at once. The order of writing, closing and reading back is therefore part of what is tested.
 */
#include "platform/core/exceptions.h"
#include "platform/core/filewriter.h"
#include "platform/core/folderitem.h"
#include "platform/core/path.h"
#include "platform/core/storedlines.h"
#include "platform/core/textstream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// GoogleTest builds a new fixture object for each test, so each has its own empty folder, removed
// with dir_. Tests can thus reuse names such as "s.cfg" and compare the folder's whole contents.
class TextStream : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Only names the path and creates nothing, so it also serves for files that must be missing or
    // that a stream is about to create.
    fw::FolderItemPtr item(const QString& name) const {
        return fw::FolderItem::fromPath(fw::Path::fromCarried(path(name)));
    }
    // Replaces a file of the same name, which lets the loops below write a fresh start state in
    // each round. Text passed as a C string ends at its first NUL byte.
    fw::FolderItemPtr file(const QString& name, const QByteArray& bytes) const {
        fw::writeWholeFile(fw::Path::fromCarried(path(name)), bytes);
        return item(name);
    }
    // The end is asked for before each read, because ReadLine gives an empty string both for a
    // blank line and past the end.
    QStringList allLines(const fw::FolderItemPtr& f) const {
        auto in = fw::TextInputStream::Open(f);
        QStringList lines;
        while (!in->EndOfFile()) {
            lines << in->ReadLine();
        }
        in->Close();
        return lines;
    }
    // Hidden entries are listed too, so a temporary file left behind by a write would show up even
    // if its name began with a dot.
    QStringList folderEntries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
};

TEST_F(TextStream, EveryLineEndReadsAsTheSameLines) {
    // A line end closes a line and does not open another: "\n" is one empty line and "" is none.
    // In "one\r\r\ntwo" the first CR ends "one" and the CR LF pair ends an empty line, giving
    // three lines. A leading UTF-8 byte order mark is not part of the first line.
    const struct {
        const char* bytes;
        QStringList lines;
    } cases[] = {
        {"one\ntwo\n", {"one", "two"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\rtwo\r", {"one", "two"}},
        {"one\r\ntwo\rthree\nfour", {"one", "two", "three", "four"}},
        {"one\n\ntwo", {"one", "", "two"}},
        {"one\r\r\ntwo", {"one", "", "two"}},
        {"\n", {""}},
        {"", {}},
        {"\xEF\xBB\xBFone\n", {"one"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(allLines(file("lines.txt", c.bytes)), c.lines) << c.bytes;
    }
}

TEST_F(TextStream, ReadsPastTheEndGiveEmptyLines) {
    auto in = fw::TextInputStream::Open(file("t.txt", "last line without end"));
    EXPECT_FALSE(in->EndOfFile());
    EXPECT_EQ(in->ReadLine(), "last line without end");
    // The end is reached as soon as the unterminated last line is read, not after a further read
    // that comes back empty.
    EXPECT_TRUE(in->EndOfFile());
    EXPECT_EQ(in->ReadLine(), "");
    EXPECT_EQ(in->ReadLine(), "");
    EXPECT_TRUE(in->EndOfFile());
}

TEST_F(TextStream, LineEndsAcrossReadChunksAndVeryLongLines) {
    // A CR LF split between two reads is one line end; a line longer than any buffer
    // comes back whole.
    const QByteArray first(64 * 1024 - 1, 'a');
    // With 65,535 bytes before it, the CR is the last byte of the first 64 KiB and its LF the
    // first byte after it. The 300 KiB line then spans more than four blocks of that size.
    const QByteArray longLine(300 * 1024, 'b');
    auto in = fw::TextInputStream::Open(file("long.txt", first + "\r\n" + longLine + "\rz"));
    EXPECT_EQ(in->ReadLine(), QString::fromLatin1(first));
    EXPECT_EQ(in->ReadLine(), QString::fromLatin1(longLine));
    EXPECT_EQ(in->ReadLine(), "z");
    EXPECT_TRUE(in->EndOfFile());
}

TEST_F(TextStream, Utf8RoundTripWithExactBytes) {
    const QString text = QStringLiteral("Zürich ¬ 東京");
    {
        auto out = fw::TextOutputStream::Create(item("u.txt"));
        out->WriteLine(text);
        // Write adds no line end and accepts breaks inside its text, unlike WriteLine, which adds
        // one LF.
        out->Write(QStringLiteral("debug\n\r"));
        out->Close();
    }
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path("u.txt"))),
              text.toUtf8() + "\ndebug\n\r");
    // LF followed by CR is two line ends, not one, hence the empty third line.
    EXPECT_EQ(allLines(item("u.txt")), QStringList({text, "debug", ""}));
    auto in = fw::TextInputStream::Open(item("u.txt"));
    EXPECT_EQ(in->ReadLine(), text);
    // ReadAll carries on where ReadLine stopped and leaves the line ends as they are in the file.
    EXPECT_EQ(in->ReadAll(), "debug\n\r");
}

// A line with a line break in it would move every line after it: the writer refuses it, and a
// whole-file write leaves the previous file as it was.
TEST_F(TextStream, ALineWithALineBreakIsRefused) {
    for (const char* value : {"/opt/a\nb/", "/opt/a\rb/", "/opt/a\r\nb/", "\n"}) {
        // The value is traced as hex, since its raw line breaks would be unreadable in a failure
        // report: "\n" shows as 0a.
        SCOPED_TRACE(QByteArray(value).toHex().constData());
        const fw::FolderItemPtr f = file("store.lst", "one\ntwo\n");
        auto out = fw::TextOutputStream::Create(f);
        out->WriteLine("first");
        try {
            out->WriteLine(QString::fromUtf8(value));
            ADD_FAILURE() << "written";
        } catch (const fw::IOException& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("A line break cannot be stored in "
                                                              "line 2 of ") +
                                               path("store.lst") + QStringLiteral(": ")))
                << e.Message().toStdString();
        }
        // One refusal spoils the whole stream: a good line and the close fail as well. A caller
        // that ignores the first exception still cannot put a file with a line missing in place of
        // the old one.
        EXPECT_THROW(out->WriteLine("third"), fw::IOException);
        EXPECT_THROW(out->Close(), fw::IOException);
        EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path("store.lst"))), "one\ntwo\n");

        // An appending stream stays usable after a refusal, because the lines before it are
        // already in the file. Only the refused line is left out.
        auto log = fw::TextOutputStream::Append(f);
        EXPECT_THROW(log->WriteLine(QString::fromUtf8(value)), fw::IOException);
        log->WriteLine("appended");
        log->Close();
        EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path("store.lst"))),
                  "one\ntwo\nappended\n");
    }
    // No round may leave a temporary file behind, although none of the Create streams closed
    // successfully.
    EXPECT_EQ(folderEntries(), QStringList("store.lst"));
}

// Every stored file's lines go through one encoder: UTF-8 with carried bytes given back, LF after
// each line; a line break is refused with the file and the line's number (counted on from what
// was written before it, whatever its line ends), and nothing of the file is written.
TEST_F(TextStream, TheLineEncoderNamesTheFileAndTheLineItRefuses) {
    // The empty last entry still gets its own LF, so three entries give three line ends.
    EXPECT_EQ(fw::storedLineBytes("f", {"x=A", QStringLiteral("\u00e9=B"), ""}),
              QByteArray("x=A\n\xc3\xa9=B\n\n"));
    EXPECT_TRUE(fw::storedLineBytes("f", {}).isEmpty());
    const struct {
        QStringList lines;
        qint64 first;
        const char* message;
    } refused[] = {
        {{"a", "b\nc"}, 1, "A line break cannot be stored in line 2 of f: b\\nc"},
        {{"a\r"}, 41, "A line break cannot be stored in line 41 of f: a\\r"},
        {{"ok", "x\r\ny"}, 0, "A line break cannot be stored in a line appended to f: x\\r\\ny"},
    };
    for (const auto& c : refused) {
        try {
            fw::storedLineBytes("f", c.lines, c.first);
            ADD_FAILURE() << c.message;
        } catch (const fw::IOException& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
    }

    file("kept.cfg", "old\n");
    // In both calls the good line "new" comes first, so finding "old\n" afterwards shows that all
    // lines are checked before any byte is written.
    EXPECT_THROW(
        fw::writeStoredLines(fw::Path::fromCarried(path("kept.cfg")), {"new", "two\nlines"}),
        fw::IOException);
    EXPECT_THROW(
        fw::appendStoredLines(fw::Path::fromCarried(path("kept.cfg")), {"new", "two\rlines"}),
        fw::IOException);
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path("kept.cfg"))), "old\n");
    // The result matches the file's length before the call: "old\n" is 4 bytes, whereas the
    // appended "more\n" is 5.
    EXPECT_EQ(fw::appendStoredLines(fw::Path::fromCarried(path("kept.cfg")), {"more"}), 4);
    fw::writeStoredLines(fw::Path::fromCarried(path("kept.cfg")), {"only"});
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path("kept.cfg"))), "only\n");
    EXPECT_EQ(folderEntries(), QStringList("kept.cfg"));

    auto out = fw::TextOutputStream::Create(item("counted.txt"));
    out->Write("one\r\ntwo\rthree\n");
    out->WriteLine("four");
    try {
        out->WriteLine("five\n");
        ADD_FAILURE() << "written";
    } catch (const fw::IOException& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("line 5 of ")))
            << e.Message().toStdString();
    }
}

TEST_F(TextStream, InvalidUtf8ReadsAsTextThatWritesBackTheSameBytes) {
    // Holds bytes that cannot occur in UTF-8, a lead byte cut off by LF, a lone continuation byte
    // and a three-byte sequence missing its last byte. The third line is valid, to show that it
    // decodes normally beside them.
    const QByteArray bytes = "\xFF\xFEok\xC3\n\x80\xE6\x9D\nCaf\xC3\xA9\n";
    auto in = fw::TextInputStream::Open(file("bad.txt", bytes));
    // Elements of a braced list are evaluated left to right, so the three reads keep the file's
    // order.
    const QStringList lines = {in->ReadLine(), in->ReadLine(), in->ReadLine()};
    EXPECT_TRUE(lines.at(0).contains("ok"));
    // A replacement character would stand for different bytes alike, and the original could not be
    // written back.
    EXPECT_FALSE(lines.join(QString()).contains(QChar::ReplacementCharacter));
    EXPECT_EQ(lines.at(2), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(in->ReadLine(), "");
    auto out = fw::TextOutputStream::Create(item("copy.txt"));
    for (const QString& line : lines) {
        out->WriteLine(line);
    }
    out->Close();
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path("copy.txt"))), bytes);
    EXPECT_EQ(fw::TextInputStream::Open(item("bad.txt"))->ReadAll(), lines.join(u'\n') + u'\n');
}

TEST_F(TextStream, OpeningWhatCannotBeReadThrows) {
    EXPECT_THROW(fw::TextInputStream::Open(item("missing.txt")), fw::IOException);
    EXPECT_THROW(
        fw::TextInputStream::Open(fw::FolderItem::fromPath(fw::Path::fromCarried(dir_.path()))),
        fw::IOException);
    EXPECT_THROW(fw::TextInputStream::Open(nullptr), fw::RuntimeException);
    auto in = fw::TextInputStream::Open(file("c.txt", "x\n"));
    in->Close();
    // Closing differs from reaching the end: a read after Close throws, where a read past the end
    // gives an empty line.
    EXPECT_THROW(in->ReadLine(), fw::IOException);
}

// The file layer's failures name a path that is not UTF-8 as the user reads it (its display
// form, the byte \xE9 as "\u00e9"), in the message and in what() alike, whatever built the text.
TEST_F(TextStream, AFailureNamesAPathInItsDisplayForm) {
    // The folder is made from raw bytes with mkdir because \xE9 alone is not valid UTF-8.
    const QByteArray folder = QFile::encodeName(dir_.path()) + "/caf\xE9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    // The folder "gone" is never created, so opening, creating and appending all fail on this
    // path. The other path exists, which leaves the line break as the reason for its failure.
    const fw::Path missing = fw::Path::fromBytes(QByteArray(folder + "/gone/settings.cfg"));
    const fw::Path kept = fw::Path::fromBytes(QByteArray(folder + "/settings.cfg"));
    fw::writeWholeFile(kept, "old\n");
    const struct {
        const char* call;
        std::function<void()> fail;
    } calls[] = {
        {"TextInputStream::Open",
         [&] {
             fw::TextInputStream::Open(fw::FolderItem::fromPath(missing));
         }},
        {"readWholeFile",
         [&] {
             fw::readWholeFile(missing);
         }},
        {"TextOutputStream::Create",
         [&] {
             fw::TextOutputStream::Create(fw::FolderItem::fromPath(missing));
         }},
        {"appendWhole",
         [&] {
             fw::appendWhole(missing, "x\n");
         }},
        {"writeStoredLines",
         [&] {
             fw::writeStoredLines(kept, {"two\nlines"});
         }},
    };
    const QString shown = fw::displayPath(fw::Path::fromBytes(folder));
    ASSERT_TRUE(shown.endsWith(QStringLiteral("/caf\u00e9")));
    for (const auto& c : calls) {
        SCOPED_TRACE(c.call);
        try {
            c.fail();
            ADD_FAILURE() << "no failure";
        } catch (const fw::IOException& e) {
            EXPECT_TRUE(e.Message().contains(shown + u'/')) << e.Message().toStdString();
            EXPECT_EQ(QString::fromUtf8(e.what()), e.Message());
        }
    }
    EXPECT_EQ(fw::readWholeFile(kept), "old\n");
    ::unlink(kept.native());
    ::rmdir(folder.constData());
}

// A FIFO would block the open until a writer comes, and a device has no last line: neither
// is a data file, whatever a link makes it look like.
TEST_F(TextStream, OnlyRegularFilesAreOpened) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.cfg")));
    // A symbolic link may be made before its target exists; the next line creates the target.
    ASSERT_TRUE(QFile::link(path("target.txt"), path("link.txt")));
    file("target.txt", "through the link\n");
    for (const char* name : {"fifo", "zero.cfg"}) {
        EXPECT_THROW(fw::TextInputStream::Open(item(name)), fw::IOException) << name;
        EXPECT_THROW(fw::TextOutputStream::Append(item(name)), fw::IOException) << name;
        EXPECT_THROW(fw::readWholeFile(fw::Path::fromCarried(path(name))), fw::IOException) << name;
    }
    EXPECT_EQ(fw::TextInputStream::Open(item("link.txt"))->ReadLine(), "through the link");
}

TEST_F(TextStream, AppendCreatesAndWritesStraightToTheFile) {
    auto out = fw::TextOutputStream::Append(item("log.txt"));
    out->WriteLine("first");
    // Read while the stream is still open: an appended line must not wait for Close.
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path("log.txt"))), "first\n");
    out->Close();
    out = fw::TextOutputStream::Append(item("log.txt"));
    out->Write("second\r\n");
    out->Close();
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path("log.txt"))), "first\nsecond\r\n");
    EXPECT_THROW(
        fw::TextOutputStream::Append(fw::FolderItem::fromPath(fw::Path::fromCarried(dir_.path()))),
        fw::IOException);
}

TEST_F(TextStream, CreateReplacesOnlyOnceComplete) {
    file("s.cfg", "old\n");
    auto out = fw::TextOutputStream::Create(item("s.cfg"));
    out->WriteLine("new");
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path("s.cfg"))), "old\n");
    out.reset(); // leaving the scope normally closes the stream
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path("s.cfg"))), "new\n");

    // An exception that leaves the writer's scope keeps the previous file.
    try {
        // Unwinding destroys this writer just as reset() did above, but here the destructor must
        // drop the text instead of putting "half" in place.
        auto failing = fw::TextOutputStream::Create(item("s.cfg"));
        failing->WriteLine("half");
        throw fw::RuntimeException("rule failed");
    } catch (const fw::RuntimeException&) {
    }
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path("s.cfg"))), "new\n");
    EXPECT_EQ(folderEntries(), QStringList({"s.cfg"}));
}

TEST_F(TextStream, FailedWriteKeepsThePreviousFileAndReportsAtClose) {
    file("s.cfg", "previous\n");
    // Set up after the old file is written and before the stream is created, so the limit hits
    // only the new text.
    fw::testseams::ScopedWriteFault fault(10);
    auto out = fw::TextOutputStream::Create(item("s.cfg"));
    // These 40 characters and the LF exceed the limit, yet the call itself does not throw; the
    // error surfaces at Close, and again at a second Close.
    out->WriteLine("a line longer than the ten bytes allowed");
    EXPECT_THROW(out->Close(), fw::IOException);
    EXPECT_THROW(out->Close(), fw::IOException);
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path("s.cfg"))), "previous\n");
    EXPECT_EQ(folderEntries(), QStringList({"s.cfg"}));
}

} // namespace
