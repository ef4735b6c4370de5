#include "platform/core/testseams.h"
#include "platform/system/instancechannel.h"
#include "tests/support/waits.h"
#include "tests/support/xserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral("test");

class InstanceChannelTest : public ::testing::Test {
protected:
    QTemporaryDir runtime; // made 0700, as a runtime folder must be
    QTemporaryDir home;
    testsupport::ScopedEnv env{"XDG_RUNTIME_DIR", runtime.path().toUtf8()};

    QString folder() const { return home.filePath(QStringLiteral("Documents/Skyloom")); }
    // Where an older program kept its lock: a path that whatever lies there must not matter.
    QString lockPath() const { return folder() + QStringLiteral("/.test.lock"); }
};

bool processUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return done();
}

// The folder's entries with their kinds and sizes.
QStringList listing(const QString& folder) {
    QStringList entries;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        entries << entry.fileName() + QLatin1Char(' ') + QString::number(entry.isSymLink()) +
                       QString::number(entry.isDir()) + QLatin1Char(' ') +
                       QString::number(entry.size());
    }
    return entries;
}

using Claim = fw::InstanceChannel::Claim;

// Counts in shown the requests to show that the instance takes.
void countShows(fw::InstanceChannel& instance, int* shown) {
    instance.onShowRequested([shown] {
        ++*shown;
        return true;
    });
}

// However a later start reaches the folder, it finds the instance and asks it to show.
TEST_F(InstanceChannelTest, ALaterStartOverTheSameFolderByAnyPathAsksTheFirstToShow) {
    fw::InstanceChannel first(kProgram, fw::Path::fromCarried(folder()));
    int shown = 0;
    countShows(first, &shown);
    ASSERT_EQ(first.claim(), Claim::Instance);
    EXPECT_TRUE(QFileInfo(folder()).isDir()); // made for the claim
    EXPECT_EQ(fw::InstanceChannel::instanceSocket(kProgram, fw::Path::fromCarried(folder())),
              first.socketName());

    const QString link = home.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(home.path(), link));
    QTemporaryDir otherRuntime;
    struct Row {
        const char* name;
        QString folder;
        std::optional<QByteArray> runtime;
    };
    const Row rows[] = {
        {"same path", folder(), runtime.path().toUtf8()},
        {"trailing slash", folder() + QLatin1Char('/'), runtime.path().toUtf8()},
        {"home by a link", link + QStringLiteral("/Documents/Skyloom"), runtime.path().toUtf8()},
        {"another runtime folder", folder(), otherRuntime.path().toUtf8()},
        {"no runtime folder", folder(), std::nullopt},
    };
    for (const Row& row : rows) {
        const testsupport::ScopedEnv rowRuntime("XDG_RUNTIME_DIR", row.runtime);
        const int before = shown;
        fw::InstanceChannel later(kProgram, fw::Path::fromCarried(row.folder));
        EXPECT_EQ(later.claim(), Claim::Shown) << row.name;
        EXPECT_TRUE(processUntil([&] { return shown == before + 1; })) << row.name;
    }
    // Another program's claim on the folder is its own and asks this one nothing. Another folder
    // is another instance.
    fw::InstanceChannel other(QStringLiteral("other"), fw::Path::fromCarried(folder()));
    EXPECT_EQ(other.claim(), Claim::Instance);
    EXPECT_TRUE(processUntil([&] { return shown == int(std::size(rows)); }));
    fw::InstanceChannel elsewhere(
        kProgram, fw::Path::fromCarried(home.filePath(QStringLiteral("Elsewhere"))));
    EXPECT_EQ(elsewhere.claim(), Claim::Instance);
}

