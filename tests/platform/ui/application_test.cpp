// The one call of every handler and the application's last catch, and its handler count: a
// failure that leaves a handler, however the framework bound it, is told once and logged, and
// the program goes on; a thread's kill passes through untouched; an event delivered on another
// OS thread is no handler of the interface.
#include "platform/ui/application.h"

#include "platform/core/exceptions.h"
#include "platform/core/thread.h"
#include "platform/core/timer.h"
#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/menu.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/window.h"
#include "tests/platform/core/fnthread.h"
#include "tests/support/waits.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using testsupport::runUntil;

// An object whose events run a function.
class Receiver : public QObject {
public:
    explicit Receiver(std::function<void()> onEvent) : onEvent_(std::move(onEvent)) {}
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            onEvent_();
            return true;
        }
        return QObject::event(e);
    }

private:
    std::function<void()> onEvent_;
};

// A window whose Close event fails.
class FailingWindow : public fw::Window {
public:
    explicit FailingWindow(std::function<void()> fail)
        : fw::Window(120, 60), fail_(std::move(fail)) {}
    bool closed = false;

protected:
    void Event_Close() override {
        closed = true;
        fail_();
    }

private:
    std::function<void()> fail_;
};

struct Source {
    const char* name;
    // Makes the failure arrive through one way of dispatch; true once it has been delivered.
    std::function<void(std::function<void()> fail, bool& delivered)> deliver;
};

TEST(Barrier, AFailureLeavingAnyHandlerIsToldOnceAndLoggedAndTheProgramGoesOn) {
    const Source sources[] = {
        {"posted call",
         [](std::function<void()> fail, bool& delivered) {
             QMetaObject::invokeMethod(
                 qApp, [fail] { fail(); }, Qt::QueuedConnection);
             QMetaObject::invokeMethod(
                 qApp, [&delivered] { delivered = true; }, Qt::QueuedConnection);
             EXPECT_TRUE(runUntil([&] { return delivered; }));
         }},
        {"timer",
         [](std::function<void()> fail, bool& delivered) {
             fw::Timer timer(1, fw::TimerMode::Single, true);
             timer.setAction([fail, &delivered] {
                 delivered = true;
                 fail();
             });
             EXPECT_TRUE(runUntil([&] { return delivered; }));
         }},
        {"sent event",
         [](std::function<void()> fail, bool& delivered) {
             Receiver receiver(fail);
             QEvent event(QEvent::User);
             EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
             delivered = true; // the sender goes on
         }},
        {"button",
         [](std::function<void()> fail, bool& delivered) {
             fw::Window w(120, 60);
             auto* button = w.add<fw::PushButton>(QStringLiteral("btnGo"), {5, 5, 60, 22});
             button->Action = [fail, &delivered] {
                 delivered = true;
                 fail();
             };
             button->Push();
         }},
        {"menu-bar item",
         [](std::function<void()> fail, bool& delivered) {
             fw::Window w(120, 60);
             auto root = std::make_shared<fw::MenuItem>();
             root->Append(QStringLiteral("Options"))->Append(QStringLiteral("Go"))->Action =
                 [fail, &delivered] {
                     delivered = true;
                     fail();
                     return true;
                 };
             w.setMenuBar(root);
             w.menuBarWidget()->actions().at(0)->menu()->actions().at(0)->trigger();
         }},
        {"window event",
         [](std::function<void()> fail, bool& delivered) {
             // Closed windows are deleted by the framework once no handler runs.
             auto* w = new FailingWindow(fail);
             w->Show();
             w->Close();
             delivered = w->closed;
         }},
        {"call later",
         [](std::function<void()> fail, bool& delivered) {
             fw::callLater(0, [fail, &delivered] {
                 delivered = true;
                 fail();
             });
             EXPECT_TRUE(runUntil([&] { return delivered; }));
         }},
        {"text field",
         [](std::function<void()> fail, bool& delivered) {
             fw::Window w(120, 60);
             auto* field = w.add<fw::TextField>(QStringLiteral("txt"), {5, 5, 60, 22});
             field->EditingEnded = [fail, &delivered] {
                 delivered = true;
                 fail();
             };
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QCoreApplication::sendEvent(field->widget(), &press);
         }},
        {"start before the event loop",
         [](std::function<void()> fail, bool& delivered) {
             EXPECT_TRUE(fw::runAsHandler([] {}));
             EXPECT_FALSE(fw::runAsHandler(fail));
             delivered = true;
         }},
    };
    const std::pair<const char*, std::function<void()>> failures[] = {
        {"Skyloom could not finish this: not written over, as it could not be read: /x/é.lst",
         [] {
             throw fw::IOException(QStringLiteral("not written over, as it could not be read: "
                                                  "/x/é.lst"));
         }},
        {"Skyloom could not finish this: vector::_M_range_check",
         [] {
             throw std::out_of_range("vector::_M_range_check");
         }},
    };
    for (const Source& source : sources) {
        for (const auto& [text, fail] : failures) {
            const fw::MessageRecorder told;
            QStringList logged;
            const fw::ScopedFailureLog log([&](const QString& line) { logged << line; });
            bool delivered = false;
            source.deliver(fail, delivered);
            EXPECT_TRUE(delivered) << source.name;
            ASSERT_EQ(told.messages().size(), 1u) << source.name << ": " << text;
            EXPECT_EQ(told.messages().front().text, QString::fromUtf8(text)) << source.name;
            EXPECT_EQ(logged, QStringList{QString::fromUtf8(text)}) << source.name;
            EXPECT_FALSE(fw::handlerRuns()) << source.name;
        }
    }
}

