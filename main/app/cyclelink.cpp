#include "main/app/cyclelink.h"

#include "platform/thread.h"

#include <QTextStream>

namespace skyloom::cyclelink {

Entries& entries() {
    static Entries e;
    return e;
}

void performWallpaper(const QString& mode) {
    if (const auto& f = entries().performWallpaper) {
        f(mode);
        return;
    }
    QTextStream(stderr) << "Skyloom: no change cycle in this build; change \"" << mode
                        << "\" not made\n";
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
    if (!thread || !threadIdle(thread)) {
        return false;
    }
    thread->Run();
    thread->setPriority(1);
    return true;
}

} // namespace skyloom::cyclelink