// Whatever lies where a lock file used to be, whatever the runtime folder is and whatever the
// file system's locks can do, the first start is the instance and a second one, with another
// or no runtime folder, brings it forward within seconds; the claim writes nothing in the folder.
TEST_F(InstanceChannelTest, TheClaimHoldsWhateverItMeets) {
    const bool root = ::geteuid() == 0;
    const QByteArray longRuntime = [&] {
        QByteArray path = QFile::encodeName(home.path()) + "/run-";
        path += QByteArray(120 - path.size(), 'r');
        return path;
    }();
    int fifoHolder = -1;
    struct Row {
        const char* name;
        std::function<void()> arrange;
        int lockFault = 0;
        std::optional<QByteArray> firstRuntime;
        bool lockFileLeft = true; // what sits at the lock path is left: no lock is taken
    };
    const std::optional<QByteArray> runtimeFolder = runtime.path().toUtf8();
    const Row rows[] = {
        {"a FIFO with a holder at the lock path",
         [&] {
             ASSERT_EQ(::mkfifo(QFile::encodeName(lockPath()).constData(), 0600), 0);
             // Held open for writing and never written: a read of it never ends.
             fifoHolder = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CLOEXEC);
             ASSERT_GE(fifoHolder, 0);
         },
         0, runtimeFolder},
        {"a folder at the lock path", [&] { ASSERT_TRUE(QDir().mkpath(lockPath())); }, 0,
         runtimeFolder},
        {"a dangling link at the lock path",
         [&] { ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("gone")), lockPath())); }, 0,
         runtimeFolder},
        {"a link to another file at the lock path",
         [&] {
             QFile other(home.filePath(QStringLiteral("other.txt")));
             ASSERT_TRUE(other.open(QIODevice::WriteOnly));
             other.write("1\n/nowhere/socket\n");
             other.close();
             ASSERT_TRUE(QFile::link(other.fileName(), lockPath()));
         },
         0, runtimeFolder},
        {"another user's file of mode 000 at the lock path",
         [&] {
             QFile file(lockPath());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.close();
             const QByteArray path = QFile::encodeName(lockPath());
             if (root) {
                 ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
             }
             ASSERT_EQ(::chmod(path.constData(), 0), 0);
         },
         0, runtimeFolder},
        {"a read-only data folder",
         [&] { ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0555), 0); }, 0,
         runtimeFolder, !root},
        {"the lock failing with ENOLCK", [] {}, ENOLCK, runtimeFolder, false},
        {"the lock failing with EBADF", [] {}, EBADF, runtimeFolder, false},
        {"a runtime folder path of 120 characters",
         [&] { ASSERT_TRUE(QDir().mkpath(QFile::decodeName(longRuntime))); }, 0, longRuntime,
         false},
        {"no runtime folder", [] {}, 0, std::nullopt, false},
    };
    QTemporaryDir otherRuntime;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(QDir().mkpath(folder()));
        row.arrange();
        const QStringList before = listing(folder());
        const QString lockName = QFileInfo(lockPath()).fileName();
        const auto besideTheLockFile = [&](QStringList entries, bool left) {
            // The lock file is the one entry the claim makes; what sat there is left.
            if (!left) {
                entries.removeIf([&](const QString& e) { return e.startsWith(lockName + u' '); });
            }
            return entries;
        };
        const fw::testseams::ScopedLockFault fault(row.lockFault);
        {
            const testsupport::ScopedEnv firstRuntime("XDG_RUNTIME_DIR", row.firstRuntime);
            fw::InstanceChannel first(kProgram, fw::Path::fromCarried(folder()));
            int shown = 0;
            countShows(first, &shown);
            ASSERT_EQ(first.claim(), Claim::Instance);
            EXPECT_EQ(first.lockless(), row.lockFault != 0 || row.lockFileLeft);
            EXPECT_EQ(first.lockFileProblem().isEmpty(), !row.lockFileLeft)
                << first.lockFileProblem().toStdString();
            for (const std::optional<QByteArray>& secondRuntime :
                 {std::optional<QByteArray>(otherRuntime.path().toUtf8()),
                  std::optional<QByteArray>()}) {
                const testsupport::ScopedEnv rowRuntime("XDG_RUNTIME_DIR", secondRuntime);
                fw::InstanceChannel second(kProgram, fw::Path::fromCarried(folder()));
                QElapsedTimer clock;
                clock.start();
                const Claim claim = second.claim();
                const double ms = double(clock.nsecsElapsed()) / 1e6;
                EXPECT_EQ(claim, Claim::Shown) << (secondRuntime ? "another runtime" : "none");
                EXPECT_LT(ms, 5000);
                std::printf("[ claim    ] %-48s second start, %s runtime folder: %.2f ms\n",
                            row.name, secondRuntime ? "another" : "no", ms);
            }
            EXPECT_TRUE(processUntil([&] { return shown == 2; }));
        }
        EXPECT_EQ(besideTheLockFile(listing(folder()), row.lockFileLeft),
                  besideTheLockFile(before, row.lockFileLeft));
        if (fifoHolder >= 0) {
            ::close(fifoHolder);
            fifoHolder = -1;
        }
        ::chmod(QFile::encodeName(folder()).constData(), 0700);
        QDir(folder()).removeRecursively();
        QFile::remove(folder()); // a link is removed, not followed
    }
}

