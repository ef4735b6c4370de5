#include "platform/ui/instancechannel.h"
#include "tests/support/xserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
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
    QString lockFile() const {
        return folder() + QLatin1Char('/') + fw::InstanceChannel::lockName(kProgram);
    }
};

bool processUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return done();
}

using Claim = fw::InstanceChannel::Claim;

// However a later start reaches the folder, it finds the instance and asks it to show.
TEST_F(InstanceChannelTest, ALaterStartOverTheSameFolderByAnyPathAsksTheFirstToShow) {
    fw::InstanceChannel first(kProgram, folder());
    EXPECT_TRUE(QFileInfo(folder()).isDir()); // made for the lock
    int shown = 0;
    first.onShowRequested([&] {
        ++shown;
        return true;
    });
    ASSERT_EQ(first.claim(), Claim::Instance);
    EXPECT_EQ(fw::InstanceChannel::instanceSocket(kProgram, folder()), first.path());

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
        fw::InstanceChannel later(kProgram, row.folder);
        EXPECT_EQ(later.claim(), Claim::Shown) << row.name;
        EXPECT_TRUE(processUntil([&] { return shown == before + 1; })) << row.name;
    }
    // Another program, or another folder, is another instance.
    fw::InstanceChannel other(QStringLiteral("other"), folder());
    EXPECT_EQ(other.claim(), Claim::Instance);
    fw::InstanceChannel elsewhere(kProgram, home.filePath(QStringLiteral("Elsewhere")));
    EXPECT_EQ(elsewhere.claim(), Claim::Instance);
}

// A start while the instance quits waits until it has gone, then takes its place; one that
// keeps ending past the wait stands down, telling it cannot get through.
TEST_F(InstanceChannelTest, AStartDuringTheQuitWaitsForTheInstanceToGoAndTakesItsPlace) {
    auto ending = std::make_unique<fw::InstanceChannel>(kProgram, folder());
    int asked = 0;
    ending->onShowRequested([&] {
        ++asked;
        return false;
    });
    ASSERT_EQ(ending->claim(), Claim::Instance);
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(400, [&] { ending.reset(); });
    fw::InstanceChannel later(kProgram, folder());
    EXPECT_EQ(later.claim(), Claim::Instance);
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_GE(asked, 1);
    EXPECT_EQ(ending, nullptr);

    // Now the instance: the next start is shown to it and stands down.
    fw::InstanceChannel next(kProgram, folder());
    EXPECT_EQ(next.claim(), Claim::Shown);

    later.onShowRequested([] { return false; });
    fw::InstanceChannel patient(kProgram, folder());
    patient.endWaitMs = 300;
    clock.restart();
    EXPECT_EQ(patient.claim(), Claim::Unreachable);
    EXPECT_LT(clock.elapsed(), 3000);
}

// The program's channel goes before its process does: until the process has ended, a later
// start waits, however long the rest of the way out takes; a claim not held so goes with its
// channel.
TEST_F(InstanceChannelTest, AClaimHeldUntilTheProcessEndsOutlivesItsChannel) {
    const QString released = home.filePath(QStringLiteral("released"));
    {
        fw::InstanceChannel channel(kProgram, released);
        ASSERT_EQ(channel.claim(), Claim::Instance);
    }
    fw::InstanceChannel next(kProgram, released);
    EXPECT_EQ(next.claim(), Claim::Instance);

    QString socket;
    {
        fw::InstanceChannel held(kProgram, folder());
        ASSERT_EQ(held.claim(), Claim::Instance);
        held.holdUntilProcessEnds();
        socket = held.path();
    }
    EXPECT_FALSE(QFile::exists(socket));
    fw::InstanceChannel later(kProgram, folder());
    later.endWaitMs = 300;
    EXPECT_EQ(later.claim(), Claim::Unreachable);
}

