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

void restart(fw::Timer& tick, int period) {
    tick.setEnabled(false);
    tick.setPeriod(period);
    tick.setEnabled(true);
}

// What the countdown was last armed from.
struct ArmedInterval {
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

bool changeAhead() {
    PreferencesWindow* preferences = frmPreferences();
    const fw::Timer* tick = frmSkyloom()->minuteTick();
    return scheduledChangeAhead(preferences->chkChangeEvery()->Value(),
                                preferences->chkChangeStartUp()->Value(), tick && tick->Enabled());
}

// The next scheduled change: in seconds a tick is a whole interval, so the countdown of 1 is
// the interval.
QString aheadText() {
    const bool seconds = secondsUnit();
    return nextChangeText(seconds ? fw::CLong(frmPreferences()->txtChangeEvery()->Text())
                                  : frmSkyloom()->Minutes,
                          seconds);
}

} // namespace

bool armNextChange(bool showStatus) {
    PreferencesWindow* preferences = frmPreferences();
    if (!preferences->chkChangeEvery()->Value()) {
        return false;
    }
    MainWindow* main = frmSkyloom();
    fw::Timer& tick = fw::deref(main->minuteTick(), "minuteTick");
    if (secondsUnit()) {
        const int period = raisedSecondsPeriod();
        main->Minutes = fw::CLong(preferences->txtChangeEvery()->Text());
        restart(tick, period);
        if (showStatus) {
            main->lblAction()->setText(nextChangeText(main->Minutes, true));
        }
        // Each tick of this period is one whole interval.
        main->Minutes = 1;
    } else {
        main->Minutes = fw::CLong(preferences->txtChangeEvery()->Text());
        restart(tick, fw::minuteMs());
        if (showStatus) {
            main->lblAction()->setText(nextChangeText(main->Minutes, false));
        }
    }
    noteArmedInterval();
    return true;
}

void showStatusAfterPass() {
    MainWindow* main = frmSkyloom();
    if (main->lblAction()->Text() != kPerformingText) {
        return; // the pass left its own word
    }
    main->lblAction()->setText(changeAhead() ? aheadText() : kChangesOffText);
}

void settleTickAfterPass(bool tickRanBefore) {
    PreferencesWindow* preferences = frmPreferences();
    if (fw::Timer* tick = frmSkyloom()->minuteTick()) {
        tick->setEnabled(tickRunsAfterPass(preferences->chkChangeEvery()->Value(),
                                           preferences->chkChangeStartUp()->Value(),
                                           tickRanBefore));
    }
}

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

void applySavedInterval() {
    const ArmedInterval now = intervalNow();
    const ArmedInterval& before = armed();
    if (now.every &&
        (!before.every || now.interval != before.interval || now.seconds != before.seconds)) {
        armNextChange(true);
        return;
    }
    armed().every = now.every; // ticked again later, the interval starts over
    fw::Label* status = frmSkyloom()->lblAction();
    if (!changeAhead()) {
        status->setText(kChangesOffText);
    } else if (status->Text() == kChangesOffText) {
        status->setText(aheadText()); // "Change at startup after" ticked while the countdown runs
    }
}

} // namespace skyloom::cycle

namespace skyloom::Module1 {

void updateTimer1min() {
    if (frmPreferences()->chkChangeEvery()->Value()) {
        MainWindow* main = frmSkyloom();
        fw::Timer& tick = fw::deref(main->minuteTick(), "minuteTick");
        main->Minutes = 1;
        const bool seconds = cycle::secondsUnit();
        cycle::restart(tick, seconds ? cycle::raisedSecondsPeriod() : fw::minuteMs());
        main->lblAction()->setText(cycle::nextChangeText(main->Minutes, seconds));
        main->Minutes = 1;
    }
    attemptCount = 1;
}

} // namespace skyloom::Module1
