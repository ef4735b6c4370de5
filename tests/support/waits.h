#pragma once
// Waiting on a condition instead of sleeping for a fixed time: runUntil runs the event loop (and
// with it timers and cooperative threads) in the meantime; waitFor only polls, for conditions
// that another process makes true.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <QElapsedTimer>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>

namespace testsupport {

// True when the condition came true within the limit.
inline bool runUntil(const std::function<bool()>& done, int limitMs = 10000) {
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) {
            loop.quit();
        }
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    limit.start(limitMs);
    loop.exec();
    return done();
}

// True when the condition came true within the limit; checks every pollMs, running nothing.
inline bool waitFor(const std::function<bool()>& done, int limitMs, int pollMs = 100) {
    const QDeadlineTimer deadline(limitMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(static_cast<unsigned long>(pollMs));
    }
    return true;
}

// How a child process ended: by itself within the limit (ended, with its exit code when it
// exited normally), or killed at the limit; its wall time from clock's start and the
// processor time it used.
struct ChildEnd {
    bool ended = false;
    int exitCode = -1;
    double seconds = 0;
    double cpuSeconds = 0;
};

// Waits for pid to end, at most limitMs from clock's start; kills it then.
inline ChildEnd waitForChild(pid_t pid, const QElapsedTimer& clock, int limitMs) {
    ChildEnd end;
    rusage usage{};
    int status = 0;
    bool reaped = false;
    const int left = std::max(0, limitMs - int(clock.elapsed()));
    end.ended = waitFor(
        [&] { return reaped = reaped || ::wait4(pid, &status, WNOHANG, &usage) == pid; }, left, 5);
    if (end.ended) {
        end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        ::kill(pid, SIGKILL);
        ::wait4(pid, &status, 0, &usage);
    }
    end.seconds = double(clock.nsecsElapsed()) / 1e9;
    end.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return end;
}

} // namespace testsupport
