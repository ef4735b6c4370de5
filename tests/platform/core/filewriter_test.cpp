/*
 * Checks on a real folder that replacing, appending to and cutting back files leaves either the
 * old content or the new, never a mixture. AtomicFile collects writes in a temporary file beside
 * the target, and commit puts it in the target's place; writeWholeFile does the same in one call.
 * The tests break this path by injected faults, a kernel limit and a killed child process, then
 * look at both the target's bytes and the folder's listing. Leftover temporaries carry the
 * writer's process id in their names, which decides whether a later write may remove them.
 */
#include "platform/core/exceptions.h"
#include "platform/core/filewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Gives each test its own temporary folder holding one file, data.cfg, with known content. A test
// that ends with the old file intact calls expectPreviousAlone, which also catches leftover
// temporaries.
class WholeFileWriter : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        target_ = dir_.filePath("data.cfg");
        // At about 100 KB with a distinct last line, the old content makes a truncated or partly
        // overwritten file easy to tell from an intact one.
        previous_ = QByteArray(100 * 1024, 'p') + "end of the previous file\n";
        fw::writeWholeFile(fw::Path::fromCarried(target_), previous_);
    }
    // Hidden entries must be listed because the temporaries' names start with a dot; without that
    // flag, leftovers would go unnoticed.
    QStringList entries() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
    void expectPreviousAlone() const {
        EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(target_)), previous_);
        EXPECT_EQ(entries(), QStringList({"data.cfg"}));
    }
    // Waits for a child and tells how it ended: the exit code, or 1000 + the signal.
    static int reap(pid_t pid) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) {
            // Stays apart from the codes below: exit codes run from 0 to 255 and signals start
            // above 1000.
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }

    // Deletes the folder and its contents when the fixture is destroyed. A forked child has a copy
    // of this object, so it must leave through _exit, which skips destructors.
    QTemporaryDir dir_;
    QString target_;
    QByteArray previous_;
};

TEST_F(WholeFileWriter, CommitReplacesAndKeepsPermissions) {
    // The mode is set explicitly so that the comparison at the end does not depend on the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(target_).constData(), 0640), 0);
    fw::AtomicFile file(fw::Path::fromCarried(target_));
    file.write("new ");
    file.write(QByteArray(200 * 1024, 'n'));
    // Until commit, readers still see the old content, however much has been written.
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(target_)), previous_);
    file.commit();
    // A commit ends the writer's work; a second one is an error, not a repeat.
    EXPECT_THROW(file.commit(), fw::IOException);
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(target_)),
              "new " + QByteArray(200 * 1024, 'n'));
    EXPECT_EQ(entries(), QStringList({"data.cfg"}));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target_).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A data file replaced whole keeps its access-list entries, its other extended attributes and,
