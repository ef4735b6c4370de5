#include "platform/ui/instancechannel.h"
#include "tests/support/xserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class InstanceChannelTest : public ::testing::Test {
protected:
    QTemporaryDir runtime; // made 0700, as a runtime folder must be
    testsupport::ScopedEnv env{"XDG_RUNTIME_DIR", runtime.path().toUtf8()};
};

bool processUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return done();
}

TEST_F(InstanceChannelTest, ASecondStartAsksTheFirstToShowAndStandsDown) {
    fw::InstanceChannel first(QStringLiteral("test.socket"));
    EXPECT_EQ(first.path(), runtime.filePath(QStringLiteral("test.socket")));
    int shown = 0;
    first.onShowRequested([&] {
        ++shown;
        return true;
    });
    ASSERT_TRUE(first.claim());
    for (int start = 1; start <= 2; ++start) {
        fw::InstanceChannel later(QStringLiteral("test.socket"));
        EXPECT_FALSE(later.claim());
        EXPECT_TRUE(processUntil([&] { return shown == start; })) << start;
    }
    // Another name is another program.
    fw::InstanceChannel other(QStringLiteral("other.socket"));
    EXPECT_TRUE(other.claim());
}

// A start while the instance quits waits until it has gone, then takes its place; one that
// keeps ending past the wait stands down.
TEST_F(InstanceChannelTest, AStartDuringTheQuitWaitsForTheInstanceToGoAndTakesItsPlace) {
    auto ending = std::make_unique<fw::InstanceChannel>(QStringLiteral("test.socket"));
    int asked = 0;
    ending->onShowRequested([&] {
        ++asked;
        return false;
    });
    ASSERT_TRUE(ending->claim());
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(400, [&] { ending.reset(); });
    fw::InstanceChannel later(QStringLiteral("test.socket"));
    EXPECT_TRUE(later.claim());
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_GE(asked, 1);
    EXPECT_EQ(ending, nullptr);

    // Now the instance: the next start is shown to it and stands down.
    fw::InstanceChannel next(QStringLiteral("test.socket"));
    EXPECT_FALSE(next.claim());

    later.onShowRequested([] { return false; });
    fw::InstanceChannel patient(QStringLiteral("test.socket"));
    patient.endWaitMs = 300;
    clock.restart();
    EXPECT_FALSE(patient.claim());
    EXPECT_LT(clock.elapsed(), 3000);
}

// The program's channel goes before its process does: until the process has ended, a later
// start waits, however long the rest of the way out takes; a claim not held so goes with its
// channel.
TEST_F(InstanceChannelTest, AClaimHeldUntilTheProcessEndsOutlivesItsChannel) {
    {
        fw::InstanceChannel released(QStringLiteral("released.socket"));
        ASSERT_TRUE(released.claim());
    }
    fw::InstanceChannel next(QStringLiteral("released.socket"));
    EXPECT_TRUE(next.claim());

    {
        fw::InstanceChannel held(QStringLiteral("test.socket"));
        ASSERT_TRUE(held.claim());
        held.holdUntilProcessEnds();
    }
    EXPECT_FALSE(QFile::exists(runtime.filePath(QStringLiteral("test.socket"))));
    fw::InstanceChannel later(QStringLiteral("test.socket"));
    later.endWaitMs = 300;
    EXPECT_FALSE(later.claim());
}

TEST_F(InstanceChannelTest, ADeadInstancesSocketOrAStrayFileDoesNotBlockAStart) {
    const QString path = runtime.filePath(QStringLiteral("test.socket"));
    // A socket bound and closed without being removed: what a killed instance leaves.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::copy(native.begin(), native.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));
    {
        fw::InstanceChannel revived(QStringLiteral("test.socket"));
        EXPECT_TRUE(revived.claim());
        // It really listens: the next start finds it.
        fw::InstanceChannel later(QStringLiteral("test.socket"));
        EXPECT_FALSE(later.claim());
    }
    QFile stray(path);
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    fw::InstanceChannel overStray(QStringLiteral("test.socket"));
    EXPECT_TRUE(overStray.claim());
}

TEST(InstanceChannelName, OneNamePerProgramAndFolder) {
    const QString a = fw::InstanceChannel::nameForFolder(QStringLiteral("skyloom6"),
                                                         QStringLiteral("/home/a/Documents"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("skyloom6-")) && a.endsWith(QStringLiteral(".socket")));
    EXPECT_EQ(a, fw::InstanceChannel::nameForFolder(QStringLiteral("skyloom6"),
                                                    QStringLiteral("/home/a/Documents/")));
    EXPECT_NE(a, fw::InstanceChannel::nameForFolder(QStringLiteral("skyloom6"),
                                                    QStringLiteral("/home/b/Documents")));
    EXPECT_NE(a, fw::InstanceChannel::nameForFolder(QStringLiteral("other"),
                                                    QStringLiteral("/home/a/Documents")));
}

} // namespace