// A thread killed inside a handler that its body delivered unwinds through the dispatch to its
// own end: nothing is told and the body does not go on after the event.
TEST(Barrier, AThreadsKillPassesThroughUntouched) {
    const fw::MessageRecorder told;
    bool inHandler = false;
    bool wentOn = false;
    Receiver waiting([&] {
        inHandler = true;
        // Never woken: only the kill ends the wait.
        fw::Waiter never;
        never.wait(-1);
    });
    testutil::FnThread thread([&] {
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&waiting, &event);
        wentOn = true;
    });
    thread.Run();
    ASSERT_TRUE(runUntil([&] { return inHandler; }));
    thread.Kill();
    EXPECT_EQ(thread.State(), fw::Thread::NotRunning);
    EXPECT_FALSE(wentOn);
    EXPECT_TRUE(told.messages().empty());
}

// An OS thread doing pixel work may deliver events to its own objects; that neither counts as a
// handler of the interface thread nor runs the interface's put-off work over there.
TEST(HandlerCount, AWorkerThreadsEventIsNoHandlerOfTheInterface) {
    std::atomic<bool> inside{false};
    std::atomic<bool> checked{false};
    std::atomic<int> depthThere{-1};
    std::thread worker([&] {
        Receiver receiver([&] {
            depthThere = fw::handlerDepth();
            inside = true;
            while (!checked) {
                std::this_thread::yield();
            }
        });
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&receiver, &event);
    });
    while (!inside) {
        std::this_thread::yield();
    }
    EXPECT_EQ(fw::handlerDepth(), 0);
    EXPECT_FALSE(fw::handlerRuns());
    // Queued while an interface handler runs: it must wait for that one, and run here.
    std::thread::id ranOn;
    int runs = 0;
    {
        const fw::HandlerScope interfaceHandler;
        fw::whenNoHandlerRuns([&] {
            ranOn = std::this_thread::get_id();
            ++runs;
        });
        checked = true;
        worker.join(); // the worker's event has ended meanwhile
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(depthThere, 0);

    // Work a worker queues reaches the interface thread.
    bool handedOver = false;
    std::thread::id handedOn;
    std::thread([&] {
        fw::whenNoHandlerRuns([&] {
            handedOn = std::this_thread::get_id();
            handedOver = true;
        });
    }).join();
    EXPECT_TRUE(runUntil([&] { return handedOver; }));
    EXPECT_EQ(handedOn, std::this_thread::get_id());
}

} // namespace
