#include "main/app/changecountdown.h"

#include "main/app/cyclelink.h"
#include "main/app/rules/shellrules.h"
#include "main/cycle/nextchange.h"
#include "main/state/module1.h"
#include "main/state/settingsstore/countdown.h"
#include "main/trigger/changetrigger.h"
#include "main/ui/dialogs/messagewindow.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/conversions.h"

#include <limits>

namespace skyloom::countdown {

namespace {

int& carry() {
    static int ms = 0;
    return ms;
}

} // namespace

void resetCategoryCarry() {
    carry() = 0;
}

void minuteTick_Action() {
    MainWindow* main = frmSkyloom();
    PreferencesWindow* preferences = frmPreferences();

    // A countdown read as the smallest int stays there rather than wrapping to the largest.
    if (main->Minutes > std::numeric_limits<int>::min()) {
        main->Minutes -= 1;
    }

    const int rearm = fw::truncToInt(fw::Val(preferences->txtCatupdateHours()->Text()) * 60.0);
    const shell::CategoryCountdown category = shell::stepCategoryCountdown(
        Module1::catUpdateTimer, carry(), main->minuteTick()->Period(), rearm);
    Module1::catUpdateTimer = category.timer;
    carry() = category.carryMs;
    if (category.due) {
        cyclelink::startCategoryThread(); // a running update is left alone
    }

    if (main->Minutes > 0) {
        cycle::showCountdown(cycle::CountdownWords::Cycle);
        Module1::saveTimerSetting();
        return;
    }
    changeDue();
}

void changeDue() {
    MainWindow* main = frmSkyloom();
    PreferencesWindow* preferences = frmPreferences();
    const bool every = preferences->chkChangeEvery()->Value();
    const bool atStartUp = preferences->chkChangeStartUp()->Value();
    if (every || atStartUp) {
        MessageWindow* messages = frmMessage();
        messages->txtMessages()->setText(QString());
        Module1::performWallpaper(QString());
        if (!messages->txtMessages()->Text().isEmpty()) {
            messages->Show();
        }
    } else {
        // The count ran out with no change to make: the line says none is coming.
        cycle::showCountdown(cycle::CountdownWords::Cycle);
    }
    if (atStartUp && !every) {
        // With "Change at startup after" alone, the change just asked for is the last one: the
        // pass that makes it leaves the countdown stopped.
        main->minuteTick()->setEnabled(false);
    }
}

} // namespace skyloom::countdown
