/*
 * Sets, shows and adjusts the countdown to the next change, which lives in two places: the main
 * window's Minutes counter and the period of its minuteTick timer. In seconds mode one tick spans
 * the whole interval; otherwise the tick lasts a minute and Minutes holds how many are wanted.
 * Arming also remembers the settings used, so that saving the preferences restarts the countdown
 * only when the interval really changed. Status text is built from one snapshot of these facts.
 */
#include "main/cycle/nextchange.h"

#include "main/cycle/rules/changeperiod.h"
#include "main/cycle/rules/cyclestatus.h"
#include "main/state/module1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"
#include "platform/core/timer.h"

namespace skyloom::cycle {

namespace {

// Used when secondsPeriod gives no positive period, so the timer never gets zero or less.
constexpr int kFallbackSecondsPeriod = 10000;

bool secondsUnit() {
    return fw::textEquals(frmPreferences()->btnChangeTimer()->Caption(), QStringLiteral("S"));
}

// Raises the interval field to 15 when below and gives the period of its value.
int raisedSecondsPeriod() {
    fw::TextField* interval = frmPreferences()->txtChangeEvery();
    if (fw::Val(interval->Text()) < 15) {
        interval->setText(QStringLiteral("15"));
    }
    const int period = secondsPeriod(fw::Val(interval->Text()));
    return period > 0 ? period : kFallbackSecondsPeriod;
}

// The period is changed only while the timer is stopped, then the timer is enabled again.
void restart(fw::Timer& tick, int period) {
    tick.setEnabled(false);
    tick.setPeriod(period);
    tick.setEnabled(true);
}

// What the countdown was last armed from.
struct ArmedInterval {
    // False until the first arming, so a ticked box then counts as a change in applySavedInterval
    // and starts the countdown.
    bool every = false;
    int interval = 0;
    bool seconds = false;
};

ArmedInterval& armed() {
    static ArmedInterval interval;
    return interval;
}

ArmedInterval intervalNow() {
    PreferencesWindow* preferences = frmPreferences();
    return {preferences->chkChangeEvery()->Value(),
            fw::CLong(preferences->txtChangeEvery()->Text()), secondsUnit()};
}

} // namespace

// Returns false without touching the timer when periodic change is off. With 30 in minutes mode,
// Minutes becomes 30 and the tick period one minute; with 5 in seconds mode, the field is raised
// to 15, Minutes becomes 1 and the tick period covers all 15 seconds.
bool armNextChange(bool showStatus) {
    PreferencesWindow* preferences = frmPreferences();
    if (!preferences->chkChangeEvery()->Value()) {
        return false;
    }
    MainWindow* main = frmSkyloom();
    fw::Timer& tick = fw::deref(main->minuteTick(), "minuteTick");
    if (secondsUnit()) {
        restart(tick, raisedSecondsPeriod());
        main->Minutes = 1; // each tick of this period is one whole interval
    } else {
        main->Minutes = fw::CLong(preferences->txtChangeEvery()->Text());
        restart(tick, fw::minuteMs());
    }
    if (showStatus) {
        showCountdown(CountdownWords::Cycle);
    }
    // Has to follow the raising of the field: a typed 5 is remembered as 15, the value the field
    // now shows, so the next save finds no difference.
    noteArmedInterval();
    return true;
}

void showStatusAfterPass() {
    MainWindow* main = frmSkyloom();
    if (main->lblAction()->Text() != kPerformingText) {
        return; // the pass left its own word
    }
    showCountdown(CountdownWords::Cycle);
}

void settleTickAfterPass(bool tickRanBefore) {
    PreferencesWindow* preferences = frmPreferences();
    if (fw::Timer* tick = frmSkyloom()->minuteTick()) {
        tick->setEnabled(tickRunsAfterPass(preferences->chkChangeEvery()->Value(),
                                           preferences->chkChangeStartUp()->Value(),
                                           tickRanBefore));
    }
}

// Leaves one tick on the counter instead of a whole interval.
void putOffScheduledChange() {
    MainWindow* main = frmSkyloom();
    main->Minutes = 1;
    PreferencesWindow* preferences = frmPreferences();
    if (preferences->chkChangeStartUp()->Value() && !preferences->chkChangeEvery()->Value()) {
        // The countdown stopped when it asked for this change, which is still to come.
        fw::deref(main->minuteTick(), "minuteTick").setEnabled(true);
    }
}

void noteArmedInterval() {
    armed() = intervalNow();
}

// Saving with 30 minutes unchanged leaves the running countdown alone and only refreshes the text,
// while going from 30 to 45, or from minutes to seconds, arms it afresh.
void applySavedInterval() {
    const ArmedInterval now = intervalNow();
    const ArmedInterval& before = armed();
    if (now.every &&
        (!before.every || now.interval != before.interval || now.seconds != before.seconds)) {
        armNextChange(true);
        return;
    }
    // Unticking clears this flag, so ticking again re-arms even if the interval is still 30.
    armed().every = now.every; // ticked again later, the interval starts over
    showCountdown(CountdownWords::Cycle);
}

CountdownFacts countdownFacts() {
    PreferencesWindow* preferences = frmPreferences();
    MainWindow* main = frmSkyloom();
    // Without a timer the facts say that no tick is running and give the normal minute as its
    // period.
    const fw::Timer* tick = main->minuteTick();
    return {.countdown = main->Minutes,
            .seconds = secondsUnit(),
            .every = preferences->chkChangeEvery()->Value(),
            .atStartUp = preferences->chkChangeStartUp()->Value(),
            .tickRunning = tick && tick->Enabled(),
            .tickMs = tick ? tick->Period() : fw::minuteMs(),
            .minuteMs = fw::minuteMs()};
}

void showCountdown(CountdownWords words) {
    frmSkyloom()->lblAction()->setText(countdownLine(countdownFacts(), words));
}

} // namespace skyloom::cycle

namespace skyloom::Module1 {

// Unlike armNextChange, sets Minutes to 1 in minutes mode too, so a single minute tick is left
// whatever the interval field says, and the remembered interval is not updated. The attempt count
// restarts at 1 even when periodic change is off.
void updateTimer1min() {
    if (frmPreferences()->chkChangeEvery()->Value()) {
        MainWindow* main = frmSkyloom();
        fw::Timer& tick = fw::deref(main->minuteTick(), "minuteTick");
        main->Minutes = 1;
        cycle::restart(tick, cycle::secondsUnit() ? cycle::raisedSecondsPeriod() : fw::minuteMs());
        cycle::showCountdown(cycle::CountdownWords::Cycle);
    }
    attemptCount = 1;
}

} // namespace skyloom::Module1
