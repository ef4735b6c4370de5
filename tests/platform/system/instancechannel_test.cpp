#include "platform/core/testseams.h"
#include "platform/system/instancechannel.h"
#include "tests/support/xserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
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
    // The lock is the folder's own: another program's claim on it does not run beside this one,
    // nor does it ask this one to show. Another folder is another instance.
    fw::InstanceChannel other(QStringLiteral("other"), fw::Path::fromCarried(folder()));
    EXPECT_EQ(other.claim(), Claim::Unreachable);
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
         runtimeFolder},
        {"flock failing with ENOLCK", [] {}, ENOLCK, runtimeFolder},
        {"flock failing with EBADF", [] {}, EBADF, runtimeFolder},
        {"a runtime folder path of 120 characters",
         [&] { ASSERT_TRUE(QDir().mkpath(QFile::decodeName(longRuntime))); }, 0, longRuntime},
        {"no runtime folder", [] {}, 0, std::nullopt},
    };
    QTemporaryDir otherRuntime;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(QDir().mkpath(folder()));
        row.arrange();
        const QStringList before = listing(folder());
        const fw::testseams::ScopedLockFault fault(row.lockFault);
        {
            const testsupport::ScopedEnv firstRuntime("XDG_RUNTIME_DIR", row.firstRuntime);
            fw::InstanceChannel first(kProgram, fw::Path::fromCarried(folder()));
            int shown = 0;
            countShows(first, &shown);
            ASSERT_EQ(first.claim(), Claim::Instance);
            EXPECT_EQ(first.lockless(), row.lockFault != 0);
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
        EXPECT_EQ(listing(folder()), before);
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

// Another process holds the folder and never answers: once stopped, it is told at once; silent,
// once the silent wait is over; another user's program is not asked; one that holds the lock
// but no name here (another machine, another network namespace) is told within a second. Its
// claim goes when it is killed: the next start is the instance at once.
TEST_F(InstanceChannelTest, AnInstanceThatCannotAnswerIsToldWithoutTheLongWait) {
    enum class Holder { Stopped, Silent, OtherUser, LockOnly };
    const std::pair<Holder, const char*> rows[] = {{Holder::Stopped, "stopped"},
                                                   {Holder::Silent, "silent"},
                                                   {Holder::OtherUser, "another user's"},
                                                   {Holder::LockOnly, "lock only"}};
    for (const auto& [holder, name] : rows) {
        SCOPED_TRACE(name);
        if (holder == Holder::OtherUser && ::geteuid() != 0) {
            continue; // becoming another user needs root
        }
        QDir().mkpath(folder());
        const QByteArray folderPath = QFile::encodeName(folder());
        const QByteArray socketName =
            fw::InstanceChannel::nameForFolder(kProgram, fw::Path::fromCarried(folder())).toUtf8();
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only system calls here: the child of a Qt program.
            const int folderFd = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY);
            ::flock(folderFd, LOCK_EX);
            if (holder == Holder::OtherUser && ::setuid(65534) != 0) {
                ::_exit(1);
            }
            if (holder != Holder::LockOnly) {
                const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                std::copy(socketName.begin(), socketName.end(), address.sun_path + 1);
                const auto length =
                    socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(socketName.size()));
                ::bind(listener, reinterpret_cast<sockaddr*>(&address), length);
                ::listen(listener, 16);
            }
            [[maybe_unused]] const ssize_t w = ::write(ready[1], "x", 1);
            if (holder == Holder::Stopped) {
                ::raise(SIGSTOP);
            }
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        if (holder == Holder::Stopped) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
            ASSERT_TRUE(WIFSTOPPED(status));
        }
        fw::InstanceChannel later(kProgram, fw::Path::fromCarried(folder()));
        later.silentWaitMs = 1500;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(later.claim(), Claim::Unreachable);
        if (holder == Holder::Silent) {
            EXPECT_GE(clock.elapsed(), 1500);
            EXPECT_LT(clock.elapsed(), 10000);
        } else {
            EXPECT_LT(clock.elapsed(), 3000);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        fw::InstanceChannel next(kProgram, fw::Path::fromCarried(folder()));
        EXPECT_EQ(next.claim(), Claim::Instance);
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
