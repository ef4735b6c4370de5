/*
 * Checks cooperative threads that all run on the GUI thread and change over only where a body
 * yields, sleeps, waits or ends. Each test starts bodies with Run, lets them proceed through
 * runUntil, and then compares counters and flags that the bodies set. Bodies and test share these
 * locals by reference without locks, which works because only one of them runs at a time. The
 * locals must be declared before the thread that uses them, since destroying a parked thread still
 * unwinds its stack and may touch them.
 */
#include "platform/core/thread.h"
#include "platform/core/timer.h"

#include "tests/platform/core/fnthread.h"
#include "tests/support/waits.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using testsupport::runUntil;
using testutil::FnThread;

// Records Qt warnings while it lives.
class WarningRecorder {
public:
    // The pointer is set before the handler is installed, so the first message already finds its
    // recorder. Only one recorder may live at a time: a second one would clear the shared pointer
    // when it ends.
    WarningRecorder() {
        instance() = this;
        previous_ = qInstallMessageHandler(&WarningRecorder::handle);
    }
    // Undone in reverse order: the old handler is back before the pointer is cleared.
    ~WarningRecorder() {
        qInstallMessageHandler(previous_);
        instance() = nullptr;
    }
    QStringList messages;

private:
    // Qt takes a plain function as handler, which has no object of its own, so the live recorder
    // is reached through this static pointer. It is returned by reference so that the constructor
    // and destructor can assign it.
    static WarningRecorder*& instance() {
        static WarningRecorder* current = nullptr;
        return current;
    }
    // Keeps warnings and worse, and drops debug and info messages. Nothing is passed on to the
    // previous handler, so recorded messages do not reach the usual output.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg && instance() != nullptr) {
            instance()->messages << text;
        }
    }
    QtMessageHandler previous_ = nullptr;
};

bool onGuiThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Keeps the thread busy until its slice is over, so that its next yield hands over.
void usePastTheSlice() {
    // Spins instead of sleeping, because a sleep would itself give way to other threads. The loop
    // ends only when the elapsed time is greater than the slice, not equal to it.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= fw::kYieldSliceMs) {
    }
}

TEST(Thread, TwoThreadsInterleaveOnTheGuiThread) {
    QStringList log;
    bool allOnGui = true;
    auto body = [&](const QString& name) {
        // The name is copied because the parameter is gone by the time the body runs; the log and
        // the flag outlive the threads and are taken by reference.
        return [&, name] {
            for (int i = 1; i <= 3; ++i) {
                allOnGui = allOnGui && onGuiThread();
                log << name + QString::number(i);
                usePastTheSlice();
                fw::yieldThread();
            }
        };
    };
    FnThread a(body(QStringLiteral("A")));
    FnThread b(body(QStringLiteral("B")));
    a.Run();
    b.Run();
    EXPECT_EQ(a.State(), fw::Thread::Running);
    ASSERT_TRUE(runUntil([&] {
        return a.State() == fw::Thread::NotRunning && b.State() == fw::Thread::NotRunning;
    }));
    // Each step uses up its slice, so each yield hands over, and the two take turns in the order
    // they were started.
    EXPECT_EQ(log, QStringList({"A1", "B1", "A2", "B2", "A3", "B3"}));
    EXPECT_TRUE(allOnGui);
}

TEST(Thread, AYieldHandsOverOnlyPastItsSliceOrWhenWorkWaitsForIt) {
    int events = 0;
    int otherSteps = 0;
    FnThread other([&] {
        // Runs without end and gives way on each pass, so its counter grows whenever it gets a
        // turn.
        for (;;) {
            ++otherSteps;
            fw::sleepThread(0);
        }
    });
    struct Seen {
        // Starting at -1 tells a body that never got this far from one that counted zero.
        int events = -1;
        int otherSteps = -1;
    };
    Seen within;
    Seen past;
    qint64 withinMs = -1;
    bool workRanAtYield = false;
    FnThread t([&] {
        QElapsedTimer clock;
        clock.start();
        const int stepsBefore = otherSteps;
        // A zero timer fires on the event loop's next pass, so this counter shows whether a yield
        // let the loop run.
        QTimer::singleShot(0, [&] { ++events; });
        for (int i = 0; i < 10; ++i) {
            fw::yieldThread();
        }
        withinMs = clock.elapsed();
        within = {events, otherSteps - stepsBefore};

        bool ran = false;
        // Work waiting for a moment when no thread runs makes the very next yield hand over, even
        // though the slice is not used up.
        fw::whenNoThreadRuns([&] { ran = true; });
        fw::yieldThread();
        // Copied straight after the yield, to prove that the work ran during it and not at some
        // later one.
        workRanAtYield = ran;

        usePastTheSlice();
        const int stepsPast = otherSteps;
        fw::yieldThread();
        past = {events, otherSteps - stepsPast};
    });
    other.Run();
    t.Run();
    ASSERT_TRUE(runUntil([&] { return t.State() == fw::Thread::NotRunning; }));
    other.Kill();
    // A machine so loaded that ten cheap checks took a slice would hand over rightly.
    if (withinMs < fw::kYieldSliceMs / 2) {
        // Strict zeros are expected only if the ten yields took less than half a slice. On a
        // slower run a handover would be correct, so nothing is checked.
        EXPECT_EQ(within.events, 0);
        EXPECT_EQ(within.otherSteps, 0);
    }
    EXPECT_TRUE(workRanAtYield);
    EXPECT_EQ(past.events, 1);
    EXPECT_GE(past.otherSteps, 1);
}

