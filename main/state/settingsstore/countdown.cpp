/*
 * Sets the unit of the change countdown and carries the countdown across a restart.
 * updateTimerMode reads the unit and interval from the preferences window and restarts the main
 * window's tick; the settings reader calls it once the unit line is applied. saveTimerSetting and
 * loadTimerSettings pass the main window's Minutes through timer.cfg, and both look at the same
 * check box first, so an unticked box means the file is neither written nor read.
 */
#include "main/state/settingsstore/countdown.h"

#include "main/state/datafolder.h"
#include "main/state/formats/statefiles.h"
#include "main/state/settingsstore/settings.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/conversions.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "platform/core/timer.h"
#include "platform/ui/messagebox.h"

#include <limits>

namespace skyloom::Module1 {

namespace {

const QString kTimerName = QStringLiteral("timer.cfg");

} // namespace

void updateTimerMode() {
    PreferencesWindow* preferences = frmPreferences();
    MainWindow* main = frmSkyloom();
    fw::Timer* tick = &fw::deref(main->minuteTick(), "minuteTick");
    fw::TextField* interval = preferences->txtChangeEvery();

    if (fw::textEquals(preferences->btnChangeTimer()->Caption(), QStringLiteral("S"))) {
        // Val reads the number the text begins with, so an empty or wordy interval counts as 0 and
        // also becomes "15".
        if (fw::Val(interval->Text()) < 15) {
            interval->setText(QStringLiteral("15"));
        }
        // The tick is stopped while its period changes and started again on both branches below.
        tick->setEnabled(false);
        // The product is a double because it may pass the int range: 2147483 seconds still fit as
        // milliseconds, 2147484 do not.
        const double period = fw::Val(interval->Text()) * 1000.0;
        if (period >= 1 && period <= std::numeric_limits<int>::max()) {
            tick->setPeriod(fw::truncToInt(period));
            main->Minutes = 1;
        } else {
            tick->setPeriod(1000);
        }
        tick->setEnabled(true);
        main->lblAction()->setText(QStringLiteral("Timer method changed to seconds"));
    } else {
        tick->setEnabled(false);
        tick->setPeriod(fw::minuteMs());
        tick->setEnabled(true);
        main->lblAction()->setText(QStringLiteral("Timer method changed to minutes"));
    }
}

void saveTimerSetting() {
    if (!frmPreferences()->chkContinueTimer()->Value()) {
        return;
    }
    try {
        const fw::TextOutputStreamPtr out = fw::TextOutputStream::Create(dataFile(kTimerName));
        out->WriteLine(statefiles::timerLine(frmSkyloom()->Minutes));
        out->Close();
    } catch (const std::exception& failure) {
        fw::failureBox(saveFailureText(
            QStringLiteral("An error occurred whilst attempting to save your timer settings"),
            failure));
    } catch (...) {
        // A kill of the thread also arrives in this handler and must travel on instead of being
        // shown as a failed save.
        fw::rethrowIfKilled();
        fw::failureBox(saveFailureText(
            QStringLiteral("An error occurred whilst attempting to save your timer settings")));
    }
}

void loadTimerSettings() {
    MainWindow* main = frmSkyloom();
    if (!frmPreferences()->chkContinueTimer()->Value()) {
        main->Minutes = fw::CLong(frmPreferences()->txtChangeEvery()->Text());
        return;
    }
    const fw::FolderItemPtr file = dataFile(kTimerName);
    if (!file || !file->Exists()) {
        // Minutes keeps the value it had, and this path does not create timer.cfg.
        saveSettings();
        return;
    }
    // Declared outside the try so that the stream can still be closed after a failed read.
    fw::TextInputStreamPtr in;
    try {
        in = fw::TextInputStream::Open(file);
        int minutes = 0;
        // An empty first line leaves Minutes as it was, and the status line then shows that value.
        if (statefiles::timerValue(in->ReadLine(), &minutes)) {
            main->Minutes = minutes;
        }
        main->lblAction()->setText(QStringLiteral("Timer continued from ") +
                                   QString::number(main->Minutes) +
                                   QStringLiteral(" minute(s)/seconds"));
    } catch (...) {
    }
    if (in) {
        in->Close();
    }
}

} // namespace skyloom::Module1
