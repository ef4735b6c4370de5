/*
 * Reaches the two worker threads through functions installed in entries(), where an empty entry
 * reads as a missing thread. Both the wait for a change and the start of a category update rest on
 * threadIdle.
 */
#include "main/app/cyclelink.h"

#include "main/trigger/changetrigger.h"
#include "platform/core/thread.h"

#include <QDeadlineTimer>

namespace skyloom::cyclelink {

namespace {

constexpr int kWaitSliceMs = 20;

} // namespace

Entries& entries() {
    static Entries e;
    return e;
}

bool performWallpaperAndWait(const QString& mode, int timeoutMs) {
    Module1::performWallpaper(mode);
    const QDeadlineTimer deadline(timeoutMs);
    while (!threadIdle(changeThread())) {
        // Idleness is tested before the deadline, so an idle thread gives true even with a timeout
        // of 0. The wait can overrun by about one slice.
        if (deadline.hasExpired()) {
            return false;
        }
        fw::Waiter slice;
        slice.wait(kWaitSliceMs);
        if (slice.ended()) {
            return false;
        }
    }
    return true;
}

void createWorkerThreads() {
    if (const auto& f = entries().createWorkerThreads) {
        f();
    }
}

fw::Thread* categoryThread() {
    const auto& f = entries().categoryThread;
    return f ? f() : nullptr;
}

fw::Thread* changeThread() {
    const auto& f = entries().changeThread;
    return f ? f() : nullptr;
}

bool threadIdle(const fw::Thread* thread) {
    if (!thread) {
        return true;
    }
    const fw::Thread::ThreadState state = thread->State();
    return state == fw::Thread::NotRunning || state == fw::Thread::Suspended;
}

bool startCategoryThread() {
    fw::Thread* thread = categoryThread();
    // Null is tested separately because threadIdle counts a missing thread as idle.
    if (!thread || !threadIdle(thread)) {
        return false;
    }
    thread->Run();
    thread->setPriority(1);
    return true;
}

} // namespace skyloom::cyclelink