TEST(Thread, RunStartsOnlyAThreadThatIsNotRunning) {
    int runs = 0;
    fw::Thread* seen = nullptr;
    std::unique_ptr<fw::Waiter> gate;
    FnThread t([&] {
        ++runs;
        seen = fw::Thread::Current();
        // Each run makes a new Waiter, so the wake given in the first run cannot release the
        // second.
        gate = std::make_unique<fw::Waiter>();
        gate->wait(60000);
        fw::sleepThread(1000000);
    });
    t.Run();
    t.Run();
    ASSERT_TRUE(runUntil([&] { return t.State() == fw::Thread::Waiting; }));
    t.Run(); // waiting counts as running
    gate->wake();
    ASSERT_TRUE(runUntil([&] { return t.State() == fw::Thread::Sleeping; }));
    t.Run(); // so does sleeping
    // Ends the long sleep at once, which leaves the thread not running and lets the Run below
    // start the body afresh.
    t.Kill();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, &t);
    t.Run(); // over: it may run again
    ASSERT_TRUE(runUntil([&] { return t.State() == fw::Thread::Waiting; }));
    // The thread is still parked here. It is declared after the gate and so destroyed first, while
    // the Waiter it waits on still exists.
    EXPECT_EQ(runs, 2);
}

// Its destructor reports that the stack holding it was unwound, so the bool must outlive the
// thread's body.
struct Flag {
    bool* set;
    ~Flag() { *set = true; }
};

TEST(Thread, KillEndsTheThreadAtItsYieldAndUnwindsItsStack) {
    // Parked at a plain yield and parked in a long sleep: both end at once.
    for (bool sleeping : {false, true}) {
        SCOPED_TRACE(sleeping ? "sleeping" : "yielding");
        int steps = 0;
        bool afterYield = false;
        bool unwound = false;
        FnThread t([&] {
            Flag local{&unwound};
            for (;;) {
                ++steps;
                if (sleeping) {
                    fw::sleepThread(1000000);
                } else {
                    fw::yieldThread();
                }
                afterYield = steps >= 1000000; // never true in a live run
            }
        });
        t.Run();
        // The sleeping body parks in its first step, so one is enough. Three steps of the yielding
        // body show that it has already come back from a yield.
        ASSERT_TRUE(runUntil([&] { return steps >= (sleeping ? 1 : 3); }));
        const int stepsAtKill = steps;
        t.Kill();
        // Checked with no event loop pass in between: Kill returns only after the body has been
        // unwound.
        EXPECT_EQ(t.State(), fw::Thread::NotRunning);
        EXPECT_TRUE(unwound);
        EXPECT_FALSE(afterYield);
        int other = 0;
        // Gives the scheduler several turns in which a killed thread could wrongly go on; the step
        // count must not move.
        FnThread counter([&] {
            for (int i = 0; i < 5; ++i) {
                ++other;
                fw::yieldThread();
            }
        });
        counter.Run();
        ASSERT_TRUE(runUntil([&] { return counter.State() == fw::Thread::NotRunning; }));
        EXPECT_EQ(steps, stepsAtKill);
    }
}

TEST(Thread, KillFromInsideEndsAtTheNextYield) {
    bool beforeYield = false;
    bool afterYield = false;
    bool unwound = false;
    FnThread t([&] {
        Flag local{&unwound};
        fw::Thread::Current()->Kill();
        // A thread that kills itself is only marked: it counts as running and carries on until its
        // next yield, which does not return.
        beforeYield = fw::Thread::Current()->State() == fw::Thread::Running;
        fw::yieldThread();
        afterYield = true;
    });
    t.Run();
    ASSERT_TRUE(runUntil([&] { return t.State() == fw::Thread::NotRunning; }));
    EXPECT_TRUE(beforeYield);
    EXPECT_FALSE(afterYield);
    EXPECT_TRUE(unwound);
}

