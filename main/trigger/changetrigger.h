#pragma once
// The one way a change of the desktop pictures is asked for, and the worker threads it runs.

#include <QString>

namespace skyloom::Module1 {

// Creates the three worker thread objects (changeThread, catThread, catListing) without
// starting them, and puts back picture lists that an interrupted update left aside.
// The main window's start-up calls it once, at its end.
void createWorkerThreads();

// Saves the settings and records the mode ("FORCE" for a forced change, "" for a scheduled
// one) in forcedMode. Without worker threads nothing more happens. While the category-update
// thread runs, the status line says "Wallpaper cycle delayed by 1 min - categories are being
// updated" and the countdown becomes 1. Then the change-cycle thread is started unless it is
// running already. Main thread only; returns at once.
void performWallpaper(const QString& mode);

} // namespace skyloom::Module1

namespace skyloom::trigger {

// Before a forced change of monitor n alone: every other monitor keeps the picture it shows.
void keepOtherMonitors(int n);

} // namespace skyloom::trigger
