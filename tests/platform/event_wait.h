#pragma once
// Runs the event loop until a condition holds or a generous limit passes.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace testutil {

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

} // namespace testutil
