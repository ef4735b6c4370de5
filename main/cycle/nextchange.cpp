#include "main/cycle/nextchange.h"

#include "main/cycle/changeperiod.h"
#include "main/cycle/cyclestatus.h"
#include "main/state/module1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/conversions.h"
#include "platform/exceptions.h"
#include "platform/strings.h"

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
        restart(tick, 60000);
        if (showStatus) {
            main->lblAction()->setText(nextChangeText(main->Minutes, false));
        }
    }
    return true;
}

void showStatusAfterPass() {
    MainWindow* main = frmSkyloom();
    if (main->lblAction()->Text() != kPerformingText) {
        return; // the pass left its own word
    }
    PreferencesWindow* preferences = frmPreferences();
    const fw::Timer* tick = main->minuteTick();
    if (!scheduledChangeAhead(preferences->chkChangeEvery()->Value(),
                              preferences->chkChangeStartUp()->Value(), tick && tick->Enabled())) {
        main->lblAction()->setText(kChangesOffText);
        return;
    }
    const bool seconds = secondsUnit();
    // In seconds a tick is a whole interval: the countdown of 1 is the interval.
    main->lblAction()->setText(nextChangeText(
        seconds ? fw::CLong(preferences->txtChangeEvery()->Text()) : main->Minutes, seconds));
}

} // namespace skyloom::cycle

namespace skyloom::Module1 {

void updateTimer1min() {
    if (frmPreferences()->chkChangeEvery()->Value()) {
        MainWindow* main = frmSkyloom();
        fw::Timer& tick = fw::deref(main->minuteTick(), "minuteTick");
        main->Minutes = 1;
        const bool seconds = cycle::secondsUnit();
        cycle::restart(tick, seconds ? cycle::raisedSecondsPeriod() : 60000);
        main->lblAction()->setText(cycle::nextChangeText(main->Minutes, seconds));
        main->Minutes = 1;
    }
    attemptCount = 1;
}

} // namespace skyloom::Module1