TEST(Thread, ACatchAllCannotKeepAKilledThreadAlive) {
    for (bool helper : {false, true}) {
        SCOPED_TRACE(helper ? "rethrowIfKilled" : "swallowed");
        bool swallowed = false;
        bool afterNextYield = false;
        bool started = false;
        FnThread t([&] {
            try {
                for (;;) {
                    started = true;
                    fw::yieldThread();
                }
            } catch (...) {
                if (helper) {
                    // For a killed thread this throws again from inside the handler, so the line
                    // after it is not reached. Without it the handler swallows the kill and the
                    // body goes on.
                    fw::rethrowIfKilled();
                }
                swallowed = true;
            }
            // A body that swallowed the kill is stopped here, since the next yield ends it again.
            // Kill waits for that too, as the state checked after it shows.
            fw::yieldThread();
            afterNextYield = true;
        });
        t.Run();
        ASSERT_TRUE(runUntil([&] { return started; }));
        t.Kill();
        EXPECT_EQ(t.State(), fw::Thread::NotRunning);
        EXPECT_EQ(swallowed, !helper);
        EXPECT_FALSE(afterNextYield);
    }
}

TEST(Thread, ThreadsMayGiveWayInsideCatchBlocks) {
    // Each thread rethrows its own exception after giving way inside its handler.
    QStringList rethrown;
    auto body = [&](const char* name) {
        return [&, name] {
            try {
                try {
                    throw std::runtime_error(name);
                } catch (const std::exception&) {
                    // A bare throw rethrows the exception being handled, which the C++ runtime
                    // tracks per system thread. Both bodies share one, so that record must follow
                    // each body across the switch; otherwise "first" could rethrow "second".
                    fw::yieldThread();
                    fw::sleepThread(1);
                    throw;
                }
            } catch (const std::exception& e) {
                rethrown << QString::fromUtf8(e.what());
            }
        };
    };
    FnThread a(body("first"));
    FnThread b(body("second"));
    a.Run();
    b.Run();
    ASSERT_TRUE(runUntil([&] { return rethrown.size() == 2; }));
    EXPECT_EQ(rethrown.join(','), QStringLiteral("first,second"));
    EXPECT_EQ(std::uncaught_exceptions(), 0);
}

TEST(Thread, TimersRunWhileAThreadSleeps) {
    int ticks = 0;
    bool sawSleeping = false;
    fw::Thread* sleeper = nullptr;
    fw::Timer timer(10, fw::TimerMode::Multiple, true);
    timer.setAction([&] {
        ++ticks;
        // The pointer is null until the thread object exists, but the timer is already enabled,
        // hence the check. Once seen, the sleeping state is kept, as later ticks may find the
        // thread awake.
        sawSleeping = sawSleeping || (sleeper && sleeper->State() == fw::Thread::Sleeping);
    });
    int ticksDuringSleep = -1;
    FnThread t([&] {
        // Sleeps, and nothing else, until three ticks came (or a generous deadline passed).
        const int before = ticks;
        QElapsedTimer clock;
        clock.start();
        // Timers that stood still would end the loop at the deadline with too few ticks, so the
        // test fails instead of hanging.
        while (ticks - before < 3 && clock.elapsed() < 30000) {
            fw::Thread::Sleep(20);
        }
        ticksDuringSleep = ticks - before;
    });
    sleeper = &t;
    t.Run();
    ASSERT_TRUE(runUntil([&] { return t.State() == fw::Thread::NotRunning; }));
    EXPECT_GE(ticksDuringSleep, 3);
    EXPECT_TRUE(sawSleeping);
}

TEST(Thread, AThreadChangesAWidgetWithoutQtWarnings) {
    QLabel label(QStringLiteral("start"));
    label.show();
    // Created after show(), so that only messages from the thread's work are counted.
    WarningRecorder warnings;
    FnThread t([&] {
        for (int i = 0; i < 3; ++i) {
            label.setText(QStringLiteral("step %1").arg(i));
            // Paints at once, inside the thread's body, where update() would leave the painting to
            // the event loop.
            label.repaint();
            fw::yieldThread();
        }
    });
    t.Run();
    ASSERT_TRUE(runUntil([&] { return t.State() == fw::Thread::NotRunning; }));
    EXPECT_EQ(label.text(), QStringLiteral("step 2"));
    EXPECT_TRUE(warnings.messages.isEmpty()) << warnings.messages.join('\n').toStdString();
}