// where the writer may give them, its owner and group; an access list that the folder's default
// gives new files is not the replaced file's.
TEST_F(WholeFileWriter, CommitKeepsTheAccessListAttributesAndGroup) {
    const QByteArray name = QFile::encodeName(target_);
    // A tool's output; none when it failed.
    auto run = [](const QString& program, const QStringList& arguments) {
        // The exit status is checked as well as the code, so a tool that crashed also counts as
        // failed.
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
                   ? std::optional<QString>(QString::fromUtf8(process.readAllStandardOutput()))
                   : std::nullopt;
    };
    if (!run("setfacl", {"-m", "u:4242:rw-", target_})) {
        GTEST_SKIP() << "setfacl is missing, or the file system keeps no access lists";
    }
    // Some file systems refuse user attributes, so the result only decides whether the attribute
    // is compared later.
    const bool attribute = ::setxattr(name.constData(), "user.skyloom", "kept", 4, 0) == 0;
    const bool superuser = ::geteuid() == 0;
    if (superuser) {
        // Giving a file to another owner needs superuser rights, hence the condition here and at
        // the matching checks below.
        ASSERT_EQ(::chown(name.constData(), 65534, 12346), 0);
    }
    // The folder's default list would give the temporary an entry the file does not have.
    ASSERT_TRUE(run("setfacl", {"-d", "-m", "u:4343:r--", dir_.path()}));
    // Taken after the list and the owner are set. With an access list, the group bits of the mode
    // show the list's mask, so the mode comparison covers that as well.
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    const auto acl = run("getfacl", {"-cp", target_});
    ASSERT_TRUE(acl && acl->contains("user:4242:rw-"));

    fw::writeWholeFile(fw::Path::fromCarried(target_), "new");
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(target_)), "new");
    EXPECT_EQ(run("getfacl", {"-cp", target_}).value_or("").toStdString(), acl->toStdString());
    if (attribute) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(name.constData(), "user.skyloom", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
    struct stat after {};
    ASSERT_EQ(::stat(name.constData(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (superuser) {
        EXPECT_EQ(after.st_uid, 65534u);
        EXPECT_EQ(after.st_gid, 12346u);
    }
    EXPECT_EQ(entries(), QStringList({"data.cfg"}));

    // Without an access list of its own, the file gets none from the folder's default.
    ASSERT_TRUE(run("setfacl", {"-b", target_}));
    const auto plain = run("getfacl", {"-cp", target_});
    // Confirms that the folder's entry is absent before the write; otherwise the comparison
    // afterwards could pass with it on both sides.
    ASSERT_TRUE(plain && !plain->contains("4343"));
    fw::writeWholeFile(fw::Path::fromCarried(target_), "newer");
    EXPECT_EQ(run("getfacl", {"-cp", target_}).value_or("").toStdString(), plain->toStdString());
}

TEST_F(WholeFileWriter, WithoutCommitNothingChanges) {
    {
        // The block ends without a commit, so the destructor has to remove the temporary file that
        // is seen to exist here.
        fw::AtomicFile file(fw::Path::fromCarried(target_));
        file.write("abandoned");
        EXPECT_TRUE(QFileInfo::exists(file.temporaryPath()));
        EXPECT_TRUE(fw::AtomicFile::isTemporaryNameOf(QFileInfo(file.temporaryPath()).fileName(),
                                                      "data.cfg"));
    }
    expectPreviousAlone();
    fw::AtomicFile discarded(fw::Path::fromCarried(target_));
    discarded.write("abandoned");
    discarded.discard();
    // A discarded writer refuses further data, so nothing can be written in the belief that it
    // will be kept.
    EXPECT_THROW(discarded.write("more"), fw::IOException);
    expectPreviousAlone();
}

// A folder sync left for later changes nothing a reader sees: a commit is in place at once,
// and a failed one still leaves the previous file alone, inside nested deferrals and after.
TEST_F(WholeFileWriter, ADeferredFolderSyncLeavesCommitsAsTheyAre) {
    {
        const fw::DeferredFolderSync outer;
        {
            const fw::DeferredFolderSync inner;
            fw::writeWholeFile(fw::Path::fromCarried(target_), "first");
            EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(target_)), "first");
            EXPECT_EQ(entries(), QStringList({"data.cfg"}));
        }
        // Called while the outer deferral is still in force, and once more after it has ended;
        // neither call may disturb the files.
        fw::syncDeferredFolders();
        {
            // "second" has six bytes, so a limit of 3 breaks the write in the middle.
            const fw::testseams::ScopedWriteFault fault(3);
            EXPECT_THROW(fw::writeWholeFile(fw::Path::fromCarried(target_), "second"),
                         fw::IOException);
        }
        EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(target_)), "first");
        // Restores the original bytes, because expectPreviousAlone compares against them.
        fw::writeWholeFile(fw::Path::fromCarried(target_), previous_);
    }
    fw::syncDeferredFolders();
    expectPreviousAlone();
}

TEST_F(WholeFileWriter, FaultPartWayLeavesThePreviousFile) {
    fw::testseams::ScopedWriteFault fault(150 * 1024);
    fw::AtomicFile file(fw::Path::fromCarried(target_));
    const QByteArray chunk(10 * 1024, 'x');
    // The loop offers 1000 KB in chunks of 10 KB, well past the 150 KB given to the fault, so the
    // failure comes after earlier chunks went through.
    EXPECT_THROW(
        {
            for (int i = 0; i < 100; ++i) {
                file.write(chunk);
            }
        },
        fw::IOException);
    // After a failed write the temporary is incomplete, and committing it would replace a good
    // file with a torn one.
    EXPECT_THROW(file.commit(), fw::IOException);
    expectPreviousAlone();
}

