/*
 * Launches small shell scripts through fw::launchProgram and fw::launchProgramWith and checks what
 * they leave on disk. Each successful case writes a script into a temporary folder, starts it,
 * then polls for the output file, since the script runs as a separate process. The output shows
 * the argument count, the working folder or the argument bytes as the started program saw them.
 * The failing cases check that the call returns false and, where an error string is passed, that
 * it is filled in.
 */
#include "platform/system/launch.h"

#include "platform/core/bytetext.h"
#include "tests/support/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A program that writes its argument count and its working folder to `out`.
void writeScript(const QString& path, const QString& out) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script writes to a .tmp name and renames it at the end, because waitForFile returns as
    // soon as the final name can be opened. Writing straight to that name could let a test read
    // only the first line.
    f.write(QStringLiteral("#!/bin/sh\necho \"$#\" > '%1.tmp'\npwd >> '%1.tmp'\nmv '%1.tmp' '%1'\n")
                .arg(out)
                .toUtf8());
    // Closing flushes the text and ends write access before the script is run; a file still open
    // for writing can be refused for execution.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Tries to open the file every 20 ms for up to 20 seconds and returns its content decoded as
// UTF-8. A timeout gives a null string, which compares equal to the content of an empty file.
QString waitForFile(const QString& path) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            return QString::fromUtf8(f.readAll());
        }
        QThread::msleep(20);
    }
    return {};
}

TEST(Launch, StartsTheProgramOfTheFolderWithoutArguments) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("ran.txt"));
    writeScript(dir.filePath(QStringLiteral("SLProc")), out);
    // Starts non-empty so that the later isEmpty check proves a successful launch clears old text.
    QString error = QStringLiteral("stale");
    ASSERT_TRUE(
        fw::launchProgram(QStringLiteral("SLProc"), &error, fw::Path::fromCarried(dir.path())))
        << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    // Output of "0\n/some/dir\n" splits into three parts, the last one empty. A timeout splits
    // into a single empty part, so the size check stops the test before lines[1] is read.
    const QStringList lines = waitForFile(out).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2) << "the program did not run";
    EXPECT_EQ(lines[0], QStringLiteral("0"));
    // Both sides are made canonical because the shell may print the folder by another route, for
    // instance with a symbolic link resolved.
    EXPECT_EQ(QDir(lines[1]).canonicalPath(), QDir(dir.path()).canonicalPath());
}

// A program folder named on another system: the program is found and started by the folder's
// own bytes, and runs in that folder.
TEST(Launch, StartsTheProgramOfAFolderNamedInLatin1) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The lone byte E9 is not valid UTF-8, so the folder is built as raw bytes and created with
    // POSIX calls instead of passing through QString.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/Caf\xE9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QString out = dir.filePath(QStringLiteral("ran.txt"));
    const QByteArray script = folder + "/SLProc";
    const int fd = ::open(script.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0700);
    ASSERT_GE(fd, 0);
    const QByteArray body = "#!/bin/sh\npwd > '" + QFile::encodeName(out) + ".tmp'\nmv '" +
                            QFile::encodeName(out) + ".tmp' '" + QFile::encodeName(out) + "'\n";
    ASSERT_EQ(::write(fd, body.constData(), size_t(body.size())), body.size());
    ::close(fd);
    QString error;
    ASSERT_TRUE(fw::launchProgram(QStringLiteral("SLProc"), &error, fw::Path::fromBytes(folder)))
        << error.toStdString();
    // Used only to wait. The content is read again as bytes below, since decoding as UTF-8 would
    // lose the E9 byte.
    waitForFile(out);
    QFile ran(out);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(ran.readAll(), folder + "\n");
    testsupport::removeTree(dir.path());
}

TEST(Launch, MissingOrUnusableProgramIsReported) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile plain(dir.filePath(QStringLiteral("notes")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QDir(dir.path()).mkdir(QStringLiteral("folder"));

    // In order: a name that is absent, a plain file without execute permission, a directory, an
    // empty name, and a name that steps out of the folder.
    for (const QString& name : {QStringLiteral("SLProc"), QStringLiteral("notes"),
                                QStringLiteral("folder"), QString(), QStringLiteral("../SLProc")}) {
        QString error;
        EXPECT_FALSE(fw::launchProgram(name, &error, fw::Path::fromCarried(dir.path())))
            << name.toStdString();
        EXPECT_FALSE(error.isEmpty()) << name.toStdString();
    }
    // The error pointer is optional: a failed launch with nullptr must still just return false.
    EXPECT_FALSE(
        fw::launchProgram(QStringLiteral("SLProc"), nullptr, fw::Path::fromCarried(dir.path())));
}

TEST(Launch, ProgramsOwnFolderByDefault) {
    // The test program's own folder holds no SLProc, and the report names that folder.
    QString error;
    // Leaving out the folder argument selects the default being tested here.
    EXPECT_FALSE(fw::launchProgram(QStringLiteral("no-such-program"), &error));
    EXPECT_TRUE(error.contains(QCoreApplication::applicationDirPath())) << error.toStdString();
}

TEST(Launch, AChosenProgramGetsEachArgumentWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    const QString program = dir.filePath(QStringLiteral("viewer"));
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The shell's printf repeats its format for each operand, so the count and the first
        // argument land on separate lines. QString::arg replaces only %1 and leaves %s for the
        // shell.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1.tmp'\nmv '%1.tmp' "
                               "'%1'\n")
                    .arg(out)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Blanks, quotes and shell characters stay one argument, never read as command text.
    const QString picture = QStringLiteral("/tmp/my pic; rm -rf ~ $(id) 'x'.jpg");
    QString error;
    ASSERT_TRUE(fw::launchProgramWith(fw::Path::fromCarried(program), {picture}, &error))
        << error.toStdString();
    EXPECT_EQ(waitForFile(out), QStringLiteral("1\n") + picture + QStringLiteral("\n"));
    // A picture named on another system gets its own bytes, not a re-encoding of them.
    QFile::remove(out);
    ASSERT_TRUE(fw::launchProgramWith(fw::Path::fromCarried(program),
                                      {fw::textFromBytes("/tmp/tr\xE8s.jpg")}, &error));
    waitForFile(out);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("1\n/tmp/tr\xE8s.jpg\n"));

    // An empty path, a bare name without its folder, a file that does not exist and a directory
    // must each be refused. The bare name fails even though a runnable viewer exists in the
    // temporary folder.
    for (const QString& bad :
         {QString(), QStringLiteral("viewer"), dir.filePath("missing"), dir.path()}) {
        EXPECT_FALSE(fw::launchProgramWith(fw::Path::fromCarried(bad), {picture}, &error))
            << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
