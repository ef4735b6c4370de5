#pragma once
// The change cycle: one pass of WallpaperChanger checks whether a change may run now, has one
// picture chosen per monitor, applies the per-monitor rules, writes the hand-over files, starts
// SLProc and sets the countdown for the next change. It works on the module state and the
// windows directly (the program's threads are cooperative) and yields between items.

#include "main/cycle/rules/cyclestatus.h"
#include "platform/core/thread.h"
#include "platform/ui/messagebox.h"

namespace skyloom {

class WallpaperChanger : public fw::Thread {
public:
    ~WallpaperChanger() override { Kill(); }

protected:
    void Event_Run() override;
};

// Redisplays the selected category (Module1.displayCategory with an empty name).
class categoryListing : public fw::Thread {
public:
    ~categoryListing() override { Kill(); }

protected:
    void Event_Run() override;
};

} // namespace skyloom

namespace skyloom::cycle {

// One pass, on the calling thread (WallpaperChanger runs it; tests may call it directly).
// `self`, when given, is the thread whose priority the pass sets to 1.
Outcome runChangeCycle(fw::Thread* self);

// The press that starts the next pass (Change Now, a picture forced now): that pass tells what
// it could not do in the press's one box, together with what the press itself told.
void passJoinsPress(fw::OneNotice::Share press);

// How the last pass ended, and how many passes have started SLProc since the program started.
Outcome lastOutcome();
int processorStarts();

} // namespace skyloom::cycle
