/*
 * Runs an action once or repeatedly by driving a QTimer from three separate settings. Changes to
 * those settings go through apply(), which alone starts the period, and each timeout goes to
 * fire(). The action runs inside fire() and may destroy its own timer, so firing_ and the shared
 * alive_ flag carry that news across the call.
 */
#include "platform/core/timer.h"

#include "platform/core/handlerfailure.h"
#include "platform/core/testseams.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace fw {

int minuteMs() {
    return testseams::minuteMs();
}

Timer::Timer(int periodMs, TimerMode mode, bool enabled)
    : mode_(mode), period_(periodMs), enabled_(enabled), armed_(mode == TimerMode::Single),
      timer_(new QTimer), alive_(std::make_shared<bool>(true)) {
    QObject::connect(timer_, &QTimer::timeout, [this] { fire(); });
    apply();
}

Timer::~Timer() {
    *alive_ = false;
    timer_->stop();
    if (firing_) {
        // Destroyed by its own action: the QTimer is still delivering its timeout.
        QObject::disconnect(timer_, nullptr, nullptr, nullptr);
        timer_->deleteLater();
    } else {
        delete timer_;
    }
}

void Timer::setMode(TimerMode mode) {
    mode_ = mode;
    if (mode == TimerMode::Single) {
        armed_ = true;
    }
    apply();
}

void Timer::setPeriod(int periodMs) {
    period_ = periodMs;
    apply();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    apply();
}

void Timer::apply() {
    const bool run =
        enabled_ && (mode_ == TimerMode::Multiple || (mode_ == TimerMode::Single && armed_));
    if (!run) {
        timer_->stop();
        return;
    }
    timer_->setSingleShot(mode_ == TimerMode::Single);
    // A period of 0 or less becomes 1, since a zero QTimer interval would fire on every turn of
    // the event loop.
    timer_->start(std::max(period_, 1));
}

void Timer::fire() {
    if (!enabled_ || mode_ == TimerMode::Off) {
        return;
    }
    if (mode_ == TimerMode::Single) {
        // The arming is spent before the action runs, so a setMode(Single) made inside the action
        // is not undone here.
        armed_ = false;
        timer_->stop();
    }
    if (!action_) {
        return;
    }
    // A failure leaving the action is told, and the timer keeps running.
    struct Fired {
        Timer* timer;
        std::shared_ptr<bool> alive;
        ~Fired() {
            // Once the action has destroyed the timer, the pointer dangles; the flag can still be
            // read because this guard shares its ownership.
            if (*alive) {
                timer->firing_ = false;
            }
        }
    } fired{this, alive_};
    firing_ = true;
    // A copy: the action may replace itself or destroy this timer.
    const std::function<void()> action = action_;
    runTellingFailures(action);
}

void callLater(int ms, std::function<void()> work) {
    QTimer::singleShot(ms, QCoreApplication::instance(),
                       [work = std::move(work)] { runTellingFailures(work); });
}

} // namespace fw
