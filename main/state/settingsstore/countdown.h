#pragma once
// The change countdown's unit at start-up and its state across a restart (timer.cfg).

namespace skyloom::Module1 {

// Applies the unit of frmPreferences.btnChangeTimer ("S", any case: seconds; anything else:
// minutes) to frmSkyloom.minuteTick and leaves the timer enabled. Seconds: an interval below 15
// becomes "15" in frmPreferences.txtChangeEvery, the period is the interval times 1000 ms and
// the countdown 1 (a period the timer cannot take gives 1000 ms and keeps the countdown).
// Minutes: a period of 60000 ms. The status line says which.
void updateTimerMode();

// While frmPreferences.chkContinueTimer is ticked, writes frmSkyloom.Minutes into timer.cfg; a
// failure shows "An error occurred whilst attempting to save your timer settings".
void saveTimerSetting();

// Start-up: unticked, the countdown is the change interval; ticked, it continues from
// timer.cfg (a missing file writes the settings instead; an unreadable one changes nothing).
void loadTimerSettings();

} // namespace skyloom::Module1
