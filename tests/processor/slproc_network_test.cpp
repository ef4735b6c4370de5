// The built SLProc against a peer that answers a remote picture with a body without end: the
// download stops at the picture limit, the pass reports the picture it cannot open as for any
// failed download, and the process's memory stays small.
#include "processor/formats/remotepicture.h"
#include "tests/processor/slproc_home.h"
#include "tests/support/httpserver.h"
#include "tests/support/measuredrun.h"

#include <QDir>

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
    EXPECT_LT(run.peakKiB * 1024, formats::kMaxRemotePictureBytes / 4) << run.peakKiB << " KiB";
}

} // namespace
