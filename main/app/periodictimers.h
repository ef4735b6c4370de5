#pragma once
// The main window's other periodic timers: Timer1 (every 10 s: the CPU label and pending
// messages), updater (single shot, 30 s after it was last armed: a category update),
// hotkeyHandler (every 0.5 s: Control+Option+W changes the wallpapers now, Control+Option+C
// shows the current wallpapers) and trayTimer (no work).

namespace skyloom::timers {

void Timer1_Action();
void updater_Action();
// The keys are polled: a combination held across a tick acts on that tick, and on every
// further tick while it stays held.
void hotkeyHandler_Action();
// Catches the two hot keys' presses between ticks, so that a tap too short for a tick counts at
// the next one.
void catchHotKeys();
void trayTimer_Action();

// Mac virtual key codes of the hot keys (W and C of the US layout).
constexpr int kKeyW = 13;
constexpr int kKeyC = 8;

} // namespace skyloom::timers
