/*
 * Tests two steps of fetching a single picture: saving a web answer to a file, and drawing a
 * random entry from a category's list. The first talks to a small HTTP server on loopback. The
 * second runs on a temporary data folder with the download replaced by a function that records the
 * address and hands back a prepared path. A test writes its lists, sets that path, calls the
 * selection, and then reads the recorded messages, addresses and counters.
 */
#include "main/selection/singlepicture.h"

#include "selectionfixture.h"
#include "tests/support/httpserver.h"
#include "tests/support/printers.h"

#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

namespace {

using namespace skyloom::selection;
using selectiontest::DataFolder;

// Canned answers by path on loopback; other paths get 404.
class TinyServer : public testsupport::HttpServer {
public:
    TinyServer() { answerOthers(response(404, "none")); }
};

// The marker keeps a file that cannot be opened distinct from an empty one.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(PreviewDownload, OnlyACompleteAnswerCounts) {
    DataFolder data;
    TinyServer server;
    server.answer("/ok.jpg", 200, "picture bytes");
    const QString target = data.path(QStringLiteral("flickrpreview.jpg"));

    // Success is told by returning the target path itself, failure by an empty string.
    EXPECT_EQ(downloadToFile(server.url("/ok.jpg"), target, 10), target);
    EXPECT_EQ(contents(target), QByteArray("picture bytes"));

    // A failed download removes the earlier one, so it is never taken for this picture.
    EXPECT_EQ(downloadToFile(server.url("/missing.jpg"), target, 10), QString());
    EXPECT_FALSE(QFile::exists(target));
}

class SinglePicture : public ::testing::Test {
protected:
    DataFolder data;
    // A fixed seed makes the draws repeat, and the source stays in place as long as the fixture
    // does.
    ScopedRandomSource seeded{std::make_shared<SeededRandom>(5)};
    int remoteWallpaper = 0;
    QStringList messages;
    QStringList downloads;
    // The path the replaced download returns; empty plays a failed download.
    QString downloadResult;
    int cleared = 0;

    // The functions capture this fixture, so the context must not outlive it. They read
    // downloadResult when called, so a test can change it after making the context. A change to
    // remoteWallpaper made through the context shows in the fixture's own field.
    SinglePictureContext context() {
        return {
            .dataFolder = data.root(),
            .remoteWallpaper = remoteWallpaper,
            .download =
                [this](const QString& address) {
                    downloads.append(address);
                    return downloadResult;
                },
            .messageLine = [this](const QString& t) { messages.append(t); },
            .clearStatus = [this] { ++cleared; },
        };
    }
};

TEST_F(SinglePicture, LocalAndEmptyLists) {
    // Only the text before the first "{}" is the path; the summary must not come back with it.
    data.write(QStringLiteral("categories/cat_One.lst"), {QStringLiteral("/p/a.jpg{}summary{}{}")});
    data.write(QStringLiteral("categories/cat_Blank.lst"), {QString()});
    SinglePictureContext c = context();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(selectRandomPaper(QStringLiteral("One"), QStringLiteral("0"), c),
                  QStringLiteral("/p/a.jpg"));
    }
    // A list that exists but holds only an empty line gives no picture and no message. A missing
    // list and an empty category name each give the message.
    EXPECT_EQ(selectRandomPaper(QStringLiteral("Blank"), QStringLiteral("0"), c), QString());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(selectRandomPaper(QStringLiteral("None"), QStringLiteral("0"), c), QString());
    EXPECT_EQ(selectRandomPaper(QString(), QStringLiteral("0"), c), QString());
    EXPECT_EQ(messages, (QStringList{"No wallpapers available.", "No wallpapers available."}));
    // The status is cleared once per call, whatever the outcome: 5 + 1 + 2 = 8.
    EXPECT_EQ(cleared, 8);
}

TEST_F(SinglePicture, WebPictureIsCopiedUnderItsSuffix) {
    const QString downloaded = data.picture(QStringLiteral("dl.png"), 20, 10);
    data.write(QStringLiteral("categories/cat_Web.lst"),
               {QStringLiteral("http://example.invalid/w.jpg{|}Title{|}Who{}{}")});
    SinglePictureContext c = context();

    // A failed download must leave remoteWallpaper at 0 and return no path.
    downloadResult = QString();
    EXPECT_EQ(selectRandomPaper(QStringLiteral("Web"), QStringLiteral("background"), c), QString());
    EXPECT_EQ(remoteWallpaper, 0);

    downloadResult = downloaded;
    // The second argument becomes the end of the copy's name, so "background" gives
    // flrPaperbackground.jpg. The name ends in .jpg even for this PNG, whose bytes are copied
    // unchanged.
    const QString copy = data.path(QStringLiteral("process/flrPaperbackground.jpg"));
    EXPECT_EQ(selectRandomPaper(QStringLiteral("Web"), QStringLiteral("background"), c), copy);
    EXPECT_EQ(contents(copy), contents(downloaded));
    EXPECT_EQ(remoteWallpaper, 1);
    // Both attempts ask for the bare address, cut off before the first "{|}".
    EXPECT_EQ(downloads,
              (QStringList{"http://example.invalid/w.jpg", "http://example.invalid/w.jpg"}));
}

} // namespace