TEST(Thread, AnExceptionEndsOnlyItsThread) {
    WarningRecorder warnings;
    bool afterThrow = false;
    FnThread failing([&] {
        // Yields first, so that the exception comes from a thread that has already been through a
        // yield.
        fw::yieldThread();
        throw std::runtime_error("disk on fire");
        afterThrow = true;
    });
    int steps = 0;
    FnThread healthy([&] {
        for (int i = 0; i < 5; ++i) {
            ++steps;
            fw::yieldThread();
        }
    });
    failing.Run();
    healthy.Run();
    ASSERT_TRUE(runUntil([&] { return healthy.State() == fw::Thread::NotRunning; }));
    EXPECT_EQ(failing.State(), fw::Thread::NotRunning);
    EXPECT_FALSE(afterThrow);
    EXPECT_EQ(steps, 5);
    // The escaped exception is reported as a Qt warning that carries its text, and exactly once.
    EXPECT_EQ(warnings.messages.filter(QStringLiteral("disk on fire")).size(), 1)
        << warnings.messages.join('\n').toStdString();
}

TEST(Thread, ANestedEventLoopInAThreadHoldsTheOtherThreads) {
    int otherSteps = 0;
    FnThread other([&] {
        for (;;) {
            ++otherSteps;
            fw::yieldThread();
        }
    });
    int stepsAtOpen = -1;
    int stepsAtClose = -1;
    int nestedTicks = 0;
    bool currentInNested = false;
    FnThread modal([&] {
        fw::yieldThread();
        QEventLoop loop; // what a modal dialog runs
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            ++nestedTicks;
            currentInNested = fw::Thread::Current() == &modal;
            // These calls run on the modal thread, which is current in its own loop, yet they must
            // not let the other thread step.
            fw::yieldThread(); // a handler inside the loop gives way to nobody
            fw::sleepThread(1);
            if (nestedTicks == 5) {
                loop.quit();
            }
        });
        tick.start(2);
        stepsAtOpen = otherSteps;
        loop.exec();
        stepsAtClose = otherSteps;
    });
    other.Run();
    modal.Run();
    ASSERT_TRUE(runUntil([&] { return modal.State() == fw::Thread::NotRunning; }));
    EXPECT_EQ(nestedTicks, 5);
    EXPECT_TRUE(currentInNested);
    // Shows that the other thread was running before the loop opened; without this, equal counts
    // could just mean that it never started.
    EXPECT_GE(stepsAtOpen, 1);
    EXPECT_EQ(stepsAtClose, stepsAtOpen);
    const int afterwards = otherSteps;
    // The hold ends with the nested loop: the other thread steps again without being restarted.
    ASSERT_TRUE(runUntil([&] { return otherSteps > afterwards + 3; }));
}

TEST(Thread, AModalDialogIsShownFromItsThread) {
    int otherSteps = 0;
    FnThread other([&] {
        for (;;) {
            ++otherSteps;
            fw::yieldThread();
        }
    });
    int stepsAtOpen = -1;
    int stepsAtClose = -1;
    int answer = -1;
    FnThread asking([&] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Skyloom"), QStringLiteral("Sure?"),
                        QMessageBox::Yes | QMessageBox::No);
        // Answered by a timer, as a user would: no test waits on a person.
        QTimer::singleShot(30, &box, [&] { box.button(QMessageBox::No)->click(); });
        stepsAtOpen = otherSteps;
        answer = box.exec();
        stepsAtClose = otherSteps;
    });
    other.Run();
    asking.Run();
    ASSERT_TRUE(runUntil([&] { return asking.State() == fw::Thread::NotRunning; }));
    EXPECT_EQ(answer, QMessageBox::No);
    // The dialog's exec() runs a nested event loop, so the endless thread gains no step while the
    // box is open.
    EXPECT_EQ(stepsAtClose, stepsAtOpen);
}

