#pragma once
// Cooperative threads. Each fw::Thread runs its body as a fiber on the GUI thread, so
// worker code may touch widgets and shared state directly, with no locks: a thread only
// gives way at its yields (yieldThread, Sleep, Waiter::wait, a synchronous HTTP request).
//
// A scheduler driven by the Qt event loop resumes the runnable threads in turn, one slice
// each, and then returns to the event loop, so timers and events run between slices. When
// every thread sleeps or waits, nothing spins: a timer wakes the scheduler when the first
// sleep is over.
//
// Nested event loops: code that a thread runs inside an event loop of its own (a modal
// dialog shown from the thread, a local wait of the main-thread kind) holds the GUI thread
// until that loop ends. Meanwhile the scheduler resumes no other thread, and yields made by
// handlers inside that loop give way to nobody (they act as on the main thread).
//
// Rules for thread bodies:
// - Kill() unwinds the thread's stack with a private exception thrown at a yield. A
//   `catch (...)` in a body must start with fw::rethrowIfKilled() (or rethrow); if it
//   swallows the kill anyway, the next yield throws it again.
// - Do not give way inside a destructor that runs during unwinding. Giving way inside a
//   catch block is fine: each thread keeps its own record of the exceptions it handles.
// - Exceptions that leave Event_Run are reported on standard error and end that thread only.
// - A thread must not destroy its own Thread object.
// Everything here is for the GUI thread of a running QCoreApplication (or QApplication).
//
// Waits on the interface thread (outside every thread body: Sleep, Waiter::wait, a synchronous
// HTTP request) run a local event loop, and that loop delivers the events that may close the
// very window whose handler waits. The lifetime rule (window.h, Closing and waiting):
// - A window outlives every handler, whatever the handler does to let events run (a wait here,
//   QCoreApplication::processEvents, a modal dialog) and whoever bound it: every event Qt
//   delivers runs inside a HandlerScope (fw::Application::notify, application.h), code that
//   runs outside the event loop holds one of its own, and a closed window is deleted only when
//   no HandlerScope is open on any stack and no thread body runs (whenNoHandlerRuns).
// - Each thread body counts its own scopes: a body that gives way inside a handler takes its
//   count with it, so the interface thread's own count falls back to 0 meanwhile, and the body's
//   open handler still holds every closed window until it returns.
// - A wait belongs to the WaitOwner that the handler holds (for a window: fw::WindowWait in
//   window.h). When the owner ends (its window closes, and quit closes them all) the waits
//   under way inside that handler end at once and report no wake-up, and every later wait of
//   the handler returns at once; the handler asks ended() and ends quietly.
// - A wait that has ended returns at once, so a loop over waits must stop once its wait ended
//   (Waiter::ended, WaitOwner::ended): it would spin otherwise. Waits also end once the program
//   quits (QCoreApplication::exit ends every event loop, and no new one runs).

#include <functional>
#include <memory>
#include <vector>

namespace fw {

namespace detail {
struct ThreadCore;
}

class Thread {
public:
    // The framework's thread states, with its numbers.
    enum ThreadState { Running = 0, Waiting = 1, Suspended = 2, Sleeping = 3, NotRunning = 4 };

    Thread();
    // A thread still parked at a yield is killed and unwound here. A subclass whose body may
    // still run should call Kill() in its own destructor, while its members still exist.
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the body at the scheduler's next slice. Does nothing when the thread is already
    // running (sleeping and waiting included); a suspended thread is resumed instead.
    void Run();
    // Ends the thread at its next yield. Called from main-thread code (outside every thread
    // body), a thread parked at a yield is unwound at once and is NotRunning on return.
    // Called from a thread body (its own or another's) the kill happens at the target's next
    // yield or turn.
    void Kill();
    // A suspended thread keeps its place but gets no slices until Resume(). A thread that
    // suspends itself gives way at once.
    void Suspend();
    void Resume();

    ThreadState State() const;

    // Kept and reported; every runnable thread gets one slice per round whatever its priority.
    int Priority() const;
    void setPriority(int priority);

