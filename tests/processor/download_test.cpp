// Remote pictures: the URL part of a reference, and a failed download never leaves an
// earlier file in place of the picture.
#include "platform/core/filewriter.h"
#include "platform/core/folderitem.h"
#include "platform/ui/messagebox.h"
#include "processor/download.h"
#include "processor/module1.h"

#include "tests/support/httpserver.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace M = slproc::Module1;

using testsupport::HttpServer;

// The cut falls at the first {|}, so the title and whatever follows it are dropped together; a
// reference with no separator is a URL as it stands.
TEST(Download, UrlIsTheTextBeforeTheSeparator) {
    EXPECT_EQ(slproc::downloadUrl("http://h/p.jpg{|}Title{|}x"), QStringLiteral("http://h/p.jpg"));
    EXPECT_EQ(slproc::downloadUrl("http://h/p.jpg"), QStringLiteral("http://h/p.jpg"));
}

TEST(Download, CompleteAnswerGivesTheFile) {
    QTemporaryDir docs;
    QDir().mkpath(docs.filePath("Skyloom"));
    // The data folder is a global, so each test that downloads points it at its own temporary
    // folder and clears it at the end. The pictures land in the Skyloom folder below it.
    M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(docs.path()));
    HttpServer server;
    server.answerOthers(HttpServer::response(200, "picture bytes"));
    // The number picks the file name: 3 gives flickr_3.jpg. The text after the separator must not
    // reach the server, which the request line below proves.
    const fw::FolderItemPtr file = M::downloadFlickrImage(server.url("/a.jpg{|}secret"), 3);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Name(), QStringLiteral("flickr_3.jpg"));
    EXPECT_EQ(fw::readWholeFile(file->path()), QByteArray("picture bytes"));
    ASSERT_EQ(server.requestLines().size(), 1);
    EXPECT_EQ(server.requestLines()[0], QStringLiteral("GET /a.jpg HTTP/1.1"));
    M::preferenceLocation = nullptr;
}

TEST(Download, FailedAnswerLeavesNoEarlierFile) {
    QTemporaryDir docs;
    QDir().mkpath(docs.filePath("Skyloom"));
    M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(docs.path()));
    // Planted under the very name that picture 1 is saved as. If the 404 left it there, the caller
    // would take the old picture for the new one.
    fw::writeWholeFile(fw::Path::fromCarried(docs.filePath("Skyloom/flickr_1.jpg")),
                       "last pass's picture");
    HttpServer server;
    server.answerOthers(HttpServer::response(404, "gone"));
    fw::MessageRecorder messages;
    const fw::FolderItemPtr file = M::downloadFlickrImage(server.url("/b.jpg"), 1);
    // A refused download still returns an item, and no message is shown, so a caller has to ask
    // Exists() and not just test the pointer.
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->Exists());
    EXPECT_TRUE(messages.messages().empty());
    M::preferenceLocation = nullptr;
}

TEST(Download, UnreachableDataFolderNotices) {
    // With no data folder the result is null and one message is shown, unlike the quiet 404 above.
    M::preferenceLocation = nullptr;
    fw::MessageRecorder messages;
    EXPECT_FALSE(M::downloadFlickrImage("http://127.0.0.1:1/x.jpg", 1));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral("Flickr: Couldn't download photo, please try again later."));
}

TEST(Download, PicturesFetchedAheadAreTakenWithoutAnotherRequest) {
    QTemporaryDir docs;
    QDir().mkpath(docs.filePath("Skyloom/process"));
    M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(docs.path()));
    HttpServer server;
    server.answer("/a.jpg", 200, "picture a");
    server.answer("/gone.jpg", 404, "gone");
    server.answerOthers(HttpServer::response(200, "other"));
    const QString a = server.url("/a.jpg{|}title");
    const QString gone = server.url("/gone.jpg");
    fw::writeWholeFile(fw::Path::fromCarried(docs.filePath("Skyloom/process/wallpaper.cfg")),
                       ("10\n" + a + "\n" + gone + "\n/local/c.jpg\n").toUtf8());
    const QString stale = docs.filePath("Skyloom/.flickr_4.jpg.~999999999-0");
    fw::writeWholeFile(fw::Path::fromCarried(stale), "left by a killed pass");

    M::fetchRemotePictures();
    // Three references are listed but only two requests are made, as the local path needs none.
    // The fetched picture is not yet under its final name; that happens when it is asked for.
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_FALSE(QFile::exists(docs.filePath("Skyloom/flickr_1.jpg")));

    fw::MessageRecorder messages;
    const fw::FolderItemPtr first = M::downloadFlickrImage(a, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(fw::readWholeFile(first->path()), QByteArray("picture a"));
    const fw::FolderItemPtr second = M::downloadFlickrImage(gone, 2);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->Exists());
    // The failed fetch is remembered too: asking for the 404 picture gives a missing file without
    // a third request.
    EXPECT_EQ(server.requestCount(), 2);
    // A reference the hand-over did not name then (it changed meanwhile) is fetched now.
    const fw::FolderItemPtr other = M::downloadFlickrImage(server.url("/new.jpg"), 1);
    ASSERT_TRUE(other);
    EXPECT_EQ(fw::readWholeFile(other->path()), QByteArray("other"));
    // Number 1 was already fetched ahead, but for another URL. The reference has to match as well,
    // otherwise picture a would be handed out here.
    EXPECT_EQ(server.requestCount(), 3);
    EXPECT_TRUE(messages.messages().empty());

    M::dropFetchedPictures();
    EXPECT_TRUE(QDir(docs.filePath("Skyloom"))
                    .entryList({".flickr*"}, QDir::Hidden | QDir::Files)
                    .isEmpty());
    // These globals outlive the test, so they are put back for the tests that run after it.
    M::Papers = {};
    M::monitorCap = 10;
    M::preferenceLocation = nullptr;
}
