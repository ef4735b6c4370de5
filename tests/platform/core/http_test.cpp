#include "platform/core/bytetext.h"
#include "platform/core/http.h"
#include "platform/core/httpanswer.h"
#include "platform/core/thread.h"
#include "platform/core/timer.h"
#include "platform/core/webservice.h"
#include "tests/support/files.h"
#include "tests/support/httpserver.h"

#include "tests/platform/core/fnthread.h"
#include "tests/support/waits.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::HttpServer;
using testsupport::runUntil;

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QString refusedUrl() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/x").arg(port);
}

using testutil::FnThread;

constexpr qint64 kLimit = 1 << 20;

TEST(Http, APageComesBackAsText) {
    HttpServer server;
    const QString text = QStringLiteral("Skyloom 6.1.2\nÜmlaut und 日本");
    server.answer("/files/SL/Skyloom6.cfg", HttpServer::response(200, text.toUtf8()));
    server.answer("/missing", HttpServer::response(404, "not here"));

    const fw::HttpResult page = fw::httpGetPage(server.url("/files/SL/Skyloom6.cfg"), 80, kLimit);
    EXPECT_TRUE(page.ok) << page.error.toStdString();
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.text, text);
    EXPECT_TRUE(page.error.isEmpty());

    // An error status is a failure that still carries its page.
    const fw::HttpResult missing = fw::httpGetPage(server.url("/missing"), 80, kLimit);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.text, QStringLiteral("not here"));
    EXPECT_FALSE(missing.error.isEmpty());

    fw::HTTPSocket socket;
    EXPECT_EQ(socket.Get(server.url("/files/SL/Skyloom6.cfg"), 80, kLimit), text);
    EXPECT_EQ(socket.HTTPStatusCode(), 200);
}

TEST(Http, RedirectsAreFollowedUpToFive) {
    HttpServer server;
    server.answer("/new", HttpServer::response(200, "moved here"));
    server.answer("/old", HttpServer::response(302, "", "Location: /new\r\n"));
    for (int i = 0; i < 5; ++i) {
        server.answer(
            "/hop" + QByteArray::number(i),
            HttpServer::response(302, "", "Location: /hop" + QByteArray::number(i + 1) + "\r\n"));
    }
    server.answer("/hop5", HttpServer::response(302, "", "Location: /new\r\n"));

    const fw::HttpResult moved = fw::httpGetPage(server.url("/old"), 80, kLimit);
    EXPECT_TRUE(moved.ok);
    EXPECT_EQ(moved.text, QStringLiteral("moved here"));
    // From /hop1: five redirects to /new. From /hop0: six.
    const fw::HttpResult five = fw::httpGetPage(server.url("/hop1"), 80, kLimit);
    EXPECT_TRUE(five.ok) << five.error.toStdString() << " status " << five.status;
    const fw::HttpResult tooFar = fw::httpGetPage(server.url("/hop0"), 80, kLimit);
    EXPECT_FALSE(tooFar.ok);
    EXPECT_FALSE(tooFar.error.isEmpty());
}

TEST(Http, AFileArrivesCompleteAtItsTarget) {
    HttpServer server;
    QByteArray picture(300 * 1024, Qt::Uninitialized);
    for (char& c : picture) {
        c = static_cast<char>(QRandomGenerator::global()->bounded(256));
    }
    server.answer("/pic.jpg", HttpServer::response(200, picture));
    server.answer("/moved.jpg", HttpServer::response(301, "", "Location: /pic.jpg\r\n"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    for (const char* path : {"/pic.jpg", "/moved.jpg"}) {
        SCOPED_TRACE(path);
        const QString target = dir.filePath(QStringLiteral("flrPaper1.jpg"));
        QFile::remove(target);
        const fw::HttpResult r =
            fw::httpGetFile(server.url(path), fw::Path::fromCarried(target), 80, kLimit);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.status, 200);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == picture);
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("flrPaper1.jpg")});
    }
    fw::HTTPSocket socket;
    EXPECT_TRUE(socket.Get(server.url("/pic.jpg"),
                           fw::Path::fromCarried(dir.filePath(QStringLiteral("again.jpg"))), 80,
                           kLimit));
    // A name that is not UTF-8 gets the file under its own bytes, not under U+FFFD's.
    const QString foreign = dir.path() + fw::textFromBytes("/Caf\xE9.jpg");
    EXPECT_TRUE(
        fw::httpGetFile(server.url("/pic.jpg"), fw::Path::fromCarried(foreign), 80, kLimit).ok);
    EXPECT_TRUE(testsupport::readFileAt(QFile::encodeName(dir.path()) + "/Caf\xE9.jpg") == picture);
}