// A folder that cannot be made or opened is no claim: the start is told why. Where neither the
// lock nor the name can be had, no claim is taken at all, and that is told too.
TEST_F(InstanceChannelTest, AFolderThatCannotBeUsedOrClaimedIsTold) {
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("Documents"))));
    QFile file(folder());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a folder");
    file.close();
    fw::InstanceChannel overFile(kProgram, fw::Path::fromCarried(folder()));
    EXPECT_EQ(overFile.claim(), Claim::Unusable);
    EXPECT_EQ(overFile.reason(), QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not a folder");
    file.close();

    // A FIFO in the folder's place is no folder either, and opening it does not wait.
    ASSERT_TRUE(QFile::remove(folder()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder()).constData(), 0600), 0);
    fw::InstanceChannel overFifo(kProgram, fw::Path::fromCarried(folder()));
    EXPECT_EQ(overFifo.claim(), Claim::Unusable);
    ASSERT_TRUE(QFile::remove(folder()));

    // A name too long for a local socket and no locks on the file system.
    const fw::testseams::ScopedLockFault noLocks(ENOLCK);
    fw::InstanceChannel unnamed(QString(120, QLatin1Char('p')), fw::Path::fromCarried(folder()));
    EXPECT_EQ(unnamed.claim(), Claim::Unclaimable);
    EXPECT_TRUE(unnamed.reason().contains(QString::fromLocal8Bit(std::strerror(ENOLCK))))
        << unnamed.reason().toStdString();
}

// A start while the instance quits waits until it has gone, then takes its place; one that
// keeps ending past the wait stands down, telling it cannot get through.
TEST_F(InstanceChannelTest, AStartDuringTheQuitWaitsForTheInstanceToGoAndTakesItsPlace) {
    auto ending = std::make_unique<fw::InstanceChannel>(kProgram, fw::Path::fromCarried(folder()));
    int asked = 0;
    ending->onShowRequested([&] {
        ++asked;
        return false;
    });
    ASSERT_EQ(ending->claim(), Claim::Instance);
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(400, [&] { ending.reset(); });
    fw::InstanceChannel later(kProgram, fw::Path::fromCarried(folder()));
    EXPECT_EQ(later.claim(), Claim::Instance);
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_GE(asked, 1);
    EXPECT_EQ(ending, nullptr);

    // Now the instance: the next start is shown to it and stands down.
    fw::InstanceChannel next(kProgram, fw::Path::fromCarried(folder()));
    EXPECT_EQ(next.claim(), Claim::Shown);

    later.onShowRequested([] { return false; });
    fw::InstanceChannel patient(kProgram, fw::Path::fromCarried(folder()));
    patient.endWaitMs = 300;
    clock.restart();
    EXPECT_EQ(patient.claim(), Claim::Unreachable);
    EXPECT_LT(clock.elapsed(), 3000);
}

