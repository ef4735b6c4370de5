// Black box: the built Skyloom6 under a private Xvfb against a peer that answers its version
// check and a photo-service listing with bodies, or headers, without end. Each request fails as a
// request that got no answer does (no question, the category's old list kept), the program runs on,
// and its memory grows by no more than a few times the listing's limit.
#include "main/cycle/rules/photoservice.h"
#include "tests/support/httpserver.h"
#include "tests/support/measuredrun.h"
#include "tests/support/xserver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(SKYLOOM_BIN_DIR "/Skyloom6");

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(NetworkBlackBox, EndlessAnswersToTheVersionCheckAndAListingFailWithLittleMemory) {
    if (!QFile::exists(kProgram)) {
        GTEST_SKIP() << "needs Skyloom6";
    }
    if (!testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString data = home.filePath(QStringLiteral("Documents/Skyloom/"));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("categories")));
    writeFile(data + QStringLiteral("categories/categories.lst"),
              "Sky{}1{}0{}{}{}0{}{}{}{}False{}1{}clouds{}0{}{}{}{}\n");
    const QByteArray oldList = "http://old.example/a.jpg{}{}{}{}{}{}{}{}{}{}{}{}{}{}\n";
    writeFile(data + QStringLiteral("categories/cat_Sky.lst"), oldList);
    // The version check on, and the background update that asks for the listing.
    QFile defaults(QStringLiteral(SKYLOOM_BIN_DIR "/settings.cfg"));
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    QByteArray settings = defaults.readAll();
    settings.replace("False=AutoUpdate", "True=AutoUpdate");
    settings.replace("False=UpdateWatchFolders", "True=UpdateWatchFolders");
    writeFile(data + QStringLiteral("settings.cfg"), settings);

    const QByteArray version = "/files/SL/Skyloom6.cfg";
    const QByteArray listing = "/phpFlickr/getURLs.php?tags=clouds";
    // A body without end, and a header line without end.
    const struct {
        const char* name;
        QByteArray head;
    } attacks[] = {
        {"endless body", testsupport::HttpServer::endlessHead("text/plain")},
        {"endless header", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Endless: "},
    };
    for (const auto& attack : attacks) {
        SCOPED_TRACE(attack.name);
        writeFile(data + QStringLiteral("categories/cat_Sky.lst"), oldList);
        testsupport::HttpServer server;
        for (const QByteArray& path : {version, listing}) {
            server.stream(path, attack.head, QByteArray(64 * 1024, 'a'), -1, 0);
        }

        QString error;
        const auto x =
            testsupport::XServer::startXvfb(&error, {QStringLiteral("-screen"), QStringLiteral("0"),
                                                     QStringLiteral("1024x768x24")});
        ASSERT_NE(x, nullptr) << error.toStdString();
        QProcessEnvironment env = testsupport::homeEnvironment(x->display(), home.path());
        env.insert(QStringLiteral("SKYLOOM_SITE_BASE"), server.base());
        env.insert(QStringLiteral("SKYLOOM_WEB_BASE"), server.base());

        // A request that has taken this much is not being stopped.
        constexpr qint64 tooFar = 256LL << 20;
        long long peakBeforeListing = 0;
        bool runaway = false;
        const testsupport::MeasuredRun run =
            testsupport::runMeasured(kProgram, {}, env, 90000, [&](pid_t pid) {
                if (peakBeforeListing == 0 && server.paths().contains(listing)) {
                    peakBeforeListing = testsupport::peakKiBOf(pid);
                }
                runaway = server.streamedBytes(version) > tooFar ||
                          server.streamedBytes(listing) > tooFar;
                // The failed rebuild puts the old list back just after the stream is dropped.
                return runaway ||
                       (server.streamsDropped(version) == 1 &&
                        server.streamsDropped(listing) == 1 &&
                        readFile(data + QStringLiteral("categories/cat_Sky.lst")) == oldList);
            });
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.ended) << "Skyloom6 ended by itself:\n" << run.standardError.toStdString();
        EXPECT_FALSE(runaway) << server.streamedBytes(version) << " and "
                              << server.streamedBytes(listing) << " bytes taken";
        EXPECT_EQ(server.streamsDropped(version), 1);
        EXPECT_EQ(server.streamsDropped(listing), 1);
        // The list is kept as after a request that got no answer.
        EXPECT_EQ(readFile(data + QStringLiteral("categories/cat_Sky.lst")), oldList);
        // The version check's small answer was over before the listing began; from there the
        // peak grew by a few times the listing's limit at most.
        ASSERT_GT(peakBeforeListing, 0);
        if (testsupport::kPeaksAreThePrograms) {
            EXPECT_LT((run.peakKiB - peakBeforeListing) * 1024,
                      4 * skyloom::cycle::kServiceListMaxBytes)
                << run.peakKiB << " KiB against " << peakBeforeListing << " KiB";
        }
    }
}

} // namespace