// What a killed instance leaves (its socket bound and never removed, its lock file naming it),
// or a stray file where the socket goes, does not block a start.
TEST_F(InstanceChannelTest, ADeadInstancesSocketOrAStrayFileDoesNotBlockAStart) {
    const QString path = runtime.filePath(fw::InstanceChannel::nameForFolder(kProgram, folder()));
    QDir().mkpath(folder());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::copy(native.begin(), native.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    QFile lock(lockFile());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("999999\n" + native + "\n");
    lock.close();
    {
        fw::InstanceChannel revived(kProgram, folder());
        EXPECT_EQ(revived.claim(), Claim::Instance);
        EXPECT_EQ(revived.path(), path);
        // It really listens: the next start finds it.
        fw::InstanceChannel later(kProgram, folder());
        EXPECT_EQ(later.claim(), Claim::Shown);
    }
    QFile stray(path);
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    fw::InstanceChannel overStray(kProgram, folder());
    EXPECT_EQ(overStray.claim(), Claim::Instance);
}

// Another process holds the folder and takes the request on its socket but never answers: once
// stopped, it is told at once; silent, once the silent wait is over.
TEST_F(InstanceChannelTest, AnInstanceThatCannotAnswerIsToldWithoutTheLongWait) {
    for (const bool stop : {true, false}) {
        QDir().mkpath(folder());
        const QByteArray lockPath = QFile::encodeName(lockFile());
        const QByteArray socketPath = QFile::encodeName(runtime.filePath(QStringLiteral("mute")));
        QFile::remove(runtime.filePath(QStringLiteral("mute")));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only system calls here: the child of a Qt program.
            const int lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0600);
            ::flock(lockFd, LOCK_EX);
            const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
            ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
            ::listen(listener, 16);
            char owner[64];
            const int n = std::snprintf(owner, sizeof owner, "%d\n", int(::getpid()));
            ::ftruncate(lockFd, 0);
            [[maybe_unused]] ssize_t w = ::write(lockFd, owner, size_t(n));
            w = ::write(lockFd, socketPath.constData(), size_t(socketPath.size()));
            w = ::write(lockFd, "\n", 1);
            w = ::write(ready[1], "x", 1);
            if (stop) {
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
        if (stop) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
            ASSERT_TRUE(WIFSTOPPED(status));
        }
        fw::InstanceChannel later(kProgram, folder());
        later.silentWaitMs = 1500;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(later.claim(), Claim::Unreachable) << stop;
        if (stop) {
            EXPECT_LT(clock.elapsed(), 1000);
        } else {
            EXPECT_GE(clock.elapsed(), 1500);
            EXPECT_LT(clock.elapsed(), 10000);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Its lock went with it: the next start is the instance at once.
        fw::InstanceChannel next(kProgram, folder());
        EXPECT_EQ(next.claim(), Claim::Instance) << stop;
    }
}

// Where no lock can be had in the folder (a file stands in its place), the socket named after
// the folder in the runtime folder alone decides.
TEST_F(InstanceChannelTest, WithoutALockTheSocketAloneDecides) {
    QDir().mkpath(home.filePath(QStringLiteral("Documents")));
    QFile file(folder());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    fw::InstanceChannel first(kProgram, folder());
    ASSERT_EQ(first.claim(), Claim::Instance);
    fw::InstanceChannel later(kProgram, folder());
    EXPECT_EQ(later.claim(), Claim::Shown);
}

TEST(InstanceChannelName, OneNamePerProgramAndFolderItself) {
    QTemporaryDir home;
    const QString a = home.filePath(QStringLiteral("a"));
    QDir().mkpath(a);
    const QString link = home.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(a, link));
    const QString name = fw::InstanceChannel::nameForFolder(QStringLiteral("skyloom6"), a);
    EXPECT_TRUE(name.startsWith(QStringLiteral("skyloom6-")) &&
                name.endsWith(QStringLiteral(".socket")));
    EXPECT_EQ(name, fw::InstanceChannel::nameForFolder(QStringLiteral("skyloom6"), a + "/"));
    EXPECT_EQ(name, fw::InstanceChannel::nameForFolder(QStringLiteral("skyloom6"), link));
    EXPECT_NE(name, fw::InstanceChannel::nameForFolder(QStringLiteral("skyloom6"),
                                                       home.filePath(QStringLiteral("b"))));
    EXPECT_NE(name, fw::InstanceChannel::nameForFolder(QStringLiteral("other"), a));
}

} // namespace
