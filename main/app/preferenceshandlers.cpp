/*
 * Connects the preferences window's widgets to free functions and carries out what each change
 * means for the running program. attachPreferencesWindow sets the callbacks; when they fire, the
 * handlers look the windows up again through frmPreferences() and frmSkyloom(). Values go from the
 * fields to the timer minuteTick, to Module1::catUpdateTimer and, through ui::saveSettings, to the
 * stored settings. Some handlers can run before the main window exists, so they test
 * frmSkyloomExists() first.
 */
#include "main/app/preferenceshandlers.h"

#include "main/app/app.h"
#include "main/cycle/nextchange.h"
#include "main/selection/module1selection.h"
#include "main/state/datafolder.h"
#include "main/state/module1.h"
#include "main/ui/dialogs/apphooks.h"
#include "main/ui/dialogs/screenswindow.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "main/ui/preferences/rules/preferencesrules.h"
#include "main/ui/status/smallstatefiles.h"
#include "platform/core/conversions.h"
#include "platform/core/strings.h"
#include "platform/core/timer.h"
#include "platform/ui/messagebox.h"

using namespace Qt::StringLiterals;

namespace skyloom::prefs {

namespace {

bool secondsUnit() {
    // The unit in force is kept as the button's caption, so a different caption letter would break
    // this test.
    return fw::textEquals(frmPreferences()->btnChangeTimer()->Caption(), u"S"_s);
}

void deleteDataFile(const QString& name) {
    if (const fw::FolderItemPtr file = Module1::dataFile(name)) {
        file->Delete();
    }
}

// One press of a field's arrows: the new text, then the field's own rule, then every setting
// is saved (also when the value did not change).
void step(fw::TextField* field, const ArrowRule& rule, bool up) {
    field->setText(up ? arrowUp(field->Text(), rule) : arrowDown(field->Text(), rule));
}

// The rule is passed as a function and called at each press, because some limits change while the
// window is open: those of the change interval depend on its unit, those of the multi-monitor
// width on the desktop width. The field pointer is kept in the callbacks, so the field must live
// as long as the arrows.
void attachArrows(fw::UpDownArrows* arrows, fw::TextField* field, std::function<ArrowRule()> rule,
                  std::function<void()> after = {}) {
    auto press = [field, rule, after](bool up) {
        step(field, rule(), up);
        // Most fields have no follow-up, and calling an empty std::function throws. A follow-up
        // sees the new text but runs before the save.
        if (after) {
            after();
        }
        ui::saveSettings();
    };
    arrows->Up = [press] {
        press(true);
    };
    arrows->Down = [press] {
        press(false);
    };
}

// A save takes the change interval as it now stands to the countdown at once.
void applySavedTimer() {
    if (frmSkyloomExists()) {
        cycle::applySavedInterval();
    }
}

} // namespace

void attachPreferencesWindow(PreferencesWindow& w) {
    w.btnSaveSettings()->Action = [] {
        btnSaveSettings_Action();
    };
    w.btnSaveSettings2()->Action = [] {
        btnSaveSettings2_Action();
    };
    w.btnSaveSettings15()->Action = [] {
        btnSaveSettings15_Action();
    };
    // These buttons only hide the window, whatever their names say; nothing is saved by them.
    for (fw::PushButton* close : {w.btnSaveSettings1(), w.btnSaveSettings11(),
                                  w.btnSaveSettings12(), w.btnSaveSettings14()}) {
        close->Action = [] {
            closeButton_Action();
        };
    }
    w.btnChangeTimer()->Action = [] {
        btnChangeTimer_Action();
    };

    attachArrows(w.udChangeEvery11(), w.txtCPUDelay(), cpuDelayArrows);
    attachArrows(
        w.udChangeEvery(), w.txtChangeEvery(), [] { return changeEveryArrows(secondsUnit()); },
        [] {
            if (frmSkyloomExists()) {
                cycle::showCountdown(cycle::CountdownWords::Cycle);
            }
        });
    attachArrows(w.udChangeAfter(), w.txtChangeAfter(), changeAfterArrows);
    attachArrows(w.udChangeEvery1(), w.txtSmallWidth(), smallSizeArrows);
    attachArrows(w.udChangeEvery12(), w.txtSmallHeight(), smallSizeArrows);
    attachArrows(w.udChangeAfter1(), w.txtCatupdateHours(), categoryHoursArrows);
    attachArrows(w.udmultiMonWidth(), w.txtMultiMonWidth(),
                 [] { return multiMonWidthArrows(Module1::ADDesktopWidth.at(1)); });
    attachArrows(w.udChangeDayBefore(), w.txtScheduleBefore(), scheduleDaysArrows);

    w.chkChangeEvery()->Action = [] {
        chkChangeEvery_Action();
    };
    w.chkChangeStartUp()->Action = [] {
        chkChangeStartUp_Action();
    };
    // The tick box and the hours field share one handler, as a change to either sets the category
    // countdown anew.
    w.chkCatUpdateHours()->Action = [] {
        catUpdateHours_Changed();
    };
    w.txtCatupdateHours()->TextChange = [] {
        catUpdateHours_Changed();
    };
    w.rdoSequential()->Action = [] {
        rdoSequential_Action();
    };
    w.rdoRandom()->Action = [] {
        rdoRandom_Action();
    };
    w.rdoSequential()->MouseDown = [](int, int) {
        return orderButton_MouseDown();
    };
    w.rdoRandom()->MouseDown = [](int, int) {
        return orderButton_MouseDown();
    };
    w.PushButton3()->Action = [] {
        PushButton3_Action();
    };
    w.PushButton4()->Action = [] {
        PushButton4_Action();
    };
    w.txtMetaDelimiter()->TextChange = [] {
        txtMetaDelimiter_TextChange();
    };

    w.TabPanel1()->Change = [] {
        TabPanel1_Change();
    };
    w.btnRefreshLog()->Action = [] {
        btnRefreshLog_Action();
    };
    w.lstLog()->Change = [] {
        lstLog_Change();
    };
    w.lstLog()->MouseDown = [](int x, int y) {
        return lstLog_MouseDown(x, y);
    };
}

void btnSaveSettings_Action() {
    // Both saves run; their failures are told in the press's one box (fw::OneNotice).
    const bool saved = ui::saveSettings();
    const bool excluded = Module1::saveAppExclusions();
    applySavedTimer();
    // The two saves stay outside this condition: inside it, && would skip the exclusions once the
    // settings had failed.
    if (saved && excluded) {
        fw::MsgBox(u"Settings saved"_s);
    }
}

void btnSaveSettings2_Action() {
    const bool saved = ui::saveSettings();
    // Runs whether or not the save succeeded; only the message depends on the result.
    applySavedTimer();
    if (saved) {
        fw::informationBox(u"Settings saved"_s, u"Skyloom 4"_s);
    }
}

void btnSaveSettings15_Action() {
    const bool saved = ui::saveSettings();
    applySavedTimer();
    if (saved) {
        fw::MsgBox(u"Settings saved"_s);
    }
}

void closeButton_Action() {
    frmPreferences()->Hide();
}

void btnChangeTimer_Action() {
    PreferencesWindow* p = frmPreferences();
    MainWindow* main = frmSkyloom();
    // Caption, interval text, period and debug text come from one result, so the button, the field
    // and the timer change unit together.
    const TimerUnit unit =
        toggleTimerUnit(p->btnChangeTimer()->Caption(), p->txtChangeEvery()->Text());
    p->btnChangeTimer()->setCaption(unit.caption);
    p->txtChangeEvery()->setText(unit.interval);
    fw::Timer* tick = main->minuteTick();
    // Read before the timer is stopped below; read afterwards it would be false each time, and
    // tickRunsAfter could not tell that the timer had been running.
    const bool tickRan = tick->Enabled();
    tick->setEnabled(false);
    tick->setPeriod(unit.periodMs);
    tick->setEnabled(
        tickRunsAfter(p->chkChangeEvery()->Value(), p->chkChangeStartUp()->Value(), tickRan));
    // The countdown stays as it is; its ticks now last the new period.
    cycle::noteArmedInterval();
    cycle::showCountdown(cycle::CountdownWords::Change);
    main->lblDebug()->setText(unit.debug);
}

void chkChangeEvery_Action() {
    // Before the main window is built (the settings are read during its start-up) there is no
    // timer to start; the start-up sets it.
    if (!frmSkyloomExists()) {
        return;
    }
    PreferencesWindow* p = frmPreferences();
    MainWindow* main = frmSkyloom();
    fw::Timer* tick = main->minuteTick();
    // While the box itself is disabled, the timer is left as it is.
    if (p->chkChangeEvery()->Enabled()) {
        tick->setEnabled(tickRunsAfter(p->chkChangeEvery()->Value(), p->chkChangeStartUp()->Value(),
                                       tick->Enabled()));
    }
    // A count that ran out while the box was unticked (or whose pass ended meanwhile) would make
    // the next change at the tick's old phase, sooner than the line says: it starts over, a whole
    // interval from now, and the line names that change.
    if (p->chkChangeEvery()->Value() && main->Minutes <= 0 && cycle::armNextChange(true)) {
        return;
    }
    // Reached while a count is still running, which then goes on from where it stands (12 stays
    // 12), when the box is unticked, or when armNextChange returned false.
    cycle::showCountdown(cycle::CountdownWords::Cycle);
}

void chkChangeStartUp_Action() {
    if (frmSkyloomExists()) {
        cycle::showCountdown(cycle::CountdownWords::Cycle);
    }
}

void catUpdateHours_Changed() {
    PreferencesWindow* p = frmPreferences();
    if (p->chkCatUpdateHours()->Value()) {
        // Hours become whole minutes by rounding: "0.33" is 19.8 and gives 20. As this runs on
        // each edit of the text, typing "12" sets 60 first and then 720. With the box unticked the
        // countdown keeps its value.
        Module1::catUpdateTimer = fw::roundToInt(fw::Val(p->txtCatupdateHours()->Text()) * 60);
    }
}

void rdoSequential_Action() {
    PreferencesWindow* p = frmPreferences();
    // Each order button clears the other in its own handler, so a third choice would have to be
    // added to both.
    p->rdoRandom()->setValue(false);
    p->chkNoRepeatsAll()->setValue(true);
    // Sequential order holds the no-repeats box ticked and locked. rdoRandom_Action unlocks it but
    // leaves the tick, so no-repeats stays on until it is unticked by hand.
    p->chkNoRepeatsAll()->setEnabled(false);
}

void rdoRandom_Action() {
    PreferencesWindow* p = frmPreferences();
    p->rdoSequential()->setValue(false);
    p->chkNoRepeatsAll()->setEnabled(true);
    // Removes the unnumbered list only; the numbered ones are deleted by PushButton4_Action.
    deleteDataFile(u"usedList.lst"_s);
}

bool orderButton_MouseDown() {
    Module1::clearPreviousLog();
    return false;
}

void PushButton3_Action() {
    frmScreens()->Show();
}

void PushButton4_Action() {
    // Covers usedList1.lst to usedList10.lst. Files that do not exist are passed over, and the
    // message appears even when there was nothing to delete.
    for (int n = 1; n <= 10; ++n) {
        const fw::FolderItemPtr history =
            Module1::dataFile(u"usedList"_s + QString::number(n) + u".lst"_s);
        if (history && history->Exists()) {
            history->Delete();
        }
    }
    fw::MsgBox(u"Wallpaper cycling has been reset"_s);
}

void txtMetaDelimiter_TextChange() {
    fw::TextField* delimiter = frmPreferences()->txtMetaDelimiter();
    if (const std::optional<QChar> refused = refusedDelimiter(delimiter->Text())) {
        // The field is put right before the message opens, so it holds a usable delimiter while
        // the box is up. If setText raises TextChange again, the nested call ends at the test
        // above, provided kDefaultDelimiter is itself an accepted character.
        delimiter->setText(QString(QChar(kDefaultDelimiter)));
        fw::MsgBox(delimiterRefusal(*refused));
    }
}

void Event_Close(PreferencesWindow& window) {
    // Hidden and not destroyed, because timers and save code go on reading the settings from this
    // window's fields.
    window.Hide();
    // Both conditions are needed: an ordinary close leaves wallpaper.log in place, and so does
    // quitting with chkLogOn unticked.
    if (app().quitting && window.chkLogOn()->Value()) {
        deleteDataFile(u"wallpaper.log"_s);
    }
}

} // namespace skyloom::prefs
