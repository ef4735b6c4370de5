// The built SLProc and its peers: a server that answers a remote picture with a body without
// end, and the Plasma shell on a private session bus. SLProc loads the call to the server from its
// module when it first needs it.
#include "shared/formats/remotepicture.h"
#include "tests/processor/slproc_home.h"
#include "tests/support/httpserver.h"
#include "tests/support/measuredrun.h"
#include "tests/support/privatebus.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using namespace slproctest;

TEST(SLProcNetwork, AnEndlessPictureFailsAtTheLimitWithLittleMemory) {
    Home home;
    testsupport::HttpServer server;
    server.stream("/endless.jpg", testsupport::HttpServer::endlessHead("image/jpeg"),
                  QByteArray(256 * 1024, 'j'), -1, 0);
    home.handOver(server.url("/endless.jpg"));
    // Far beyond the limit means the download does not stop: the test ends the run.
    const qint64 tooFar = formats::kMaxRemotePictureBytes + (256LL << 20);
    const testsupport::MeasuredRun run =
        testsupport::runMeasured(kProgram, {}, home.environment({}), 120000, [&](pid_t) {
            return server.streamedBytes("/endless.jpg") > tooFar;
        });
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.ended) << "still downloading after " << server.streamedBytes("/endless.jpg")
                           << " bytes";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(server.streamsDropped("/endless.jpg"), 1);
    EXPECT_GE(server.streamedBytes("/endless.jpg"), formats::kMaxRemotePictureBytes);
    const QString errors = QString::fromUtf8(run.standardError);
    EXPECT_TRUE(errors.contains("Error: Cannot open: " + server.url("/endless.jpg")))
        << errors.toStdString();
    // The partial download went with the failure.
    EXPECT_EQ(QDir(home.data()).entryList({"flickr*"}, QDir::Files | QDir::Hidden), QStringList());
    // Streamed to disk: the body never sits in memory, which stays a small part of the limit.
    if (testsupport::kPeaksAreThePrograms) {
        EXPECT_LT(run.peakKiB * 1024, formats::kMaxRemotePictureBytes / 4) << run.peakKiB << " KiB";
    }
}

TEST(SLProcNetwork, AnEndlessHeaderFailsAtOnceWithLittleMemory) {
    Home home;
    testsupport::HttpServer server;
    server.stream("/endless.jpg", "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nX-Endless: ",
                  QByteArray(256 * 1024, 'h'), -1, 0);
    home.handOver(server.url("/endless.jpg"));
    constexpr qint64 tooFar = 256LL << 20;
    const testsupport::MeasuredRun run =
        testsupport::runMeasured(kProgram, {}, home.environment({}), 120000, [&](pid_t) {
            return server.streamedBytes("/endless.jpg") > tooFar;
        });
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.ended) << "still reading after " << server.streamedBytes("/endless.jpg")
                           << " bytes";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(server.streamsDropped("/endless.jpg"), 1);
    // Stopped at the header's limit: what was sent is the socket buffers of either side.
    EXPECT_LT(server.streamedBytes("/endless.jpg"), 16 << 20);
    const QString errors = QString::fromUtf8(run.standardError);
    EXPECT_TRUE(errors.contains("Error: Cannot open: " + server.url("/endless.jpg")))
        << errors.toStdString();
    EXPECT_EQ(QDir(home.data()).entryList({"flickr*"}, QDir::Files | QDir::Hidden), QStringList());
}

// An answer sent a byte every 50 ms never falls silent: a header that trickles fails at the
// download's time-out, a body that trickles (its length announced, or in chunks of one byte) at
// the lowest rate within the next, long before either would have ended.
TEST(SLProcNetwork, AnAnswerThatTricklesFailsInBoundedTime) {
    const struct {
        const char* name;
        QByteArray head;
        QByteArray piece;
        const char* why; // the failure's own words, told with the picture
    } cases[] = {
        {"header", "HTTP/1.1 200 OK\r\nX-Drip: ", "x",
         "the answer's header did not arrive within 2 s"},
        {"body", "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: 10000000\r\n\r\n",
         "x", "the answer came slower than 1024 bytes a second for 2 s"},
        {"chunks",
         "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nTransfer-Encoding: chunked\r\n\r\n",
         "1\r\nx\r\n", "the answer came slower than 1024 bytes a second for 2 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        testsupport::HttpServer server;
        server.stream("/drip.jpg", c.head, c.piece, -1, 50);
        home.handOver(server.url("/drip.jpg"));
        QProcessEnvironment environment = home.environment({});
        environment.insert("SKYLOOM_TEST_DOWNLOAD_SECONDS", "2");
        // Twenty seconds of dripping is five times the bound: the test ends the run there.
        const qint64 tooFar = 400 * c.piece.size();
        const testsupport::MeasuredRun run =
            testsupport::runMeasured(kProgram, {}, environment, 60000, [&](pid_t) {
                return server.streamedBytes("/drip.jpg") > tooFar;
            });
        ASSERT_TRUE(run.started);
        EXPECT_TRUE(run.ended) << "still reading after " << server.streamedBytes("/drip.jpg")
                               << " bytes";
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(server.streamsDropped("/drip.jpg"), 1);
        const QString errors = QString::fromUtf8(run.standardError);
        EXPECT_TRUE(errors.contains("Error: Cannot open: " + server.url("/drip.jpg") + "\n\n" +
                                    QString::fromLatin1(c.why)))
            << errors.toStdString();
        EXPECT_EQ(QDir(home.data()).entryList({"flickr*"}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
}

// A Plasma session: the desktop file goes to the shell in one script over the session bus.
TEST(SLProcNetwork, APlasmaDesktopIsSetThroughTheShellsBus) {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    const auto display = startDisplay();
    if (!display) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    testsupport::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    Home home;
    const QString record = home.file("scripts.txt");
    QProcess shell;
    shell.start(QStringLiteral(PLASMASHELL_STANDIN), {bus.address(), record});
    ASSERT_TRUE(testsupport::serviceAppears(bus.address(), QStringLiteral("org.kde.plasmashell")));
    home.handOver(home.makePicture("a.jpg"));

    QProcessEnvironment env = home.environment(display->display());
    env.insert("XDG_CURRENT_DESKTOP", "KDE");
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    QProcess pass;
    pass.setProcessEnvironment(env);
    pass.start(kProgram, {});
    ASSERT_TRUE(pass.waitForFinished(120000));
    EXPECT_EQ(pass.exitCode(), 0) << pass.readAllStandardError().toStdString();
    shell.kill();
    shell.waitForFinished(5000);

    const QStringList files = home.desktopFiles();
    ASSERT_EQ(files.size(), 1);
    const QString script = QString::fromUtf8(home.read("scripts.txt"));
    EXPECT_TRUE(script.startsWith(
        "var files = {0: \"" +
        QUrl::fromLocalFile(home.file(files.front())).toString(QUrl::FullyEncoded) + "\"};"))
        << script.toStdString();
}

} // namespace
