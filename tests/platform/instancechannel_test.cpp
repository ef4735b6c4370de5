#include "platform/instancechannel.h"
#include "tests/support/xserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    first.onShowRequested([&] { ++shown; });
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
