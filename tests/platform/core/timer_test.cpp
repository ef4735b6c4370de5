#include "platform/core/timer.h"

#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include "tests/support/waits.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using fw::Timer;
using fw::TimerMode;
using testsupport::runUntil;

// Lets a 2 ms reference timer fire `ticks` times: long enough for a timer of a few
// milliseconds to have fired several times had it been running.
void letTimePass(int ticks = 15) {
    int seen = 0;
    Timer reference(2, TimerMode::Multiple, true);
    reference.setAction([&] { ++seen; });
    ASSERT_TRUE(runUntil([&] { return seen >= ticks; }));
}

struct Counted {
    explicit Counted(int period, TimerMode mode, bool enabled) : timer(period, mode, enabled) {
        timer.setAction([this] { ++count; });
    }
    Timer timer;
    int count = 0;
};

TEST(Timer, SingleShotFiresOnceAndAgainAfterRearming) {
    Counted t(3, TimerMode::Single, true);
    ASSERT_TRUE(runUntil([&] { return t.count == 1; }));
    letTimePass();
    EXPECT_EQ(t.count, 1);
    t.timer.setMode(TimerMode::Single);
    ASSERT_TRUE(runUntil([&] { return t.count == 2; }));
    letTimePass();
    EXPECT_EQ(t.count, 2);
    // Off then Single, as a mouse move re-arms a quiet-period timer.
    t.timer.setMode(TimerMode::Off);
    t.timer.setMode(TimerMode::Single);
    ASSERT_TRUE(runUntil([&] { return t.count == 3; }));
}

TEST(Timer, DisabledOrOffNeverFires) {
    struct Case {
        const char* name;
        TimerMode mode;
        bool enabled;
    };
    for (const Case& c :
         {Case{"disabled repeating", TimerMode::Multiple, false},
          Case{"disabled single", TimerMode::Single, false},
          Case{"enabled off", TimerMode::Off, true}, Case{"disabled off", TimerMode::Off, false}}) {
        SCOPED_TRACE(c.name);
        Counted t(2, c.mode, c.enabled);
        letTimePass();
        EXPECT_EQ(t.count, 0);
    }
}

TEST(Timer, EnableAndModeAreSetApart) {
    // Arming a disabled timer fires nothing; enabling it later does.
    Counted single(2, TimerMode::Off, false);
    single.timer.setMode(TimerMode::Single);
    letTimePass();
    EXPECT_EQ(single.count, 0);
    single.timer.setEnabled(true);
    ASSERT_TRUE(runUntil([&] { return single.count == 1; }));

    // An enabled timer in mode Off starts once its mode is set.
    Counted repeating(2, TimerMode::Off, true);
    letTimePass(5);
    EXPECT_EQ(repeating.count, 0);
    repeating.timer.setMode(TimerMode::Multiple);
    ASSERT_TRUE(runUntil([&] { return repeating.count >= 3; }));
    repeating.timer.setEnabled(false);
    const int atDisable = repeating.count;
    letTimePass();
    EXPECT_EQ(repeating.count, atDisable);
    EXPECT_EQ(repeating.timer.Mode(), TimerMode::Multiple);
}

TEST(Timer, RepeatingFiresRepeatedly) {
    Counted t(5, TimerMode::Multiple, true);
    EXPECT_TRUE(runUntil([&] { return t.count >= 3; }));
}

TEST(Timer, ANewPeriodRestartsARunningTimer) {
    Counted t(3600000, TimerMode::Multiple, true);
    letTimePass(5);
    EXPECT_EQ(t.count, 0);
    t.timer.setPeriod(2);
    EXPECT_EQ(t.timer.Period(), 2);
    EXPECT_TRUE(runUntil([&] { return t.count >= 3; }));
}

TEST(Timer, TheActionMayChangeOrDestroyItsTimer) {
    // Re-arming itself: fires three times, then stays quiet.
    Counted rearm(2, TimerMode::Single, true);
    rearm.timer.setAction([&] {
        if (++rearm.count < 3) {
            rearm.timer.setMode(TimerMode::Single);
        }
    });
    ASSERT_TRUE(runUntil([&] { return rearm.count == 3; }));
    letTimePass();
    EXPECT_EQ(rearm.count, 3);

    // Disabling itself, as a handler that pauses its own timer while it works.
    Counted pause(2, TimerMode::Multiple, true);
    pause.timer.setAction([&] {
        ++pause.count;
        pause.timer.setEnabled(false);
    });
    ASSERT_TRUE(runUntil([&] { return pause.count == 1; }));
    letTimePass();
    EXPECT_EQ(pause.count, 1);

    // Destroying itself.
    auto doomed = std::make_unique<Timer>(2, TimerMode::Multiple, true);
    int fired = 0;
    doomed->setAction([&] {
        ++fired;
        doomed.reset();
    });
    ASSERT_TRUE(runUntil([&] { return doomed == nullptr; }));
    letTimePass();
    EXPECT_EQ(fired, 1);
}

// The application's barrier tells each failure; the timer keeps firing.
TEST(Timer, AFailingActionDoesNotStopTheTimer) {
    const fw::MessageRecorder told;
    const fw::ScopedFailureLog quiet([](const QString&) {});
    int calls = 0;
    Timer t(2, TimerMode::Multiple, true);
    t.setAction([&] {
        ++calls;
        throw std::runtime_error("action failed");
    });
    EXPECT_TRUE(runUntil([&] { return calls >= 3; }));
    t.setEnabled(false);
    EXPECT_EQ(told.messages().size(), std::size_t(calls));
}

} // namespace
