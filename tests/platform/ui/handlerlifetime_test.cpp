// A window outlives every handler, whatever the handler does to let events run, whoever bound
// it, whichever window it closes and whether or not it holds a WindowWait; a request under a
// WindowWait is given up, its connection closed, as soon as the window closes.
#include "platform/core/http.h"
#include "platform/ui/controls_buttons.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "tests/support/httpserver.h"
#include "tests/support/waits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

enum class Way { ProcessEvents, OwnLoop, Sleep, WaiterWait, Request };
// Button: the framework's control event; PlainConnect: a QObject::connect on a widget's signal;
// OtherWindow: a button of another window closes this one.
enum class Source { Button, MenuBar, Timer, PlainConnect, OtherWindow };

struct Row {
    Way way;
    bool held; // the handler holds a WindowWait for its window
    Source source = Source::Button;
};

const char* name(Way way) {
    switch (way) {
    case Way::ProcessEvents:
        return "processEvents";
    case Way::OwnLoop:
        return "ownLoop";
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
    case Source::PlainConnect:
        return "plainConnect";
    case Source::OtherWindow:
        return "otherWindow";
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
    case Way::OwnLoop: {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        break;
    }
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

// The handler closes a window (its own, or another's), lets events run, forces the deletions Qt
// would deliver meanwhile, and then touches the window: it is still there, and goes once the
// handler is over.
TEST_P(HandlerLifetime, TheWindowOutlivesItsHandler) {
    const Row row = GetParam();
    testsupport::HttpServer server;
    server.hold(true);
    server.answer("/page", 200, "page");

    auto* w = new fw::Window(160, 80);
    auto* button = w->add<fw::PushButton>(QStringLiteral("btnGo"), {5, 5, 60, 22});
    w->Show();
    // The window the handler closes: its own, or one that it does not run on.
    fw::Window* closing = row.source == Source::OtherWindow ? new fw::Window(120, 60) : w;
    auto* probe = closing->add<fw::PushButton>(QStringLiteral("btnProbe"), {5, 30, 60, 22});
    closing->Show();
    const QPointer<fw::Window> alive(closing);
    const QPointer<fw::Window> handlerWindow(w);
    bool over = false;
    bool outlived = false;
    bool ended = false;
    qint64 waited = 0;
    const std::function<void()> handler = [&] {
        std::optional<fw::WindowWait> hold;
        if (row.held) {
            hold.emplace(closing, fw::WindowWait::Input::Open);
        }
        QTimer::singleShot(0, [closing] { closing->Close(); });
        QElapsedTimer clock;
        clock.start();
        letEventsRun(row.way, row.held, server);
        waited = clock.elapsed();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        outlived = !alive.isNull() && closing->isClosed();
        if (outlived) {
            probe->setCaption(QStringLiteral("done")); // the window and its controls are whole
        }
        ended = hold && hold->ended();
        over = true;
    };

    std::unique_ptr<fw::Timer> timer;
    auto root = std::make_shared<fw::MenuItem>();
    root->Append(QStringLiteral("Options"))->Append(QStringLiteral("Go"))->Action = [&] {
        handler();
        return true;
    };
    w->setMenuBar(root);
    switch (row.source) {
    case Source::Button:
    case Source::OtherWindow:
        button->Action = handler;
        QTimer::singleShot(0, [button] { button->Push(); });
        break;
    case Source::MenuBar:
        QTimer::singleShot(
            0, [w] { w->menuBarWidget()->actions().at(0)->menu()->actions().at(0)->trigger(); });
        break;
    case Source::Timer:
        timer = std::make_unique<fw::Timer>(1, fw::TimerMode::Single);
        timer->setAction(handler);
        break;
    case Source::PlainConnect: {
        auto* plain = new QPushButton(w->content());
        QObject::connect(plain, &QPushButton::clicked, plain, handler);
        QTimer::singleShot(0, plain, [plain] { plain->click(); });
        break;
    }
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
    delete handlerWindow.data();
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return std::string(name(info.param.way)) + (info.param.held ? "_held_" : "_free_") +
           name(info.param.source);
}

INSTANTIATE_TEST_SUITE_P(Ways, HandlerLifetime,
                         ::testing::Values(Row{Way::ProcessEvents, false},
                                           Row{Way::ProcessEvents, true}, Row{Way::OwnLoop, false},
                                           Row{Way::Sleep, false}, Row{Way::Sleep, true},
                                           Row{Way::WaiterWait, false}, Row{Way::WaiterWait, true},
                                           Row{Way::Request, false}, Row{Way::Request, true},
                                           Row{Way::ProcessEvents, false, Source::MenuBar},
                                           Row{Way::Sleep, true, Source::MenuBar},
                                           Row{Way::ProcessEvents, false, Source::Timer},
                                           Row{Way::WaiterWait, true, Source::Timer},
                                           Row{Way::Sleep, false, Source::PlainConnect},
                                           Row{Way::ProcessEvents, false, Source::PlainConnect},
                                           Row{Way::OwnLoop, false, Source::PlainConnect},
                                           Row{Way::WaiterWait, false, Source::PlainConnect},
                                           Row{Way::Sleep, false, Source::OtherWindow},
                                           Row{Way::ProcessEvents, false, Source::OtherWindow},
                                           Row{Way::WaiterWait, true, Source::OtherWindow}),
                         rowName);

// Once its window is closed (it still exists while a handler runs), neither its controls nor its
// menu-bar items run a handler.
TEST(HandlerLifetime, AClosedWindowRunsNoHandlerOfItsControlsOrMenuBar) {
    auto* w = new fw::Window(160, 80);
    auto* button = w->add<fw::PushButton>(QStringLiteral("btnGo"), {5, 5, 60, 22});
    int ran = 0;
    button->Action = [&] {
        ++ran;
    };
    auto root = std::make_shared<fw::MenuItem>();
    root->Append(QStringLiteral("Options"))->Append(QStringLiteral("Go"))->Action = [&] {
        ++ran;
        return true;
    };
    w->setMenuBar(root);
    w->Show();
    const QPointer<fw::Window> alive(w);
    bool over = false;
    QTimer::singleShot(0, [&] {
        w->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(alive.isNull());
        button->Push();
        w->menuBarWidget()->actions().at(0)->menu()->actions().at(0)->trigger();
        over = true;
    });
    ASSERT_TRUE(testsupport::runUntil([&] { return over; }, 5000));
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(testsupport::runUntil([&] { return alive.isNull(); }, 2000));
}

// A thread body parked at a yield, inside a handler of its own or outside every handler.
class ParkedBody : public fw::Thread {
public:
    explicit ParkedBody(bool inHandler) : inHandler_(inHandler) {}
    ~ParkedBody() override { Kill(); }
    int depthAtStart = -1;
    bool parked = false;
    fw::Waiter release;

protected:
    void Event_Run() override {
        depthAtStart = fw::handlerDepth();
        std::optional<fw::HandlerScope> handler;
        if (inHandler_) {
            handler.emplace();
        }
        parked = true;
        release.wait(-1);
    }

private:
    bool inHandler_;
};

// A thread body counts its own handlers, apart from the interface thread's: a window closed
// while a body is parked inside a handler stays until that handler is over; a body parked outside
// every handler holds no window.
TEST(HandlerLifetime, AThreadBodyParkedInsideAHandlerHoldsClosedWindows) {
    for (const bool inHandler : {false, true}) {
        SCOPED_TRACE(inHandler ? "inside a handler" : "outside every handler");
        ParkedBody body(inHandler);
        auto* w = new fw::Window(120, 60);
        w->Show();
        const QPointer<fw::Window> alive(w);
        body.Run();
        ASSERT_TRUE(testsupport::runUntil([&] { return body.parked; }, 5000));
        // Its first slice ran inside the scheduler's timer event, which is not its own.
        EXPECT_EQ(body.depthAtStart, 0);
        w->Close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(alive.isNull(), !inHandler);
        body.release.wake();
        EXPECT_TRUE(testsupport::runUntil(
            [&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return alive.isNull() && body.State() == fw::Thread::NotRunning;
            },
            5000));
    }
}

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
