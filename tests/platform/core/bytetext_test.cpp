// Text that keeps its bytes: the carriage of bytes that are not UTF-8 through QString, and the
// framework's files and folders named with such bytes.

#include "platform/core/bytetext.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/filewriter.h"
#include "platform/core/folderitem.h"
#include "platform/core/testseams.h"
#include "platform/core/textstream.h"
#include "tests/support/files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(ByteText, AnyBytesComeBackAsTheyWere) {
    const QByteArray cases[] = {
        "",
        "plain ascii {}",
        "Caf\xE9",                                   // Latin-1
        "Caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80", // valid UTF-8, a pair among it
        "\xC0\xAF",                                  // overlong "/"
        "\xED\xA0\x80\xED\xB0\x80",                  // a pair of surrogates spelled in UTF-8
        "\xF4\x90\x80\x80",                          // above U+10FFFF
        "\xE6\x97",                                  // cut short at the end
        "\xE6\x97x\x80\xBF\xFE\xFF", // cut short before a letter, stray continuations
        QByteArray("a\0b\xE9", 4),
    };
    for (const QByteArray& bytes : cases) {
        const QString text = fw::textFromBytes(bytes);
        EXPECT_EQ(fw::bytesFromText(text), bytes) << bytes.toHex().constData();
        EXPECT_EQ(fw::carriesForeignBytes(text), !QByteArrayView(bytes).isValidUtf8())
            << bytes.toHex().constData();
        if (QByteArrayView(bytes).isValidUtf8()) {
            EXPECT_EQ(text, QString::fromUtf8(bytes));
        }
    }
    // Every string of one or two bytes.
    for (int pair = 0; pair < 256 * 256; ++pair) {
        const QByteArray two{char(pair >> 8), char(pair & 0xFF)};
        ASSERT_EQ(fw::bytesFromText(fw::textFromBytes(two)), two) << two.toHex().constData();
    }
    // Every byte value alone, and after a lead byte that wants more.
    for (int b = 0; b < 256; ++b) {
        for (const QByteArray& bytes :
             {QByteArray(1, char(b)), QByteArray(QByteArray("\xE6") + char(b)),
              QByteArray(QByteArray("\xF0\x9F") + char(b))}) {
            ASSERT_EQ(fw::bytesFromText(fw::textFromBytes(bytes)), bytes)
                << bytes.toHex().constData();
        }
    }
}

// Text made elsewhere encodes as UTF-8, each lone surrogate that carries no byte as U+FFFD.
TEST(ByteText, TextEncodesAsUtf8WithLoneSurrogatesReplaced) {
    for (char32_t code = 1; code <= 0x10FFFF; code += code < 0x10000 ? 1 : 0x3F) {
        if (QChar::isSurrogate(code)) {
            continue;
        }
        const QString text = QStringLiteral("a") + QString::fromUcs4(&code, 1) + u'z';
        ASSERT_EQ(fw::bytesFromText(text), text.toUtf8()) << unsigned(code);
    }
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QString(QChar(0xD800)), "\xEF\xBF\xBD"},
        {QStringLiteral("x") + QChar(0xD83D), "x\xEF\xBF\xBD"},
        {QString(QChar(0xDE00)) + u'y', "\xEF\xBF\xBDy"},
        {QString(QChar(0xDC7F)) + QChar(0xDC80) + QChar(0xDCFF) + QChar(0xDD00),
         "\xEF\xBF\xBD\x80\xFF\xEF\xBF\xBD"},
        {QStringLiteral("\u00E9") + QChar(0xD83D) + QChar(0xDE00), "\xC3\xA9\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::bytesFromText(c.text), c.bytes) << c.bytes.toHex().constData();
    }
}

// U+FEFF is a character like any other here: Qt's decoder takes one at the start of what it
// decodes for a byte order mark and drops it.
TEST(ByteText, ZeroWidthNoBreakSpaceIsKeptWhereverItStands) {
    const QChar mark(0xFEFF);
    const struct {
        const char* where;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"alone", "\xEF\xBB\xBF", QString(mark)},
        {"twice", "\xEF\xBB\xBF\xEF\xBB\xBF", QString(2, mark)},
        {"at the start", "\xEF\xBB\xBFsky.jpg", mark + QStringLiteral("sky.jpg")},
        {"in the middle", "sky\xEF\xBB\xBF.jpg",
         QStringLiteral("sky") + mark + QStringLiteral(".jpg")},
        {"at the end", "sky\xEF\xBB\xBF", QStringLiteral("sky") + mark},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::textFromBytes(c.bytes), c.text) << c.where;
        EXPECT_EQ(fw::bytesFromText(c.text), c.bytes) << c.where;
    }
    // After a byte that is not UTF-8, where a decoder that starts again finds a new start.
    const QByteArray mixed("\x9B\xB8\xE8\xEF\xBB\xBF\xE6S", 8);
    const QString text = fw::textFromBytes(mixed);
    EXPECT_EQ(text.size(), 6);
    EXPECT_EQ(text.at(3), mark);
    EXPECT_EQ(fw::bytesFromText(text), mixed);
}