// The program's channel goes before its process does: until the process has ended, a later
// start waits, however long the rest of the way out takes, with or without the file system's
// locks; a claim not held so goes with its channel.
TEST_F(InstanceChannelTest, AClaimHeldUntilTheProcessEndsOutlivesItsChannel) {
    for (const int lockFault : {0, ENOLCK}) {
        SCOPED_TRACE(lockFault);
        const fw::testseams::ScopedLockFault fault(lockFault);
        const QString released = home.filePath(QStringLiteral("released%1").arg(lockFault));
        {
            fw::InstanceChannel channel(kProgram, fw::Path::fromCarried(released));
            ASSERT_EQ(channel.claim(), Claim::Instance);
        }
        fw::InstanceChannel next(kProgram, fw::Path::fromCarried(released));
        EXPECT_EQ(next.claim(), Claim::Instance);

        const QString held = home.filePath(QStringLiteral("held%1").arg(lockFault));
        {
            fw::InstanceChannel channel(kProgram, fw::Path::fromCarried(held));
            ASSERT_EQ(channel.claim(), Claim::Instance);
            channel.holdUntilProcessEnds();
        }
        fw::InstanceChannel later(kProgram, fw::Path::fromCarried(held));
        later.endWaitMs = 300;
        EXPECT_EQ(later.claim(), Claim::Unreachable);
    }
}

// What an older program left (a lock file naming a dead process and its socket, that socket
// still bound in the runtime folder) does not block a start.
TEST_F(InstanceChannelTest, WhatAnOlderProgramLeftDoesNotBlockAStart) {
    QDir().mkpath(folder());
    const QByteArray socketPath = QFile::encodeName(runtime.filePath(QStringLiteral("old.socket")));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    QFile lock(lockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("999999\n" + socketPath + "\n");
    lock.close();
    fw::InstanceChannel revived(kProgram, fw::Path::fromCarried(folder()));
    EXPECT_EQ(revived.claim(), Claim::Instance);
    // It really listens: the next start finds it.
    fw::InstanceChannel later(kProgram, fw::Path::fromCarried(folder()));
    EXPECT_EQ(later.claim(), Claim::Shown);
}

// A claim holder in a process of its own (the claimholder program), started in the way the row
// says (another network namespace: `unshare -n`), up once it has printed its socket name.
class Holder {
public:
    Holder(const QString& folder, const char* mode, const QStringList& before = {},
           int lockFault = 0) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (lockFault != 0) {
            env.insert(QStringLiteral("SKYLOOM_TEST_LOCK_ERRNO"), QString::number(lockFault));
        }
        process.setProcessEnvironment(env);
        const QStringList arguments = {kProgram, folder, QString::fromLatin1(mode)};
        if (before.isEmpty()) {
            process.start(QStringLiteral(CLAIM_HOLDER), arguments);
        } else {
            process.start(before.front(),
                          before.mid(1) + QStringList(QStringLiteral(CLAIM_HOLDER)) + arguments);
        }
        up = process.waitForStarted(10000) && processUntil([&] {
                 return process.canReadLine() || process.state() == QProcess::NotRunning;
             }) &&
             process.canReadLine();
        if (up) {
            name = process.readLine().trimmed();
        }
    }
    ~Holder() {
        ::kill(pid_t(process.processId()), SIGKILL);
        ::kill(pid_t(process.processId()), SIGCONT);
        process.waitForFinished(5000);
    }
    QProcess process;
    QByteArray name;
    bool up = false;
};

