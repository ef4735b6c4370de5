#pragma once
// Setting the change countdown after a pass of the change cycle, and the one writer of the
// countdown's line.

#include "main/cycle/rules/cyclestatus.h"

namespace skyloom::Module1 {

// The early retry after a failed pass. With "Change every x min or secs" ticked: the countdown
// becomes 1, minuteTick is restarted with the unit's period (60000 ms; in seconds the interval,
// raised to "15" when below 15, times 1000 ms, or 10000 ms when that period cannot be set), and
// the status line says when the change comes (showCountdown). In every case
// attemptCount becomes 1.
void updateTimer1min();

} // namespace skyloom::Module1

namespace skyloom::cycle {

// The countdown as it stands: its ticks left, the unit, the change boxes and minuteTick.
CountdownFacts countdownFacts();
// Writes the countdown's line (countdownLine) into the status line from the countdown as it
// stands. Every action that changes the countdown or whether a change comes calls it.
void showCountdown(CountdownWords words);

// The countdown for the next change at the normal interval. With "Change every x min or secs"
// ticked: minutes, the countdown becomes the interval and the period 60000 ms; seconds, the
// interval is raised to "15" when below 15, the period becomes the interval times 1000 ms
// (10000 ms when that cannot be set) and the countdown 1, one tick of that period. minuteTick
// is stopped and started again with the new period. When showStatus, the status line says when
// the change comes (showCountdown). Unticked, nothing changes.
// Returns whether the option was ticked.
bool armNextChange(bool showStatus);

// Once a pass has ended: a status line still reading "Performing wallpaper cycle" says when the
// next scheduled change comes, or that automatic changes are off when none can come.
void showStatusAfterPass();

// Once a pass has ended: minuteTick runs again, unless "Change at startup after" is the only box
// ticked and the countdown was stopped when the pass began (tickRunsAfterPass).
void settleTickAfterPass(bool tickRanBefore);

// A scheduled change put off for one tick (CPU usage, a resolution change, an excluded program):
// the countdown becomes 1, and when "Change at startup after" is the only box ticked, minuteTick,
// which stopped when it asked for the change, runs again to bring it.
void putOffScheduledChange();

// Notes the interval the countdown now runs on ("Change every x min or secs", its value and
// unit), which a later save compares with the preferences; armNextChange notes it itself.
void noteArmedInterval();

// After the preferences have been saved: with "Change every x min or secs" ticked anew, or with
// another interval or unit than the countdown runs on, the countdown starts over from the
// interval (armNextChange, its status line included); otherwise the status line says when the
// next change comes, or that automatic changes are off (showCountdown).
void applySavedInterval();

} // namespace skyloom::cycle