TEST(Http, FailuresLeaveNoFileAndSaySo) {
    HttpServer server;
    server.answer("/missing.jpg", HttpServer::response(404, "no such picture"));
    server.answer("/short.jpg", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n"
                                "\r\nonly a few bytes");
    struct Case {
        const char* name;
        QString url;
        int timeout;
        int status;
    };
    const Case cases[] = {
        {"404", server.url("/missing.jpg"), 80, 404},
        {"never answers", server.url("/hang"), 1, 0},
        {"cut short", server.url("/short.jpg"), 80, -1}, // the status may or may not be seen
        {"refused", refusedUrl(), 80, 0},
        {"not http", QStringLiteral("ftp://127.0.0.1/x"), 80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fw::HttpResult file =
            fw::httpGetFile(c.url, fw::Path::fromCarried(dir.filePath(QStringLiteral("pic.jpg"))),
                            c.timeout, kLimit);
        EXPECT_FALSE(file.ok);
        EXPECT_FALSE(file.error.isEmpty());
        if (c.status >= 0) {
            EXPECT_EQ(file.status, c.status);
        }
        EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(' ').toStdString();

        const fw::HttpResult page = fw::httpGetPage(c.url, c.timeout, kLimit);
        EXPECT_FALSE(page.ok);
        EXPECT_FALSE(page.error.isEmpty());
        if (c.status != 404) {
            EXPECT_TRUE(page.text.isEmpty()) << page.text.toStdString();
        }
    }
}

TEST(Http, AFailedDownloadLeavesAnEarlierFileAlone) {
    HttpServer server;
    server.answer("/missing.jpg", HttpServer::response(404, "no"));
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("preview.jpg"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old picture");
    }
    EXPECT_FALSE(
        fw::httpGetFile(server.url("/missing.jpg"), fw::Path::fromCarried(target), 80, kLimit).ok);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old picture"));
    EXPECT_EQ(entries(dir.path()).size(), 1);

    // A target in a folder that does not exist: a clear failure, no request.
    const fw::HttpResult r = fw::httpGetFile(
        server.url("/missing.jpg"),
        fw::Path::fromCarried(dir.filePath(QStringLiteral("no/such.jpg"))), 80, kLimit);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

// An answer over the limit fails as soon as that shows, whether its length is announced or it
// simply does not end; one at the limit is taken whole.
TEST(Http, AnAnswerOverItsLimitFails) {
    constexpr qint64 limit = 64 * 1024;
    HttpServer server;
    server.stream("/endless", HttpServer::endlessHead(), QByteArray(16 * 1024, 'x'), -1, 0);
    server.stream("/announced",
                  "HTTP/1.1 200 OK\r\nContent-Length: 999999999\r\nConnection: close\r\n\r\n",
                  QByteArray(16 * 1024, 'x'), -1, 0);
    server.answer("/exact", HttpServer::response(200, QByteArray(limit, 'e')));
    server.answer("/over", HttpServer::response(200, QByteArray(limit + 1, 'o')));
    for (const char* path : {"/endless", "/announced", "/over"}) {
        SCOPED_TRACE(path);
        QTemporaryDir dir;
        const fw::HttpResult file = fw::httpGetFile(
            server.url(path), fw::Path::fromCarried(dir.filePath(QStringLiteral("pic.jpg"))), 80,
            limit);
        EXPECT_FALSE(file.ok);
        EXPECT_EQ(file.error, QStringLiteral("the answer is larger than 65536 bytes"));
        EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(' ').toStdString();

        fw::HTTPSocket socket;
        EXPECT_EQ(socket.Get(server.url(path), 80, limit), QString());
        EXPECT_FALSE(socket.lastResult().ok);
        EXPECT_EQ(socket.lastResult().error, file.error);
    }
    // The peer was stopped near the limit: what it sent is the read buffer and the socket
    // buffers of either side, not an endless stream.
    EXPECT_EQ(server.streamsDropped("/endless"), 2);
    EXPECT_LT(server.streamedBytes("/endless"), 2 * 8 * 1024 * 1024);
    EXPECT_EQ(server.streamsDropped("/announced"), 2);

    const fw::HttpResult exact = fw::httpGetPage(server.url("/exact"), 80, limit);
    EXPECT_TRUE(exact.ok) << exact.error.toStdString();
    EXPECT_EQ(exact.text.size(), limit);
}

// A header is limited as a body is: one total of header bytes per answer, the same for every
// request. An endless line, endlessly many lines or one header past the total fail at once, as
// an answer over its limit does; a normal answer with many headers arrives.
TEST(Http, AHeaderOverItsLimitFails) {
    HttpServer server;
    const QByteArray status = "HTTP/1.1 200 OK\r\n";
    server.stream("/one-line", status + "X-Endless: ", QByteArray(16 * 1024, 'h'), -1, 0);
    server.stream("/many-lines", status, "X-More: 0123456789abcdef\r\n", -1, 0);
    server.stream("/status-line", "HTTP/1.1 200 ", QByteArray(16 * 1024, 's'), -1, 0);
    const QByteArray big = "X-Big: " + QByteArray(fw::kMaxHeaderBytes, 'b') + "\r\n";
    server.answer("/over", HttpServer::response(200, "body", big));
    QByteArray many;
    for (int i = 0; i < 200; ++i) {
        many += "X-Header-" + QByteArray::number(i) + ": value\r\n";
    }
    server.answer("/normal", HttpServer::response(200, "body", many));
    const QString tooLarge =
        QStringLiteral("the answer's header is larger than %1 bytes").arg(fw::kMaxHeaderBytes);
    for (const char* path : {"/one-line", "/many-lines", "/status-line", "/over"}) {
        SCOPED_TRACE(path);
        QTemporaryDir dir;
        const fw::HttpResult file = fw::httpGetFile(
            server.url(path), fw::Path::fromCarried(dir.filePath(QStringLiteral("pic.jpg"))), 80,
            kLimit);
        EXPECT_FALSE(file.ok);
        EXPECT_EQ(file.error, tooLarge);
        EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(' ').toStdString();
        const fw::HttpResult page = fw::httpGetPage(server.url(path), 80, kLimit);
        EXPECT_FALSE(page.ok);
        EXPECT_EQ(page.error, tooLarge);
        EXPECT_TRUE(page.text.isEmpty());
    }
    for (const QByteArray path : {"/one-line", "/many-lines", "/status-line"}) {
        EXPECT_EQ(server.streamsDropped(path), 2) << path.constData();
        EXPECT_LT(server.streamedBytes(path), 2 * 8 * 1024 * 1024) << path.constData();
    }
    const fw::HttpResult normal = fw::httpGetPage(server.url("/normal"), 80, kLimit);
    EXPECT_TRUE(normal.ok) << normal.error.toStdString();
    EXPECT_EQ(normal.text, QStringLiteral("body"));
}

// What the answer's framing says goes: a chunked body is put together, an interim answer passed
// over, a body that runs to the close taken whole, and a redirect's own body left out.
TEST(Http, AnswersAreReadByTheirFraming) {
    HttpServer server;
    server.answer("/chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                              "5\r\nhello\r\n7;ext=1\r\n, world\r\n0\r\nX-Trailer: t\r\n\r\n");
    server.answer("/interim", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n"
                              "Content-Length: 2\r\n\r\nok");
    server.answer("/to-close", "HTTP/1.0 200 OK\r\n\r\nuntil the close");
    server.answer("/hop", HttpServer::response(302, "redirect page", "Location: /to-close\r\n"));
    server.answer("/bad-chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                "zz\r\nhello\r\n0\r\n\r\n");
    server.answer("/not-http", "SSH-2.0-OpenSSH\r\n\r\n");
    const struct {
        const char* path;
        const char* text; // nullptr: a failure
    } cases[] = {
        {"/chunked", "hello, world"}, {"/interim", "ok"},      {"/to-close", "until the close"},
        {"/hop", "until the close"},  {"/bad-chunk", nullptr}, {"/not-http", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const fw::HttpResult page = fw::httpGetPage(server.url(c.path), 80, kLimit);
        EXPECT_EQ(page.ok, c.text != nullptr) << page.error.toStdString();
        EXPECT_EQ(page.text, c.text ? QString::fromLatin1(c.text) : QString());
    }
}

// The time-out counts silence, not the whole transfer, and a slow link's rate is enough.
TEST(Http, ASlowButSteadyAnswerArrivesAndASilenceEndsIt) {
    HttpServer server;
    // 25 KB every half second (50 KB/s), eight times: four seconds in all against a time-out of
    // two.
    const QByteArray piece(25 * 1000, 's');
    server.stream("/steady", HttpServer::endlessHead(), piece, 8, 500);
    // A first piece, then three and a half seconds of nothing.
    server.stream("/stalls", HttpServer::endlessHead(), "0123456789\n", 2, 3500);

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("steady.jpg"));
    const fw::HttpResult file =
        fw::httpGetFile(server.url("/steady"), fw::Path::fromCarried(target), 2, kLimit);
    EXPECT_TRUE(file.ok) << file.error.toStdString();
    QFile arrived(target);
    ASSERT_TRUE(arrived.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arrived.readAll() == piece.repeated(8));

    const fw::HttpResult stalled = fw::httpGetFile(
        server.url("/stalls"), fw::Path::fromCarried(dir.filePath(QStringLiteral("stalls.jpg"))), 2,
        kLimit);
    EXPECT_FALSE(stalled.ok);
    EXPECT_EQ(stalled.error, QStringLiteral("nothing arrived for 2 s"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("steady.jpg")});
    EXPECT_FALSE(fw::httpGetPage(server.url("/stalls"), 2, kLimit).ok);
}

// A body that trickles is never silent, but it falls below the lowest rate in its first span of
// the time-out, whether its length was announced or it comes in chunks: the request fails long
// before the server is done, and the page is empty.
TEST(Http, ABodyThatTricklesFailsByItsRate) {
    constexpr qint64 limit = 16 << 20; // room for the ten megabytes announced
    HttpServer server;
    // A hundred seconds each against a time-out of one.
    server.stream("/announced",
                  "HTTP/1.1 200 OK\r\nContent-Length: 10000000\r\nConnection: close\r\n\r\n", "x",
                  2000, 50);
    server.stream("/chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "1\r\nx\r\n",
                  2000, 50);
    const QString slow = QStringLiteral("the answer came slower than %1 bytes a second for 1 s")
                             .arg(fw::kLowestRateBytes);
    for (const QByteArray path : {"/announced", "/chunked"}) {
        SCOPED_TRACE(path.constData());
        QTemporaryDir dir;
        const fw::HttpResult file = fw::httpGetFile(
            server.url(QString::fromLatin1(path)),
            fw::Path::fromCarried(dir.filePath(QStringLiteral("pic.jpg"))), 1, limit);
        EXPECT_FALSE(file.ok);
        EXPECT_EQ(file.error, slow) << file.error.toStdString();
        EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(' ').toStdString();
        const fw::HttpResult page =
            fw::httpGetPage(server.url(QString::fromLatin1(path)), 1, limit);
        EXPECT_FALSE(page.ok);
        EXPECT_EQ(page.error, slow);
        EXPECT_TRUE(page.text.isEmpty());
        EXPECT_TRUE(runUntil([&] { return server.streamsDropped(path) == 2; }));
    }
    // Two requests of about a second each: some forty pieces a path, far from two thousand.
    EXPECT_LT(server.streamedBytes("/announced"), 400);
    EXPECT_LT(server.streamedBytes("/chunked"), 400 * 6);
}

// Each byte of a header that trickles is a sign of life, but the header as a whole has the
// time-out from the request's start: the request fails long before the server is done.
TEST(Http, AHeaderThatTricklesFailsAtTheTimeout) {
    HttpServer server;
    // Twenty seconds each against a time-out of one.
    server.stream("/byte-drip", "HTTP/1.1 200 OK\r\nX-Drip: ", "x", 400, 50);
    server.stream("/line-drip", "HTTP/1.1 200 OK\r\n", "X-Drip: 1\r\n", 100, 200);
    const QString late = QStringLiteral("the answer's header did not arrive within 1 s");
    for (const QByteArray path : {"/byte-drip", "/line-drip"}) {
        SCOPED_TRACE(path.constData());
        QTemporaryDir dir;
        const fw::HttpResult file = fw::httpGetFile(
            server.url(QString::fromLatin1(path)),
            fw::Path::fromCarried(dir.filePath(QStringLiteral("pic.jpg"))), 1, kLimit);
        EXPECT_FALSE(file.ok);
        EXPECT_EQ(file.status, 0);
        EXPECT_EQ(file.error, late);
        EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(' ').toStdString();
        const fw::HttpResult page =
            fw::httpGetPage(server.url(QString::fromLatin1(path)), 1, kLimit);
        EXPECT_FALSE(page.ok);
        EXPECT_EQ(page.error, late);
        // Both connections were given up while the server still had most of its header to send.
        EXPECT_TRUE(runUntil([&] { return server.streamsDropped(path) == 2; }));
    }
    EXPECT_LT(server.streamedBytes("/byte-drip"), 200);
    EXPECT_LT(server.streamedBytes("/line-drip"), 50 * 11);
}

TEST(Http, AThreadWaitingOnARequestLetsTheGuiRun) {
    HttpServer server;
    server.answer("/list", HttpServer::response(200, "a\nb\n"));
    int ticks = 0;
    bool sawWaiting = false;
    fw::Thread* worker = nullptr;
    fw::Timer timer(10, fw::TimerMode::Multiple, true);
    timer.setAction([&] {
        ++ticks;
        sawWaiting = sawWaiting || (worker && worker->State() == fw::Thread::Waiting);
    });
    int ticksDuringWait = -1;
    fw::HttpResult hung;
    fw::HttpResult list;
    FnThread t([&] {
        const int before = ticks;
        hung = fw::httpGetPage(server.url("/hang"), 1, kLimit);
        ticksDuringWait = ticks - before;
        list = fw::httpGetPage(server.url("/list"), 80, kLimit);
    });
    worker = &t;
    t.Run();
    ASSERT_TRUE(runUntil([&] { return t.State() == fw::Thread::NotRunning; }));
    EXPECT_FALSE(hung.ok);
    EXPECT_EQ(hung.status, 0);
    EXPECT_GE(ticksDuringWait, 3);
    EXPECT_TRUE(sawWaiting);
    EXPECT_TRUE(list.ok);
    EXPECT_EQ(list.text, QStringLiteral("a\nb\n"));
}

TEST(Http, KillingAThreadThatWaitsOnADownloadLeavesNoFile) {
    HttpServer server;
    QTemporaryDir dir;
    bool returned = false;
    FnThread t([&] {
        fw::httpGetFile(server.url("/hang"),
                        fw::Path::fromCarried(dir.filePath(QStringLiteral("pic.jpg"))), 80, kLimit);
        returned = true;
    });
    t.Run();
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    EXPECT_EQ(t.State(), fw::Thread::Waiting);
    t.Kill();
    EXPECT_EQ(t.State(), fw::Thread::NotRunning);
    EXPECT_FALSE(returned);
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

TEST(WebService, OneBaseAddressWithOverrides) {
    fw::setWebServiceBase({});
    qunsetenv("SKYLOOM_WEB_BASE");
    EXPECT_TRUE(fw::webServiceBase().startsWith(QStringLiteral("http://")));
    EXPECT_FALSE(fw::webServiceBase().endsWith(QLatin1Char('/')));

    qputenv("SKYLOOM_WEB_BASE", "http://127.0.0.1:8080/");
    EXPECT_EQ(fw::webServiceBase(), QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(fw::webServiceUrl(QStringLiteral("/files/SL/Skyloom6.cfg")),
              QStringLiteral("http://127.0.0.1:8080/files/SL/Skyloom6.cfg"));
    EXPECT_EQ(fw::webServiceUrl(QStringLiteral("fxlist.php")),
              QStringLiteral("http://127.0.0.1:8080/fxlist.php"));

    fw::setWebServiceBase(QStringLiteral("http://127.0.0.1:9/svc/"));
    EXPECT_EQ(fw::webServiceBase(), QStringLiteral("http://127.0.0.1:9/svc"));
    fw::setWebServiceBase({});
    EXPECT_EQ(fw::webServiceBase(), QStringLiteral("http://127.0.0.1:8080"));
    qunsetenv("SKYLOOM_WEB_BASE");
}

} // namespace