TEST(Thread, ASuspendedThreadGetsNoSlicesUntilResumed) {
    int steps = 0;
    FnThread t([&] {
        for (;;) {
            ++steps;
            fw::yieldThread();
        }
    });
    t.Run();
    ASSERT_TRUE(runUntil([&] { return steps >= 2; }));
    t.Suspend();
    EXPECT_EQ(t.State(), fw::Thread::Suspended);
    const int atSuspend = steps;
    int otherSteps = 0;
    FnThread other([&] {
        // Ten yields offer the scheduler chances to pick the suspended thread, whose count must
        // stay the same.
        for (int i = 0; i < 10; ++i) {
            ++otherSteps;
            fw::yieldThread();
        }
    });
    other.Run();
    ASSERT_TRUE(runUntil([&] { return other.State() == fw::Thread::NotRunning; }));
    EXPECT_EQ(steps, atSuspend);
    t.Run(); // resumes a suspended thread
    EXPECT_EQ(t.State(), fw::Thread::Running);
    ASSERT_TRUE(runUntil([&] { return steps > atSuspend + 2; }));
}

TEST(Thread, OnTheMainThreadYieldDoesNothingAndSleepRunsTheEventLoop) {
    EXPECT_EQ(fw::Thread::Current(), nullptr);
    fw::yieldThread();
    int steps = 0;
    FnThread t([&] {
        for (int i = 0; i < 3; ++i) {
            ++steps;
            fw::yieldThread();
        }
    });
    t.Run();
    bool fired = false;
    QTimer::singleShot(5, [&] { fired = true; });
    // Both conditions are needed: the thread may finish before the 5 ms timer fires, or after it.
    while (t.State() != fw::Thread::NotRunning || !fired) {
        fw::sleepThread(10); // a local event loop: the thread and the timer go on meanwhile
    }
    EXPECT_EQ(steps, 3);
}

TEST(Thread, AWaiterWakesItsThreadOrTimesOut) {
    fw::Waiter waiter;
    bool woken = false;
    // Starts as true, so that false at the end can only come from the wait that timed out.
    bool timedOutResult = true;
    FnThread t([&] {
        woken = waiter.wait(60000);
        fw::Waiter never;
        timedOutResult = never.wait(20);
    });
    t.Run();
    // The wake-up timer is set only once the thread is parked, so this covers waking a waiting
    // thread and not a wake that came early.
    ASSERT_TRUE(runUntil([&] { return t.State() == fw::Thread::Waiting; }));
    fw::Timer wakeUp(5, fw::TimerMode::Single, true);
    wakeUp.setAction([&] { waiter.wake(); });
    ASSERT_TRUE(runUntil([&] { return t.State() == fw::Thread::NotRunning; }));
    EXPECT_TRUE(woken);
    EXPECT_FALSE(timedOutResult);

    // On the main thread: a wake before the wait returns at once, a wake later ends the loop.
    fw::Waiter early;
    early.wake();
    EXPECT_TRUE(early.wait(60000));
    fw::Waiter later;
    QTimer::singleShot(5, [&] { later.wake(); });
    EXPECT_TRUE(later.wait(60000));
}

TEST(Thread, DestroyingAParkedThreadUnwindsIt) {
    bool unwound = false;
    bool started = false;
    {
        // Destroyed at the end of this block while still in its long sleep; the flag lies outside
        // the block so that it can be read afterwards.
        FnThread t([&] {
            Flag local{&unwound};
            started = true;
            fw::sleepThread(1000000);
        });
        t.Run();
        ASSERT_TRUE(runUntil([&] { return started; }));
    }
    EXPECT_TRUE(unwound);
}

} // namespace

// A wait that belongs to an owner ends as soon as the owner ends, reports no wake-up even when
// one follows, and every later wait of the owner returns at once; a handler that runs inside
// the owner's wait owns nothing of it and waits as usual.
TEST(WaitOwner, EndingTheOwnerEndsItsWaitsButNotThoseOfHandlersInsideThem) {
    fw::WaitOwner owner;
    fw::Waiter outer;
    bool innerWoken = false;
    // This handler runs inside the outer wait, which cannot return before it does. The owner ends
    // at about 10 ms, the inner wait is woken some 30 ms later, and only then does the outer wait
    // return, still reporting no wake-up.
    QTimer::singleShot(10, [&] {
        owner.end();
        fw::Waiter inner;
        QTimer::singleShot(30, [&] { inner.wake(); });
        innerWoken = inner.wait(5000);
        outer.wake(); // too late: the owner ended first
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(outer.wait(5000));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(innerWoken);
    EXPECT_TRUE(owner.ended());

    clock.restart();
    fw::Waiter later;
    // Once the owner has ended, this wait and the sleep after it would take ten seconds if they
    // ran in full; together they must stay under one.
    EXPECT_FALSE(later.wait(5000));
    fw::Thread::Sleep(5000);
    EXPECT_LT(clock.elapsed(), 1000);
}