TEST_F(WholeFileWriter, RealWriteErrorLeavesThePreviousFile) {
    // A file size limit makes the kernel refuse the write (EFBIG), as a full disk would.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Half of the 1 MB written below. With SIGXFSZ ignored, passing the limit makes the write
        // fail with an error instead of killing the child.
        const rlimit limit{512 * 1024, 512 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Stays 1 if the write returns normally, so a failure that goes unreported reaches the
        // parent as a nonzero exit code.
        int code = 1;
        try {
            fw::writeWholeFile(fw::Path::fromCarried(target_), QByteArray(1024 * 1024, 'n'));
        } catch (const fw::IOException&) {
            code = 0;
        }
        ::_exit(code);
    }
    EXPECT_EQ(reap(pid), 0) << "the write past the limit was not reported";
    expectPreviousAlone();
}

TEST_F(WholeFileWriter, KilledMidWriteLeavesThePreviousFileAndTheNextWriteCleansUp) {
    // The child sends one byte through this pipe once it is in the middle of its write, so the
    // parent need not guess when to kill it.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeFds[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        try {
            fw::AtomicFile file(fw::Path::fromCarried(target_));
            const QByteArray chunk(256 * 1024, 'k');
            // Four chunks of 256 KB make the 1 MB that the parent later expects as the least size
            // of the leftover file.
            for (int i = 0; i < 4; ++i) {
                file.write(chunk);
            }
            const char midWrite = 'm';
            (void)!::write(pipeFds[1], &midWrite, 1);
            // Keeps the write open while the parent acts. With 10 ms per pass it lasts at least 30
            // seconds, then ends by itself if no kill comes.
            for (int i = 0; i < 3000; ++i) {
                file.write(chunk);
                ::usleep(10 * 1000);
            }
        } catch (...) {
        }
        ::_exit(2); // never committed
    }
    ::close(pipeFds[1]);
    // The parent has closed its own writing end, so a child that dies early produces an end of
    // file: read returns 0 and midWrite is false. The 60-second timeout covers a child that hangs.
    pollfd wait{pipeFds[0], POLLIN, 0};
    char signal = 0;
    const bool midWrite = ::poll(&wait, 1, 60 * 1000) == 1 && ::read(pipeFds[0], &signal, 1) == 1;
    ::close(pipeFds[0]);
    ::kill(pid, SIGKILL);
    // Waiting for the child comes before the assertion on midWrite, so no process is left behind
    // if that fails. It also frees the process id, which a zombie would still occupy.
    EXPECT_EQ(reap(pid), 1000 + SIGKILL);
    ASSERT_TRUE(midWrite);

    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(target_)), previous_);
    const QStringList left = entries();
    // A killed process runs no destructor, so its temporary remains. The leading dot sorts it
    // before data.cfg.
    ASSERT_EQ(left.size(), 2);
    EXPECT_TRUE(fw::AtomicFile::isTemporaryNameOf(left.first(), "data.cfg"))
        << left.first().toStdString();
    EXPECT_GE(QFileInfo(dir_.filePath(left.first())).size(), 1024 * 1024);

    // The leftover belongs to a process that no longer exists, so this write is expected to remove
    // it.
    fw::writeWholeFile(fw::Path::fromCarried(target_), "next\n");
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(target_)), "next\n");
    EXPECT_EQ(entries(), QStringList({"data.cfg"}));
}

TEST_F(WholeFileWriter, OnlyTemporariesOfGoneWritersAreRemoved) {
    // A child that exits at once and has been waited for supplies a process id that no longer
    // belongs to a running process.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(reap(gone), 0);
    const QString goneTemp = ".data.cfg.~" + QString::number(gone) + "-1";
    // Each name misses one condition for removal: its writer is alive, its process id is not a
    // number, it lacks the form of a temporary, or it belongs to another target.
    const QStringList kept = {".data.cfg.~1-3", // pid 1 is alive
                              ".data.cfg.~x-1", ".data.cfg.bak",
                              ".other.cfg.~" + QString::number(gone) + "-1"};
    for (const QString& name : kept + QStringList{goneTemp}) {
        fw::writeWholeFile(fw::Path::fromCarried(dir_.filePath(name)), "x");
    }
    fw::writeWholeFile(fw::Path::fromCarried(target_), "next\n");
    QStringList expected = kept + QStringList{"data.cfg"};
    expected.sort();
    EXPECT_EQ(entries(), expected);
}