// Another process holds the folder and never answers: once stopped, it is told at once; silent,
// once the silent wait is over; one that holds the lock from another network namespace (another
// machine as far as names go), with or without the file system's locks, within a second as one
// elsewhere. Its claim goes when it is killed: the next start is the instance at once.
TEST_F(InstanceChannelTest, AnInstanceThatCannotAnswerIsToldWithoutTheLongWait) {
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    const bool otherNamespaces = ::geteuid() == 0 && !unshare.isEmpty();
    struct Row {
        const char* name;
        const char* mode;
        QStringList before;
        int lockFault;
        Claim told;
    };
    const QStringList inOtherNetwork = {unshare, QStringLiteral("-n")};
    const Row rows[] = {
        {"stopped", "stopped", {}, 0, Claim::Unreachable},
        {"silent", "silent", {}, 0, Claim::Unreachable},
        {"another network namespace", "answer", inOtherNetwork, 0, Claim::Elsewhere},
        {"another network namespace, no locks", "answer", inOtherNetwork, ENOLCK, Claim::Elsewhere},
        {"another network namespace, EBADF", "answer", inOtherNetwork, EBADF, Claim::Elsewhere},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.before.isEmpty() && !otherNamespaces) {
            std::printf("skipped %s: needs root and unshare (util-linux)\n", row.name);
            continue;
        }
        QDir().mkpath(folder());
        const fw::testseams::ScopedLockFault fault(row.lockFault);
        {
            Holder holder(folder(), row.mode, row.before, row.lockFault);
            ASSERT_TRUE(holder.up) << holder.process.readAllStandardError().toStdString();
            if (QByteArray(row.mode) == "stopped") {
                ASSERT_TRUE(processUntil([&] {
                    QFile stat(QStringLiteral("/proc/%1/stat").arg(holder.process.processId()));
                    return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") T ");
                }));
            }
            fw::InstanceChannel later(kProgram, fw::Path::fromCarried(folder()));
            later.silentWaitMs = 1500;
            QElapsedTimer clock;
            clock.start();
            EXPECT_EQ(later.claim(), row.told);
            if (QByteArray(row.mode) == "silent") {
                EXPECT_GE(clock.elapsed(), 1500);
                EXPECT_LT(clock.elapsed(), 5000);
            } else {
                EXPECT_LT(clock.elapsed(), 2500);
            }
        }
        // Without locks a holder killed elsewhere leaves its record, which no start can tell
        // from a live one's until the record is removed.
        if (row.lockFault != 0 && !row.before.isEmpty()) {
            fw::InstanceChannel stillTold(kProgram, fw::Path::fromCarried(folder()));
            EXPECT_EQ(stillTold.claim(), Claim::Elsewhere);
            ASSERT_TRUE(QFile::remove(lockPath()));
        }
        fw::InstanceChannel next(kProgram, fw::Path::fromCarried(folder()));
        EXPECT_EQ(next.claim(), Claim::Instance);
        QDir(folder()).removeRecursively();
    }
}

// Binds name in the abstract namespace as user 65534 in a child that takes every connection
// and answers "shown" (so a start that trusted it would end); the child's pid.
pid_t otherUsersListener(const QByteArray& name) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Only system calls here: the child of a Qt program.
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) {
            ::_exit(1);
        }
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(name.begin(), name.end(), address.sun_path + 1);
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener, 16) != 0) {
            ::_exit(1);
        }
        [[maybe_unused]] const ssize_t w = ::write(ready[1], "x", 1);
        for (;;) {
            const int peer = ::accept(listener, nullptr, nullptr);
            if (peer >= 0) {
                [[maybe_unused]] const ssize_t a = ::write(peer, "shown\n", 6);
                ::close(peer);
            }
        }
    }
    ::close(ready[1]);
    char byte = 0;
    const bool up = child > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!up && child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return up ? child : -1;
}

