#include "platform/core/thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtGlobal>

#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define FW_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FW_FIBER_ASAN 1
#endif
#endif
#ifdef FW_FIBER_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

namespace ctx = boost::context;
using Clock = std::chrono::steady_clock;

namespace fw {

namespace {

// Thrown at a yield of a killed thread; deliberately not a std::exception.
struct ThreadKilled {};

// Large enough for a modal dialog's nested event loop; guard page below it.
constexpr std::size_t kStackSize = 4 * 1024 * 1024;

constexpr int kDefaultPriority = 5;

// How long a thread runs before a plain yield hands over: long enough that the steps between
// yields stay whole instead of paying an event-loop round each, short enough that the
// interface answers without a gap anyone sees.
constexpr auto kYieldSlice = std::chrono::milliseconds(kYieldSliceMs);

// Stack allocator that remembers where the stack is, for the sanitizer annotations.
struct RecordingStack {
    ctx::protected_fixedsize_stack inner{kStackSize};
    ctx::stack_context* record;

    ctx::stack_context allocate() {
        ctx::stack_context sc = inner.allocate();
        *record = sc;
        return sc;
    }
    void deallocate(ctx::stack_context& sc) noexcept {
        unpoison(sc);
        inner.deallocate(sc);
    }
    // A fiber that ended by a switch (or was unwound by a kill) leaves the redzones of frames
    // that never returned marked in the sanitizer's shadow; memory mapped later at the same
    // addresses (a large picture's pixels) would read as a stack overflow.
    static void unpoison([[maybe_unused]] const ctx::stack_context& sc) noexcept {
#ifdef FW_FIBER_ASAN
        __asan_unpoison_memory_region(static_cast<char*>(sc.sp) - sc.size, sc.size);
#endif
    }
};

// Each fiber keeps its own record of exceptions being handled, so a fiber that gives way
// inside a catch block does not mix its record with another fiber's (libstdc++ keeps one
// per OS thread). The layout is libstdc++'s __cxa_eh_globals.
struct EhState {
    void* caughtExceptions = nullptr;
    unsigned int uncaughtExceptions = 0;
};

EhState* ehGlobals() {
#if defined(__GLIBCXX__) && !defined(__ARM_EABI_UNWINDER__)
    return reinterpret_cast<EhState*>(abi::__cxa_get_globals());
#else
    return nullptr;
#endif
}

// Sanitizer bookkeeping around one switch of stacks.
void startSwitch([[maybe_unused]] void** fakeStack, [[maybe_unused]] const void* bottom,
                 [[maybe_unused]] std::size_t size) {
#ifdef FW_FIBER_ASAN
    __sanitizer_start_switch_fiber(fakeStack, bottom, size);
#endif
}

void finishSwitch([[maybe_unused]] void* fakeStack, [[maybe_unused]] const void** bottomOld,
                  [[maybe_unused]] std::size_t* sizeOld) {
#ifdef FW_FIBER_ASAN
    __sanitizer_finish_switch_fiber(fakeStack, bottomOld, sizeOld);
#endif
}

int currentLoopLevel() {
    return QThread::currentThread()->loopLevel();
}

} // namespace

namespace detail {

enum class Block { None, Sleep, Wait };

struct ThreadCore {
    Thread* self = nullptr;
    int priority = kDefaultPriority;

    bool started = false; // Run() called and the body not yet over
    bool entered = false; // the body has had its first slice (its fiber exists)
    bool killed = false;
    bool suspended = false;
    Block block = Block::None;
    bool wakeRequested = false;
    std::optional<Clock::time_point> wakeAt;

    ctx::fiber fiber;     // the parked fiber; empty before the first slice and after the end
    ctx::fiber caller;    // inside the fiber: the context to give way to
    int loopLevel = 0;    // event loop level at which the fiber was last resumed
    int handlerDepth = 0; // HandlerScopes open on this fiber's stack
    // When the fiber last got control: yieldThread's slice counts from it.
    Clock::time_point resumedAt;
    EhState eh;
    ctx::stack_context stack;
    const void* callerBottom = nullptr;
    std::size_t callerSize = 0;