TEST(ByteText, ForeignBytesAreCarriedApartAndShownReadably) {
    const QString name = fw::textFromBytes("Caf\xE9\x85");
    ASSERT_EQ(name.size(), 5);
    EXPECT_EQ(name.left(3), QStringLiteral("Caf"));
    EXPECT_NE(name, QStringLiteral("Caf\u00e9\ufffd"));
    EXPECT_EQ(fw::readableText(name), QStringLiteral("Caf\u00e9\ufffd"));
    EXPECT_EQ(fw::readableText(QStringLiteral("Zürich 😀")), QStringLiteral("Zürich 😀"));
    // A lone surrogate that carries no byte has no bytes of its own to give back.
    EXPECT_EQ(fw::bytesFromText(QString(QString(QChar(0xD800)) + u'x')),
              QByteArray("\xEF\xBF\xBDx"));
    // A dropped file's URL keeps its bytes; QUrl's toLocalFile would not.
    EXPECT_EQ(fw::bytesFromText(fw::localFilePath(QUrl("file:///p/Caf%E9%20x.jpg"))),
              QByteArray("/p/Caf\xE9 x.jpg"));
    EXPECT_EQ(fw::localFilePath(QUrl::fromLocalFile(QStringLiteral("/p/Caf\u00e9.jpg"))),
              QStringLiteral("/p/Caf\u00e9.jpg"));
}

// A folder as another system wrote it: a file and a sub-folder named in Latin-1.
class ForeignNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = QFile::encodeName(dir_.path());
        ASSERT_EQ(::mkdir(QByteArray(folder_ + "/\xE9t\xE9").constData(), 0700), 0);
        testsupport::writeFileAt(folder_ + "/Caf\xE9.lst", "one\nCaf\xE9\n");
    }
    void TearDown() override { testsupport::removeTree(dir_.path()); }
    QByteArray bytesOf(const QByteArray& name) const {
        return testsupport::readFileAt(folder_ + '/' + name);
    }

    QTemporaryDir dir_;
    QByteArray folder_;
};

TEST_F(ForeignNames, ANameThatBeginsWithUFEFFIsListedAndFoundByItsBytes) {
    testsupport::writeFileAt(folder_ + "/\xEF\xBB\xBFsky.jpg", "picture");
    testsupport::writeFileAt(folder_ + "/sky.jpg", "another");
    const fw::FolderItemPtr folder = fw::FolderItem::fromPath(fw::Path::fromCarried(dir_.path()));
    QList<QByteArray> names;
    for (int i = 1; i <= folder->Count(); ++i) {
        names << fw::bytesFromText(fw::deref(folder->Item(i)).Name());
    }
    EXPECT_EQ(names,
              (QList<QByteArray>{"Caf\xE9.lst", "sky.jpg", "\xE9t\xE9", "\xEF\xBB\xBFsky.jpg"}));
    const fw::FolderItemPtr marked = folder->Item(4);
    ASSERT_TRUE(marked);
    EXPECT_TRUE(marked->Exists());
    EXPECT_EQ(marked->Length(), 7);
    EXPECT_EQ(fw::readWholeFile(marked->path()), "picture");
}

TEST_F(ForeignNames, AreListedOpenedWrittenAndCopiedByTheirOwnBytes) {
    const fw::FolderItemPtr folder = fw::FolderItem::fromPath(fw::Path::fromCarried(dir_.path()));
    ASSERT_EQ(folder->Count(), 2);
    const fw::FolderItemPtr list = folder->Item(1);
    const fw::FolderItemPtr latin = folder->Item(2);
    ASSERT_TRUE(list && latin);
    EXPECT_EQ(fw::bytesFromText(list->Name()), QByteArray("Caf\xE9.lst"));
    EXPECT_TRUE(list->Exists());
    EXPECT_FALSE(list->Directory());
    EXPECT_TRUE(fw::isRegularFile(list->path()));
    EXPECT_EQ(list->Length(), 9);
    EXPECT_TRUE(list->ModificationDate().isValid());
    EXPECT_TRUE(latin->Directory());
    EXPECT_EQ(fw::bytesFromText(latin->AbsolutePath()), folder_ + "/\xE9t\xE9/");

    // Read line by line and written back, the file keeps its bytes.
    QStringList lines;
    const fw::TextInputStreamPtr in = fw::TextInputStream::Open(list);
    while (!in->EndOfFile()) {
        lines << in->ReadLine();
    }
    in->Close();
    const fw::FolderItemPtr copy = folder->Child(fw::textFromBytes("copy \xE9.lst"));
    const fw::TextOutputStreamPtr out = fw::TextOutputStream::Create(copy);
    for (const QString& line : lines) {
        out->WriteLine(line);
    }
    out->Close();
    EXPECT_EQ(bytesOf("copy \xE9.lst"), QByteArray("one\nCaf\xE9\n"));
    const fw::TextOutputStreamPtr log = fw::TextOutputStream::Append(copy);
    log->WriteLine(lines.at(1));
    log->Close();
    EXPECT_EQ(bytesOf("copy \xE9.lst"), QByteArray("one\nCaf\xE9\nCaf\xE9\n"));

    // Into the Latin-1 folder, and out of it again.
    ASSERT_TRUE(list->CopyFileTo(latin));
    EXPECT_EQ(bytesOf("\xE9t\xE9/Caf\xE9.lst"), QByteArray("one\nCaf\xE9\n"));
    const fw::FolderItemPtr inner = latin->Item(1);
    ASSERT_TRUE(inner);
    EXPECT_TRUE(inner->Delete());
    EXPECT_FALSE(inner->Exists());
}