// Whatever another user of the machine binds or puts where the lock file lives, the owner's
// first start is the instance and the owner's second start finds it (and not the other
// user's listener) within seconds; what the other user put there is left as it was.
TEST_F(InstanceChannelTest, AnotherUsersListenerOrFileNeverStopsTheOwner) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "becoming another user (65534) needs root";
    }
    struct Row {
        const char* name;
        bool listener;      // 65534 listens on every name the claim could compute
        const char* atLock; // what 65534 puts at the lock path: nullptr, "file" or "folder"
        int lockFault;
    };
    const Row rows[] = {
        {"another user's listener on the folder's name", true, nullptr, 0},
        {"another user's listener on the folder's name, no locks", true, nullptr, ENOLCK},
        {"another user's listener on the folder's name, EBADF", true, nullptr, EBADF},
        {"another user's file at the lock path", false, "file", 0},
        {"another user's folder at the lock path", false, "folder", 0},
        {"another user's file at the lock path, no locks", false, "file", ENOLCK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(QDir().mkpath(folder()));
        const QByteArray lock = QFile::encodeName(lockPath());
        if (row.atLock != nullptr) {
            if (QByteArray(row.atLock) == "file") {
                QFile file(lockPath());
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("theirs\n");
                file.close();
            } else {
                ASSERT_EQ(::mkdir(lock.constData(), 0700), 0);
            }
            ASSERT_EQ(::chown(lock.constData(), 65534, 65534), 0);
        }
        std::vector<pid_t> listeners;
        if (row.listener) {
            for (const QString& program : {kProgram, QStringLiteral("skyloom6")}) {
                const pid_t child = otherUsersListener(
                    fw::InstanceChannel::nameForFolder(program, fw::Path::fromCarried(folder()))
                        .toUtf8());
                ASSERT_GT(child, 0);
                listeners.push_back(child);
            }
        }
        const fw::testseams::ScopedLockFault fault(row.lockFault);
        {
            fw::InstanceChannel first(kProgram, fw::Path::fromCarried(folder()));
            int shown = 0;
            countShows(first, &shown);
            QElapsedTimer clock;
            clock.start();
            ASSERT_EQ(first.claim(), Claim::Instance);
            EXPECT_LT(clock.elapsed(), 5000);
            fw::InstanceChannel second(kProgram, fw::Path::fromCarried(folder()));
            clock.restart();
            EXPECT_EQ(second.claim(), Claim::Shown);
            EXPECT_LT(clock.elapsed(), 5000);
            EXPECT_TRUE(processUntil([&] { return shown == 1; }));
        }
        if (row.atLock != nullptr) {
            struct stat info {};
            ASSERT_EQ(::lstat(lock.constData(), &info), 0);
            EXPECT_EQ(info.st_uid, 65534u);
            if (QByteArray(row.atLock) == "file") {
                QFile file(lockPath());
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(file.readAll(), "theirs\n");
            }
        }
        for (const pid_t child : listeners) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        QDir(folder()).removeRecursively();
    }
}

// A later start as a process of its own: how its claim ended, how long it took and the CPU
// time it used, or nothing when it had not ended after limitMs (it is killed then).
struct StartResult {
    bool ended = false;
    int claim = -1;
    double seconds = 0;
    double cpuSeconds = 0;
};

class LaterStart {
public:
    explicit LaterStart(const QString& folder, int silentWaitMs) {
        const QByteArray program = CLAIM_HOLDER;
        const QByteArray where = QFile::encodeName(folder);
        const QByteArray wait = QByteArray::number(silentWaitMs);
        const QByteArray name = kProgram.toUtf8();
        char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(name.constData()),
                        const_cast<char*>(where.constData()),   const_cast<char*>("start"),
                        const_cast<char*>(wait.constData()),    nullptr};
        clock_.start();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execv(argv[0], argv);
            ::_exit(127);
        }
    }
    // Waits for the start to end, at most limitMs from when it began.
    StartResult result(int limitMs) {
        StartResult result;
        if (pid_ > 0) {
            const testsupport::ChildEnd end = testsupport::waitForChild(pid_, clock_, limitMs);
            result.ended = end.ended;
            result.claim = end.exitCode;
            result.seconds = end.seconds;
            result.cpuSeconds = end.cpuSeconds;
        }
        pid_ = -1;
        return result;
    }

private:
    QElapsedTimer clock_;
    pid_t pid_ = -1;
};