TEST_F(WholeFileWriter, StaleTemporariesOfOtherTargetsGoByTheirRule) {
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(reap(gone), 0);
    const QString dead = QString::number(gone);
    // Only the first should go: the second has a living writer, and the third has a target that
    // the rule below rejects.
    const QStringList names{".a1.jpg.~" + dead + "-1", ".a2.jpg.~1-1", ".b.txt.~" + dead + "-4"};
    for (const QString& name : names) {
        fw::writeWholeFile(fw::Path::fromCarried(dir_.filePath(name)), "x");
    }
    // The rule receives the target's name and not the temporary's. ".a1.jpg.~" with its number
    // does not end in ".jpg", but "a1.jpg" does.
    fw::removeStaleTemporaries(fw::Path::fromCarried(dir_.path()),
                               [](const QString& target) { return target.endsWith(".jpg"); });
    EXPECT_EQ(entries(), QStringList({".a2.jpg.~1-1", ".b.txt.~" + dead + "-4", "data.cfg"}));
}

TEST_F(WholeFileWriter, AppendIsWholeOrNothing) {
    const QString log = dir_.filePath("log.txt");
    fw::appendWhole(fw::Path::fromCarried(log), "one\ntwo\n");
    fw::appendWhole(fw::Path::fromCarried(log), "three\n");
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(log)), "one\ntwo\nthree\n");
    // The text has ten bytes, so none of these limits lets it through. At 5 the whole line
    // "four\n" would fit, and even that must not stay in the file.
    for (const qint64 room : {0, 1, 5}) {
        const fw::testseams::ScopedWriteFault full(room);
        EXPECT_THROW(fw::appendWhole(fw::Path::fromCarried(log), "four\nfive\n"), fw::IOException)
            << room;
        EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(log)), "one\ntwo\nthree\n") << room;
    }
    // A folder cannot be appended to and is reported in the same way as a failed write.
    EXPECT_THROW(fw::appendWhole(fw::Path::fromCarried(dir_.path()), "x"), fw::IOException);
    // A FIFO in the file's place with no reader: refused at once, not waited on.
    const QString fifo = dir_.filePath("fifo.log");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_THROW(fw::appendWhole(fw::Path::fromCarried(fifo), "x\n"), fw::IOException);
}

TEST_F(WholeFileWriter, CuttingBackNeverGrowsAFile) {
    const QString log = dir_.filePath("log.txt");
    fw::appendWhole(fw::Path::fromCarried(log), "one\ntwo\n");
    // Four bytes are exactly the first line with its line end.
    fw::truncateFile(fw::Path::fromCarried(log), 4);
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(log)), "one\n");
    // Replaced by a shorter file meanwhile: the length before is no place to cut to.
    fw::truncateFile(fw::Path::fromCarried(log), 100);
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(log)), "one\n");
}

TEST_F(WholeFileWriter, SymbolicLinkKeepsPointingToTheWrittenFile) {
    const QString link = dir_.filePath("current.cfg");
    ASSERT_TRUE(QFile::link(target_, link));
    // Renaming a temporary onto the link itself would replace the link with a regular file, so the
    // writer has to follow it to its target first.
    fw::writeWholeFile(fw::Path::fromCarried(link), "through the link\n");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(target_)), "through the link\n");
}

TEST_F(WholeFileWriter, ImpossibleTargetsThrow) {
    // The constructor already refuses a folder, before anything is written.
    EXPECT_THROW(fw::AtomicFile{fw::Path::fromCarried(dir_.path())}, fw::IOException);
    // Parent folders are not created on demand; the write fails instead.
    EXPECT_THROW(
        fw::writeWholeFile(fw::Path::fromCarried(dir_.filePath("no/such/folder.cfg")), "x"),
        fw::IOException);
    EXPECT_THROW(fw::readWholeFile(fw::Path::fromCarried(dir_.filePath("missing.cfg"))),
                 fw::IOException);
    EXPECT_THROW(fw::readWholeFile(fw::Path::fromCarried(dir_.path())), fw::IOException);
}

} // namespace
