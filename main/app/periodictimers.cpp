/*
 * Does the main window's recurring work in short timer actions that read the widgets afresh at
 * each tick. They share the message window and Module1::catUpdateTimer with other handlers, and
 * start category updates through cyclelink.
 */
#include "main/app/periodictimers.h"

#include "main/app/cyclelink.h"
#include "main/app/rules/shellrules.h"
#include "main/state/module1.h"
#include "main/trigger/changetrigger.h"
#include "main/ui/dialogs/messagewindow.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "main/ui/status/currentwallpapers.h"
#include "main/ui/status/statusmenu.h"
#include "platform/core/conversions.h"
#include "platform/ui/keyboard.h"

namespace skyloom::timers {

void Timer1_Action() {
    MainWindow* main = frmSkyloom();
    PreferencesWindow* preferences = frmPreferences();
    if (preferences->chkCPUDelay()->Value()) {
        main->CPUStateInt = fw::truncToInt(Module1::CPUUsage2());
        main->CPUState()->setText(shell::cpuLabel(Module1::CoreCount, main->CPUStateInt));
    } else {
        main->CPUState()->setText(QStringLiteral("Disabled"));
    }
    MessageWindow* messages = frmMessage();
    // Text still present after the window was hidden brings it back at the next tick.
    if (!messages->txtMessages()->Text().isEmpty() && !messages->Visible() &&
        !preferences->chkHideWarnings()->Value()) {
        messages->Show();
    }
}

void updater_Action() {
    PreferencesWindow* preferences = frmPreferences();
    fw::Thread* thread = cyclelink::categoryThread();
    // These tests come before the countdown is touched, so an update already running leaves
    // catUpdateTimer alone.
    if (!thread || !preferences->chkUpdateWatches()->Value() || !cyclelink::threadIdle(thread)) {
        return;
    }
    cyclelink::startCategoryThread();
    // The count for the next automatic update starts over from this one, in minutes: "1.5" hours
    // gives 90.
    Module1::catUpdateTimer =
        preferences->chkCatUpdateHours()->Value()
            ? fw::truncToInt(fw::Val(preferences->txtCatupdateHours()->Text()) * 60.0)
            : -100;
}

void hotkeyHandler_Action() {
    fw::Timer* self = frmSkyloom()->hotkeyHandler();
    // Stopped until the work is done, so that no further tick can come in if a call below runs the
    // event loop. A return added before the last line would leave the hot keys dead.
    self->setEnabled(false);
    // A press caught since the last tick counts once, as if held at this tick.
    const bool tappedW = fw::Keyboard::takeCaughtPress(kKeyW);
    const bool tappedC = fw::Keyboard::takeCaughtPress(kKeyC);
    const bool held = fw::Keyboard::AsyncControlKey() && fw::Keyboard::AsyncOptionKey();
    if (tappedW || (held && fw::Keyboard::AsyncKeyDown(kKeyW))) {
        Module1::performWallpaper(QStringLiteral("FORCE"));
    }
    if (tappedC || (held && fw::Keyboard::AsyncKeyDown(kKeyC))) {
        // Filled as the status menu fills it; a panel already on screen stays where it is.
        const bool shown = currentWallpapersExists() && AdvMenu_CurrentWallpaper()->Visible();
        // Whether the panel was on screen is read before this call, so that filling it cannot
        // affect the choice to place it.
        CurrentWallpapersPanel* panel = statusmenu::fillCurrentWallpapersPanel();
        if (!shown) {
            statusmenu::placeCurrentWallpapersPanel();
        }
        panel->Show();
    }
    self->setEnabled(true);
}

void catchHotKeys() {
    fw::Keyboard::catchCombination(kKeyW);
    fw::Keyboard::catchCombination(kKeyC);
}

void trayTimer_Action() {}

} // namespace skyloom::timers
