// Remote pictures: the URL part of a reference, and a failed download never leaves an
// earlier file in place of the picture.
#include "platform/filewriter.h"
#include "platform/folderitem.h"
#include "platform/messagebox.h"
#include "processor/download.h"
#include "processor/module1.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace M = slproc::Module1;

namespace {

// Answers every request on a free loopback port with one fixed reply, and records the
// request lines.
class OneReplyServer {
public:
    explicit OneReplyServer(QByteArray reply) : reply_(std::move(reply)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray request = socket->readAll();
                requests_ << QString::fromLatin1(request.left(request.indexOf('\r')));
                socket->write(reply_);
                socket->disconnectFromHost();
            });
        });
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    const QStringList& requests() const { return requests_; }

private:
    QTcpServer server_;
    QByteArray reply_;
    QStringList requests_;
};

QByteArray reply(const char* status, const QByteArray& body) {
    return QByteArray("HTTP/1.1 ") + status +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

TEST(Download, UrlIsTheTextBeforeTheSeparator) {
    EXPECT_EQ(slproc::downloadUrl("http://h/p.jpg{|}Title{|}x"), QStringLiteral("http://h/p.jpg"));
    EXPECT_EQ(slproc::downloadUrl("http://h/p.jpg"), QStringLiteral("http://h/p.jpg"));
}

TEST(Download, CompleteAnswerGivesTheFile) {
    QTemporaryDir docs;
    QDir().mkpath(docs.filePath("Skyloom"));
    M::preferenceLocation = fw::FolderItem::fromPath(docs.path());
    OneReplyServer server(reply("200 OK", "picture bytes"));
    const fw::FolderItemPtr file = M::downloadFlickrImage(server.url("/a.jpg{|}secret"), 3);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Name(), QStringLiteral("flickr_3.jpg"));
    EXPECT_EQ(fw::readWholeFile(file->path()), QByteArray("picture bytes"));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0], QStringLiteral("GET /a.jpg HTTP/1.1"));
    M::preferenceLocation = nullptr;
}

TEST(Download, FailedAnswerLeavesNoEarlierFile) {
    QTemporaryDir docs;
    QDir().mkpath(docs.filePath("Skyloom"));
    M::preferenceLocation = fw::FolderItem::fromPath(docs.path());
    fw::writeWholeFile(docs.filePath("Skyloom/flickr_1.jpg"), "last pass's picture");
    OneReplyServer server(reply("404 Not Found", "gone"));
    fw::MessageRecorder messages;
    const fw::FolderItemPtr file = M::downloadFlickrImage(server.url("/b.jpg"), 1);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->Exists());
    EXPECT_TRUE(messages.messages().empty());
    M::preferenceLocation = nullptr;
}

TEST(Download, UnreachableDataFolderNotices) {
    M::preferenceLocation = nullptr;
    fw::MessageRecorder messages;
    EXPECT_FALSE(M::downloadFlickrImage("http://127.0.0.1:1/x.jpg", 1));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral("Flickr: Couldn't download photo, please try again later."));
}
