// A window outlives every handler that runs on it, whatever the handler does to let events run
// and whether or not it holds a WindowWait; a request under a WindowWait is given up, its
// connection closed, as soon as the window closes.
#include "platform/controls_buttons.h"
#include "platform/http.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "tests/support/httpserver.h"
#include "tests/support/waits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

enum class Way { ProcessEvents, Sleep, WaiterWait, Request };
enum class Source { Button, MenuBar, Timer };

struct Row {
    Way way;
    bool held; // the handler holds a WindowWait for its window
    Source source = Source::Button;
};

const char* name(Way way) {
    switch (way) {
    case Way::ProcessEvents:
        return "processEvents";
    case Way::Sleep:
        return "Sleep";
    case Way::WaiterWait:
        return "Waiter";
    case Way::Request:
        return "request";
    }
    return "";
}

const char* name(Source source) {
    switch (source) {
    case Source::Button:
        return "button";
    case Source::MenuBar:
        return "menubar";
    case Source::Timer:
        return "timer";
    }
    return "";
}

// Lets events run as the row says. Without a WindowWait nothing ends the wait early, so it is
// short; with one it would last 5 s unless the window's closing ends it.
void letEventsRun(Way way, bool held, testsupport::HttpServer& server) {
    const int ms = held ? 5000 : 100;
    switch (way) {
    case Way::ProcessEvents:
        for (int pass = 0; pass < 20; ++pass) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
        break;
    case Way::Sleep:
        fw::Thread::Sleep(ms);
        break;
    case Way::WaiterWait: {
        fw::Waiter never;
        never.wait(ms);
        break;
    }
    case Way::Request:
        if (!held) {
            QTimer::singleShot(ms, [&server] { server.releaseHeld(); });
        }
        fw::httpGetPage(server.url(QStringLiteral("/page")), 80, 1000);
        break;
    }
}

class HandlerLifetime : public ::testing::TestWithParam<Row> {};

// The handler closes its own window, lets events run, forces the deletions Qt would deliver
// meanwhile, and then touches the window: it is still there, and goes once the handler is over.
TEST_P(HandlerLifetime, TheWindowOutlivesItsHandler) {
    const Row row = GetParam();
    testsupport::HttpServer server;
    server.hold(true);
    server.answer("/page", 200, "page");

    auto* w = new fw::Window(160, 80);
    auto* button = w->add<fw::PushButton>(QStringLiteral("btnGo"), {5, 5, 60, 22});
    w->Show();
    const QPointer<fw::Window> alive(w);
    bool over = false;
    bool outlived = false;
    bool ended = false;
    qint64 waited = 0;
    const std::function<void()> handler = [&] {
        std::optional<fw::WindowWait> hold;
        if (row.held) {
            hold.emplace(w, fw::WindowWait::Input::Open);
        }
        QTimer::singleShot(0, [w] { w->Close(); });
        QElapsedTimer clock;
        clock.start();
        letEventsRun(row.way, row.held, server);
        waited = clock.elapsed();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        outlived = !alive.isNull() && w->isClosed();
        if (outlived) {
            button->setCaption(QStringLiteral("done")); // the window and its controls are whole
        }
        ended = hold && hold->ended();
        over = true;
    };

    button->Action = handler;
    std::unique_ptr<fw::WindowTimer> timer;
    auto root = std::make_shared<fw::MenuItem>();
    root->Append(QStringLiteral("Options"))->Append(QStringLiteral("Go"))->Action = [&] {
        handler();
        return true;
    };
    w->setMenuBar(root);
    switch (row.source) {
    case Source::Button:
        QTimer::singleShot(0, [button] { button->Push(); });
        break;
    case Source::MenuBar:
        QTimer::singleShot(
            0, [w] { w->menuBarWidget()->actions().at(0)->menu()->actions().at(0)->trigger(); });
        break;
    case Source::Timer:
        timer = std::make_unique<fw::WindowTimer>(w, 1, fw::TimerMode::Single);
        timer->setAction(handler);
        break;
    }
    ASSERT_TRUE(testsupport::runUntil([&] { return over; }, 20000));
    EXPECT_TRUE(outlived);
    if (row.held) {
        EXPECT_TRUE(ended);
        EXPECT_LT(waited, 1000) << "the wait did not end with the window";
    }
    EXPECT_TRUE(testsupport::runUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return alive.isNull();
        },
        2000))
        << "the closed window was not deleted after its handler";
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return std::string(name(info.param.way)) + (info.param.held ? "_held_" : "_free_") +
           name(info.param.source);
}

INSTANTIATE_TEST_SUITE_P(Ways, HandlerLifetime,
                         ::testing::Values(Row{Way::ProcessEvents, false},
                                           Row{Way::ProcessEvents, true}, Row{Way::Sleep, false},
                                           Row{Way::Sleep, true}, Row{Way::WaiterWait, false},
                                           Row{Way::WaiterWait, true}, Row{Way::Request, false},
                                           Row{Way::Request, true},
                                           Row{Way::ProcessEvents, false, Source::MenuBar},
                                           Row{Way::Sleep, true, Source::MenuBar},
                                           Row{Way::ProcessEvents, false, Source::Timer},
                                           Row{Way::WaiterWait, true, Source::Timer}),
                         rowName);

// A request that waits under a WindowWait is given up as soon as its window closes: it returns
// within a second, fails, and the server sees its connection closed; the answer that comes
// later lands nowhere.
TEST(HandlerLifetime, AHeldRequestIsAbortedAndItsConnectionClosedWhenItsWindowCloses) {
    testsupport::HttpServer server;
    server.hold(true);
    server.answer("/page", 200, "late");
    auto* w = new fw::Window(120, 80); // deleted once closed
    w->Show();
    fw::HttpResult result;
    qint64 returnedAfter = -1;
    qint64 droppedAfter = -1;
    QElapsedTimer sinceClose;
    QTimer::singleShot(0, [&] {
        const fw::WindowWait busy(w, fw::WindowWait::Input::Blocked);
        // Closed once the request is in the server's hands.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (server.heldCount() > 0 && !w->isClosed()) {
                sinceClose.start();
                w->Close();
            }
        });
        poll.start(5);
        result = fw::httpGetPage(server.url(QStringLiteral("/page")), 80, 1000);
        returnedAfter = sinceClose.isValid() ? sinceClose.elapsed() : -1;
        EXPECT_TRUE(busy.ended());
    });
    ASSERT_TRUE(testsupport::runUntil([&] { return returnedAfter >= 0; }, 20000));
    EXPECT_LT(returnedAfter, 1000);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.text.isEmpty());
    EXPECT_TRUE(testsupport::runUntil(
        [&] {
            if (server.heldDropped() == 1 && droppedAfter < 0) {
                droppedAfter = sinceClose.elapsed();
            }
            return droppedAfter >= 0;
        },
        5000));
    EXPECT_LT(droppedAfter, 1000) << "the connection stayed open";
    server.releaseHeld(); // too late: nobody reads it
    EXPECT_TRUE(result.text.isEmpty());
}

} // namespace