    // --- inside the fiber ---
    void giveWay();
    void pause(Block kind, std::optional<Clock::time_point> until);
    void runBody();

    bool runnable(Clock::time_point now) const {
        if (!started) {
            return false;
        }
        if (killed) {
            return true;
        }
        if (suspended) {
            return false;
        }
        return block == Block::None || wakeRequested || (wakeAt && now >= *wakeAt);
    }

    static void waitOn(Waiter& waiter, int timeoutMs);
    static void wakeWaiter(Waiter& waiter);
};

} // namespace detail

using detail::Block;
using detail::ThreadCore;

namespace {

thread_local ThreadCore* tCurrent = nullptr;

// The owners alive on the interface thread, outermost first.
std::vector<WaitOwner*>& owners() {
    static std::vector<WaitOwner*> stack;
    return stack;
}

// Work put off until no thread body runs (whenNoThreadRuns), in the order it came.
std::vector<std::function<void()>>& afterThreads() {
    static std::vector<std::function<void()>> work;
    return work;
}

// HandlerScopes open on the interface thread's own stack, and on every stack together.
int tMainDepth = 0;
int tAllDepth = 0;

// Work put off until no handler runs (whenNoHandlerRuns), in the order it came.
std::vector<std::function<void()>>& afterHandlers() {
    static std::vector<std::function<void()>> work;
    return work;
}

// Runs the queue's work in order for as long as it may run (work may queue more, or let a body
// run, which stops the rest until the next call).
void runWhile(std::vector<std::function<void()>>& queue, const std::function<bool()>& mayRun) {
    while (mayRun() && !queue.empty()) {
        const std::function<void()> work = std::move(queue.front());
        queue.erase(queue.begin());
        work();
    }
}

void runAfterHandlers() {
    runWhile(afterHandlers(), [] { return tCurrent == nullptr && tAllDepth == 0; });
}

// Work queued on another thread goes to the interface thread's event loop; without an application
// object there is none to carry it.
void handOver(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        qWarning("fw: work for the interface thread was queued without an application object");
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void runAfterThreads() {
    runWhile(afterThreads(), [] { return tCurrent == nullptr; });
    runAfterHandlers(); // a body resumed from outside every handler may have held the last one
}

// The code that runs now may give way: it is a thread's body, not a handler inside an event
// loop that the body opened.
ThreadCore* yieldable() {
    ThreadCore* t = tCurrent;
    if (t != nullptr && currentLoopLevel() == t->loopLevel) {
        return t;
    }
    return nullptr;
}

class Scheduler {
public:
    static Scheduler& get() {
        // Never destroyed: threads held in static objects may end after it would have been.
        static Scheduler* instance = new Scheduler;
        return *instance;
    }

    void add(ThreadCore* t) {
        if (std::find(threads_.begin(), threads_.end(), t) == threads_.end()) {
            threads_.push_back(t);
        }
    }
    void remove(ThreadCore* t) { std::erase(threads_, t); }
    bool contains(ThreadCore* t) const {
        return std::find(threads_.begin(), threads_.end(), t) != threads_.end();
    }

    // Arms the slice timer for the next moment a thread can run, or stops it.
    void schedule() {
        if (QCoreApplication::instance() == nullptr) {
            return;
        }
        if (timer_.isNull()) {
            timer_ = new QTimer(QCoreApplication::instance());
            timer_->setSingleShot(true);
            timer_->setTimerType(Qt::PreciseTimer);
            QObject::connect(timer_, &QTimer::timeout, [this] { slice(); });
        }
        const auto now = Clock::now();
        std::optional<Clock::time_point> next;
        for (ThreadCore* t : threads_) {
            if (t->runnable(now)) {
                next = now;
                break;
            }
            if (t->started && !t->suspended && t->wakeAt && (!next || *t->wakeAt < *next)) {
                next = t->wakeAt;
            }
        }
        if (!next) {
            timer_->stop();
            return;
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
        timer_->start(static_cast<int>(std::clamp<long long>(wait, 0, 24LL * 3600 * 1000)));
    }

    // Switches into the thread until it gives way or ends.
    void resume(ThreadCore* t) {
        if (!t->entered) {
            t->entered = true;
            t->fiber = ctx::fiber(std::allocator_arg, RecordingStack{{kStackSize}, &t->stack},
                                  [t](ctx::fiber&& caller) {
                                      t->caller = std::move(caller);
                                      finishSwitch(nullptr, &t->callerBottom, &t->callerSize);
                                      t->runBody();
                                      // nullptr: this stack goes away with the switch.
                                      startSwitch(nullptr, t->callerBottom, t->callerSize);
                                      return std::move(t->caller);
                                  });
        }
        ThreadCore* previous = tCurrent;
        tCurrent = t;
        t->loopLevel = currentLoopLevel();
        t->resumedAt = Clock::now();
        EhState* eh = ehGlobals();
        EhState mine;
        if (eh != nullptr) {
            mine = *eh;
            *eh = t->eh;
        }
        void* fakeStack = nullptr;
        startSwitch(&fakeStack, static_cast<char*>(t->stack.sp) - t->stack.size, t->stack.size);
        t->fiber = std::move(t->fiber).resume();
        finishSwitch(fakeStack, nullptr, nullptr);
        if (eh != nullptr) {
            t->eh = *eh;
            *eh = mine;
        }
        tCurrent = previous;
        if (!t->fiber) {
            t->started = false;
            t->entered = false;
            t->killed = false;
            t->suspended = false;
            t->block = Block::None;
            t->wakeAt.reset();
            t->eh = {};
            remove(t);
        }
        runAfterThreads();
    }

private:
    void slice() {
        // A thread is inside a nested event loop; it holds the GUI thread until that loop
        // ends, and the slice that resumed it schedules the next one when it gives way.
        if (tCurrent != nullptr) {
            return;
        }
        const std::vector<ThreadCore*> round = threads_;
        for (ThreadCore* t : round) {
            if (contains(t) && t->runnable(Clock::now())) {
                resume(t);
            }
        }
        schedule();
    }

    std::vector<ThreadCore*> threads_;
    QPointer<QTimer> timer_;
};

} // namespace

namespace detail {

void ThreadCore::giveWay() {
    void* fakeStack = nullptr;
    startSwitch(&fakeStack, callerBottom, callerSize);
    caller = std::move(caller).resume();
    finishSwitch(fakeStack, &callerBottom, &callerSize);
}

void ThreadCore::pause(Block kind, std::optional<Clock::time_point> until) {
    if (killed) {
        throw ThreadKilled{};
    }
    block = kind;
    wakeAt = until;
    wakeRequested = false;
    giveWay();
    block = Block::None;
    wakeAt.reset();
    if (killed) {
        throw ThreadKilled{};
    }
}

void ThreadCore::runBody() {
    if (killed) {
        return;
    }
    try {
        self->Event_Run();
    } catch (const ThreadKilled&) {
        // The normal end of a killed thread.
    } catch (const ctx::detail::forced_unwind&) {
        throw;
    } catch (const std::exception& e) {
        qWarning("fw::Thread: the thread ended with an uncaught exception: %s", e.what());
    } catch (...) {
        qWarning("fw::Thread: the thread ended with an uncaught exception");
    }
}

void ThreadCore::waitOn(Waiter& waiter, int timeoutMs) {
    ThreadCore* t = yieldable();
    if (t != nullptr) {
        std::optional<Clock::time_point> until;
        if (timeoutMs >= 0) {
            until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        }
        struct Detach {
            Waiter& w;
            ~Detach() { w.thread_ = nullptr; }
        } detach{waiter};
        waiter.thread_ = t;
        while (!waiter.woken_ && (!until || Clock::now() < *until)) {
            t->pause(Block::Wait, until);
        }
        return;
    }
    if (QCoreApplication::instance() == nullptr) {
        if (timeoutMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        }
        return;
    }
    // The handler that holds the innermost owner waits directly at this level; a handler that
    // runs inside one of its waits sits one loop deeper and owns nothing of it.
    WaitOwner* owner = nullptr;
    if (tCurrent == nullptr && !owners().empty() &&
        owners().back()->loopLevel_ == currentLoopLevel()) {
        owner = owners().back();
    }
    if (owner != nullptr && owner->ended_) {
        waiter.ended_ = true;
        return;
    }
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    bool timedOut = false;
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    if (timeoutMs >= 0) {
        limit.start(timeoutMs);
    }
    struct Detach {
        Waiter& w;
        WaitOwner* owner;
        QEventLoop* loop;
        ~Detach() {
            w.loop_ = nullptr;
            if (owner != nullptr) {
                std::erase(owner->loops_, loop);
            }
        }
    } detach{waiter, owner, &loop};
    waiter.loop_ = &loop;
    if (owner != nullptr) {
        owner->loops_.push_back(&loop);
    }
    loop.exec();
    // What arrives after the owner ended comes too late: the handler no longer waits for it.
    if (owner != nullptr && owner->ended_) {
        waiter.woken_ = false;
        waiter.ended_ = true;
    } else if (!waiter.woken_ && !timedOut) {
        // Nothing of ours ended the loop: the program quits (QCoreApplication::exit ends every
        // loop, and a loop started after it returns at once).
        waiter.ended_ = true;
    }
}

void ThreadCore::wakeWaiter(Waiter& waiter) {
    waiter.woken_ = true;
    if (waiter.loop_ != nullptr) {
        static_cast<QEventLoop*>(waiter.loop_)->quit();
    }
    if (waiter.thread_ != nullptr) {
        waiter.thread_->wakeRequested = true;
        Scheduler::get().schedule();
    }
}

} // namespace detail

// ---------------------------------------------------------------------------------------

Thread::Thread() : d_(std::make_unique<ThreadCore>()) {
    d_->self = this;
}

Thread::~Thread() {
    ThreadCore* t = d_.get();
    if (t->started && t->entered) {
        if (t == tCurrent) {
            qFatal("fw::Thread: a thread destroyed its own Thread object");
        }
        t->killed = true;
        Scheduler::get().resume(t); // unwinds it
    }
    Scheduler::get().remove(t);
}

void Thread::Run() {
    ThreadCore* t = d_.get();
    if (t->started) {
        if (t->suspended) {
            Resume();
        }
        return;
    }
    if (QCoreApplication::instance() == nullptr) {
        qWarning("fw::Thread: Run needs a QCoreApplication");
        return;
    }
    t->started = true;
    t->killed = false;
    t->suspended = false;
    t->block = Block::None;
    t->wakeAt.reset();
    Scheduler::get().add(t);
    Scheduler::get().schedule();
}

void Thread::Kill() {
    ThreadCore* t = d_.get();
    if (!t->started) {
        return;
    }
    if (!t->entered) { // never got a slice
        t->started = false;
        Scheduler::get().remove(t);
        return;
    }
    t->killed = true;
    t->suspended = false;
    if (tCurrent == nullptr) {
        Scheduler::get().resume(t);
    }
    Scheduler::get().schedule();
}

void Thread::Suspend() {
    ThreadCore* t = d_.get();
    if (!t->started) {
        return;
    }
    t->suspended = true;
    if (t == yieldable()) {
        t->pause(Block::None, std::nullopt);
    }
}

void Thread::Resume() {
    ThreadCore* t = d_.get();
    if (t->started && t->suspended) {
        t->suspended = false;
        Scheduler::get().schedule();
    }
}

Thread::ThreadState Thread::State() const {
    const ThreadCore* t = d_.get();
    if (!t->started) {
        return NotRunning;
    }
    if (t->suspended) {
        return Suspended;
    }
    switch (t->block) {
    case Block::Sleep:
        return Sleeping;
    case Block::Wait:
        return Waiting;
    case Block::None:
        break;
    }
    return Running;
}

int Thread::Priority() const {
    return d_->priority;
}

void Thread::setPriority(int priority) {
    d_->priority = priority;
}

Thread* Thread::Current() {
    return tCurrent != nullptr ? tCurrent->self : nullptr;
}

void Thread::Sleep(int milliseconds) {
    if (ThreadCore* t = yieldable()) {
        t->pause(Block::Sleep, Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0)));
        return;
    }
    if (milliseconds > 0) {
        Waiter never;
        never.wait(milliseconds);
    }
}

void yieldThread() {
    ThreadCore* t = yieldable();
    if (t == nullptr) {
        return;
    }
    // Within the slice only a kill, a suspension or work that waits for the body to give way
    // makes it hand over now.
    if (!t->killed && !t->suspended && afterThreads().empty() &&
        Clock::now() - t->resumedAt < kYieldSlice) {
        return;
    }
    t->pause(Block::None, std::nullopt);
}

void sleepThread(int milliseconds) {
    Thread::Sleep(milliseconds);
}

void rethrowIfKilled() {
    try {
        throw;
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
    }
}

WaitOwner::WaitOwner() {
    // Inside a thread body the owner marks nothing: thread waits give way instead of looping.
    if (tCurrent == nullptr) {
        loopLevel_ = currentLoopLevel();
        owners().push_back(this);
        stacked_ = true;
    }
}

WaitOwner::~WaitOwner() {
    if (stacked_) {
        std::erase(owners(), this);
    }
}

void WaitOwner::end() {
    ended_ = true;
    for (void* loop : loops_) {
        static_cast<QEventLoop*>(loop)->quit();
    }
}

Waiter::~Waiter() = default;

bool Waiter::wait(int timeoutMilliseconds) {
    ended_ = false;
    if (!woken_) {
        ThreadCore::waitOn(*this, timeoutMilliseconds);
    }
    return woken_;
}

void whenNoThreadRuns(std::function<void()> work) {
    if (!work) {
        return;
    }
    if (!onInterfaceThread()) {
        handOver([work = std::move(work)]() mutable { whenNoThreadRuns(std::move(work)); });
        return;
    }
    afterThreads().push_back(std::move(work));
    runAfterThreads();
}

void Waiter::wake() {
    ThreadCore::wakeWaiter(*this);
}

bool onInterfaceThread() {
    if (const QCoreApplication* app = QCoreApplication::instance()) {
        return QThread::currentThread() == app->thread();
    }
    return ::gettid() == ::getpid();
}

HandlerScope::HandlerScope() : counted_(onInterfaceThread()) {
    if (counted_) {
        ++(tCurrent != nullptr ? tCurrent->handlerDepth : tMainDepth);
        ++tAllDepth;
    }
}

HandlerScope::~HandlerScope() {
    if (counted_) {
        --(tCurrent != nullptr ? tCurrent->handlerDepth : tMainDepth);
        --tAllDepth;
        runAfterHandlers();
    }
}

int handlerDepth() {
    if (!onInterfaceThread()) {
        return 0;
    }
    return tCurrent != nullptr ? tCurrent->handlerDepth : tMainDepth;
}

bool handlerRuns() {
    return onInterfaceThread() && (tCurrent != nullptr || tAllDepth > 0);
}

void whenNoHandlerRuns(std::function<void()> work) {
    if (!work) {
        return;
    }
    if (!onInterfaceThread()) {
        handOver([work = std::move(work)]() mutable { whenNoHandlerRuns(std::move(work)); });
        return;
    }
    afterHandlers().push_back(std::move(work));
    runAfterHandlers();
}

} // namespace fw