// However many starts came before (their connections fill the first's queue), a start against
// a stopped first is told at once and one against a busy first once the silent wait is over,
// each using well under a second of CPU time: a full queue is neither spun on nor taken for an
// instance that is ending.
TEST_F(InstanceChannelTest, StartsAgainstAStoppedOrBusyFirstEndInTimeWithoutSpinning) {
    QDir().mkpath(folder());
    {
        Holder stopped(folder(), "stopped");
        ASSERT_TRUE(stopped.up);
        for (int i = 0; i < 60; ++i) {
            const StartResult start = LaterStart(folder(), 20000).result(10000);
            SCOPED_TRACE(i);
            ASSERT_TRUE(start.ended) << "start " << i << " still running after 10 s";
            EXPECT_EQ(start.claim, int(Claim::Unreachable));
            EXPECT_LT(start.seconds, 5.0);
            EXPECT_LT(start.cpuSeconds, 1.0);
        }
    }
    Holder busy(folder(), "silent");
    ASSERT_TRUE(busy.up);
    // The queue of the busy one filled, as by many starts before.
    std::vector<int> queued;
    for (int i = 0; i < 4096; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(busy.name.begin(), busy.name.end(), address.sun_path + 1);
        const auto length =
            socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(busy.name.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
            ASSERT_EQ(errno, EAGAIN) << std::strerror(errno);
            ::close(fd);
            break;
        }
        queued.push_back(fd);
    }
    ASSERT_LT(queued.size(), 4096u) << "the queue never filled";
    constexpr int kSilentMs = 2000;
    std::vector<std::unique_ptr<LaterStart>> starts;
    for (int i = 0; i < 6; ++i) {
        starts.push_back(std::make_unique<LaterStart>(folder(), kSilentMs));
        ::usleep(300000); // 0.3 s apart, as a user starting it again and again would
    }
    for (auto& later : starts) {
        const StartResult start = later->result(kSilentMs + 8000);
        ASSERT_TRUE(start.ended) << "a start against the busy one is still running";
        EXPECT_EQ(start.claim, int(Claim::Unreachable));
        EXPECT_GE(start.seconds, kSilentMs / 1000.0);
        EXPECT_LT(start.seconds, kSilentMs / 1000.0 + 3.0);
        EXPECT_LT(start.cpuSeconds, 1.0);
        std::printf("[ claim    ] a start against a busy first: %.2f s, %.3f s CPU\n",
                    start.seconds, start.cpuSeconds);
    }
    for (const int fd : queued) {
        ::close(fd);
    }
}

TEST(InstanceChannelName, OneNamePerProgramAndFolderItself) {
    QTemporaryDir home;
    const QString a = home.filePath(QStringLiteral("a"));
    QDir().mkpath(a);
    QDir().mkpath(home.filePath(QStringLiteral("b")));
    const QString link = home.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(a, link));
    const QString name =
        fw::InstanceChannel::nameForFolder(QStringLiteral("skyloom6"), fw::Path::fromCarried(a));
    EXPECT_TRUE(name.startsWith(QStringLiteral("skyloom6-")));
    EXPECT_EQ(name, fw::InstanceChannel::nameForFolder(QStringLiteral("skyloom6"),
                                                       fw::Path::fromCarried(a + "/")));
    EXPECT_EQ(name, fw::InstanceChannel::nameForFolder(QStringLiteral("skyloom6"),
                                                       fw::Path::fromCarried(link)));
    EXPECT_NE(name, fw::InstanceChannel::nameForFolder(
                        QStringLiteral("skyloom6"),
                        fw::Path::fromCarried(home.filePath(QStringLiteral("b")))));
    EXPECT_NE(name, fw::InstanceChannel::nameForFolder(QStringLiteral("other"),
                                                       fw::Path::fromCarried(a)));
    EXPECT_EQ(fw::InstanceChannel::nameForFolder(
                  QStringLiteral("skyloom6"),
                  fw::Path::fromCarried(home.filePath(QStringLiteral("none")))),
              QString());
}

} // namespace