    // The thread whose body is running (also inside an event loop that the body opened),
    // nullptr on the main thread.
    static Thread* Current();
    // In a thread: gives way until the time is up. On the main thread: runs a local event
    // loop for that long (timers, events and threads go on meanwhile).
    static void Sleep(int milliseconds);

protected:
    // The thread's body.
    virtual void Event_Run() = 0;

private:
    friend struct detail::ThreadCore;
    std::unique_ptr<detail::ThreadCore> d_;
};

// A yield point: in a thread it gives way to the scheduler once the thread has had control for
// a slice of a few milliseconds; within the slice it hands over only when the thread is killed
// or suspended or whenNoThreadRuns work is waiting, and is otherwise a cheap check. So a loop
// that yields at every step keeps its steps whole and the interface gets a turn every slice.
// To give way at once whatever the slice, sleep for 0 ms. On the main thread it does nothing.
void yieldThread();
// The slice, in milliseconds.
inline constexpr int kYieldSliceMs = 5;
// Same as Thread::Sleep.
void sleepThread(int milliseconds);
// For `catch (...)` blocks in thread bodies: rethrows when the exception being handled is
// the thread's kill. Must be called inside a catch block.
void rethrowIfKilled();

// Runs work now when no thread body runs; inside a thread body (also inside an event loop
// that the body opened) it runs once that body has given way or ended. Called on another OS
// thread, the work is handed to the interface thread's event loop first.
void whenNoThreadRuns(std::function<void()> work);

// The thread of the application object (before there is one: the process's first thread), on
// which every window, handler and fiber runs. Counting handlers and the put-off work belong to
// it alone; an OS thread doing pixel work for a waiting caller is none of it.
bool onInterfaceThread();

// One handler running, for as long as it lives: on the interface thread's stack, or on the
// stack of the thread body that runs it. Events get theirs from fw::Application::notify; code
// that runs handlers outside the event loop (a program's start before exec, a window's Open
// events) opens one itself. On any other thread it counts nothing.
class HandlerScope {
public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    bool counted_;
};
// The HandlerScopes open on the running stack (the interface thread's, or the running thread
// body's own); 0 on other threads.
int handlerDepth();
// A HandlerScope is open on some stack of the interface thread, or a thread body runs; false on
// other threads.
bool handlerRuns();
// Runs work now when no HandlerScope is open on any stack and no thread body runs; otherwise
// once the last scope has closed, in the order it came. Called on another thread, the work
// is handed to the interface thread's event loop and queued there.
void whenNoHandlerRuns(std::function<void()> work);

// Marks the handler that holds it (on the interface thread, outside every thread body) as the
// owner of the waits it makes at its own event-loop level; handlers that run inside those waits'
// loops own nothing of it. Owners nest like the handlers that hold them.
class WaitOwner {
public:
    WaitOwner();
    ~WaitOwner();
    WaitOwner(const WaitOwner&) = delete;
    WaitOwner& operator=(const WaitOwner&) = delete;

    // Ends the owner's waits now and later: see the rule above.
    void end();
    bool ended() const { return ended_; }

private:
    friend struct detail::ThreadCore;
    bool ended_ = false;
    bool stacked_ = false;
    int loopLevel_ = 0;
    std::vector<void*> loops_; // the local QEventLoops of its waits under way
};

// A one-shot wake-up for code that waits on an event: in a thread, wait() gives way until
// wake() is called or the time is up; on the main thread it runs a local event loop.
class Waiter {
public:
    Waiter() = default;
    ~Waiter();
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;

    // True when woken (also when wake() came before the wait), false when the time ran out or
    // the wait ended.
    // A negative time-out waits without limit. In a thread it is a yield point (Kill applies).
    bool wait(int timeoutMilliseconds);
    void wake();
    bool woken() const { return woken_; }
    // The last wait ended before its wake-up and its time: its owner ended or the program
    // quits. Every later wait of the same handler returns at once, so a loop stops here.
    bool ended() const { return ended_; }

private:
    friend struct detail::ThreadCore;
    bool woken_ = false;
    bool ended_ = false;
    detail::ThreadCore* thread_ = nullptr;
    void* loop_ = nullptr; // the local QEventLoop of a main-thread wait
};

} // namespace fw
