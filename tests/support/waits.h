#pragma once
// Waiting on a condition instead of sleeping for a fixed time: runUntil runs the event loop (and
// with it timers and cooperative threads) in the meantime; waitFor only polls, for conditions
// that another process makes true.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <functional>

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

} // namespace testsupport
