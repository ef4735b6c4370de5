#pragma once
// The change cycle and the category-update thread as the application shell uses them: the
// creation of the two worker thread objects at the end of the start-up, and the threads'
// states. The change-cycle part of the program installs these; until it does, no thread object
// is made and there are no threads. A change is asked for with Module1::performWallpaper.

#include <QString>
#include <functional>

namespace fw {
class Thread;
}

namespace skyloom::cyclelink {

struct Entries {
    std::function<void()> createWorkerThreads;
    std::function<fw::Thread*()> categoryThread;
    std::function<fw::Thread*()> changeThread;
};
Entries& entries();

// Module1::performWallpaper, then waits (the event loop and the threads running meanwhile) until
// the change-cycle thread is idle (threadIdle: its pass has handed the change to the processing
// program, or it is suspended and gets no further), at most timeoutMs. For the change at quit.
// False when the time ran out or the wait ended (the program quits meanwhile).
bool performWallpaperAndWait(const QString& mode, int timeoutMs);
// New categoryBackgroundUpdate into Module1.catThread, then new WallpaperChanger into
// Module1.changeThread; neither is started.
void createWorkerThreads();
// Module1.catThread and Module1.changeThread as threads; nullptr while none exists.
fw::Thread* categoryThread();
fw::Thread* changeThread();

// Whether a thread is idle as the shell's callers test it: none, not running, or suspended.
bool threadIdle(const fw::Thread* thread);
// Starts the category-update thread when it exists and is idle, with priority 1. True when
// started.
bool startCategoryThread();

} // namespace skyloom::cyclelink
