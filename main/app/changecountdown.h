#pragma once
// The change countdown, the Action of the main window's timer minuteTick: each tick counts the
// next scheduled change (frmSkyloom.Minutes, in ticks) and the next automatic category update
// (Module1.catUpdateTimer, in minutes) down, shows the time left and keeps it in timer.cfg, and
// starts the change or the category update when due.

namespace skyloom::countdown {

// One tick. The category countdown counts the tick's length (the timer's period) in minutes,
// so that in seconds mode it runs down by the time that passed rather than once per interval.
void minuteTick_Action();

// The scheduled change that falls due: made when "Change every x min or secs" or "Change at
// startup after" is ticked, its messages shown; with only "Change at startup after" ticked the
// countdown then stops. A countdown that runs out with no change to make leaves "Automatic
// wallpaper changes are off" on the status line.
void changeDue();

// Forgets the part of a minute that ticks have counted towards the category countdown.
void resetCategoryCarry();

} // namespace skyloom::countdown