// The queries and steps that callers outside the framework use on paths meet the same bytes: a
// QFile::encodeName or QFileInfo in their place would name "Caf\uFFFD.lst", which is not there.
TEST_F(ForeignNames, PathQueriesAndStepsMeetTheNamesBytes) {
    const QString dir = dir_.path();
    const QString list = dir + fw::textFromBytes("/Caf\xE9.lst");
    const QString latin = dir + fw::textFromBytes("/\xE9t\xE9");
    ASSERT_EQ(::symlink("Caf\xE9.lst", QByteArray(folder_ + "/link\xFF").constData()), 0);
    const QString link = dir + fw::textFromBytes("/link\xFF");

    EXPECT_TRUE(fw::isFolder(fw::Path::fromCarried(latin)));
    EXPECT_FALSE(fw::isFolder(fw::Path::fromCarried(list)));
    EXPECT_EQ(fw::linkTarget(fw::Path::fromCarried(link)).bytes(), QByteArray("Caf\xE9.lst"));
    EXPECT_EQ(fw::linkTarget(fw::Path::fromCarried(list)), fw::Path());
    EXPECT_EQ(fw::canonicalPath(fw::Path::fromCarried(link)),
              fw::canonicalPath(fw::Path::fromCarried(list)));
    EXPECT_EQ(fw::canonicalPath(fw::Path::fromCarried(list)).bytes().right(9),
              QByteArray("/Caf\xE9.lst"));
    EXPECT_EQ(fw::canonicalPath(fw::Path::fromCarried(dir + fw::textFromBytes("/gone\xE9"))),
              fw::Path());

    const QString nested = latin + fw::textFromBytes("/a\xFF/b");
    EXPECT_TRUE(fw::createFolders(fw::Path::fromCarried(nested)));
    EXPECT_TRUE(fw::createFolders(fw::Path::fromCarried(nested))); // there already
    struct stat st {};
    EXPECT_EQ(::stat(QByteArray(folder_ + "/\xE9t\xE9/a\xFF/b").constData(), &st), 0);
    EXPECT_FALSE(fw::createFolders(
        fw::Path::fromCarried(list + QStringLiteral("/inside")))); // a file stands in the way
    EXPECT_FALSE(fw::createFolders(fw::Path::fromCarried(QStringLiteral("relative/folder"))));

    {
        // A read fault refuses that name, however it is written, and no other.
        const fw::testseams::ScopedReadFault unreadable(dir + fw::textFromBytes("/./Caf\xE9.lst"));
        EXPECT_THROW(fw::TextInputStream::openAtPath(fw::Path::fromCarried(list)), fw::IOException);
        EXPECT_THROW(
            fw::readWholeFile(fw::Path::fromCarried(latin + fw::textFromBytes("/../Caf\xE9.lst"))),
            fw::IOException);
        EXPECT_NO_THROW(fw::TextInputStream::openAtPath(
            fw::Path::fromCarried(link))); // a link is a name of its own
    }
    EXPECT_NO_THROW(fw::TextInputStream::openAtPath(fw::Path::fromCarried(list)));

    EXPECT_TRUE(fw::removeFile(fw::Path::fromCarried(link)));
    EXPECT_TRUE(fw::removeFile(fw::Path::fromCarried(list)));
    EXPECT_FALSE(fw::removeFile(fw::Path::fromCarried(list)));
    EXPECT_FALSE(fw::removeFile(fw::Path::fromCarried(latin))); // a folder is no file
    EXPECT_EQ(bytesOf("Caf\xE9.lst"), QByteArray("<missing>"));
}

} // namespace
