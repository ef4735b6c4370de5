#pragma once
// The framework's timer: a mode (off, single shot, repeating), a period and an enabled flag,
// set apart from each other, on QTimer. It fires on the GUI thread only while it is enabled
// and its mode is not Off:
// - Multiple fires every period.
// - Single fires once, one period after it was armed, then stays quiet until armed again.
//   Setting the mode to Single arms it (again); a timer made in Single mode starts armed.
//   An armed single-shot timer that is disabled keeps its arming and fires one period
//   after it is enabled again.
// Every setMode and setPeriod call starts the period afresh when the timer is to run, as
// does enabling a disabled timer; setEnabled with the value it already has changes nothing.
// The action may change its own timer (re-arm it, disable it) or destroy it.

#include <QtGlobal>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QTimer;
QT_END_NAMESPACE

namespace fw {

// One minute of the program's own clock in milliseconds: 60000, shorter in tests
// (testseams.h).
int minuteMs();

enum class TimerMode { Off = 0, Single = 1, Multiple = 2 };

class Timer {
public:
    // The framework's defaults: a repeating, enabled timer of one second.
    explicit Timer(int periodMs = 1000, TimerMode mode = TimerMode::Multiple, bool enabled = true);
    virtual ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    TimerMode Mode() const { return mode_; }
    void setMode(TimerMode mode);

    // Milliseconds; a period below 1 ms runs as 1 ms.
    int Period() const { return period_; }
    void setPeriod(int periodMs);

    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The Action handler. A failure leaving it is told (handlerfailure.h); the timer goes on as
    // before.
    void setAction(std::function<void()> action) { action_ = std::move(action); }

private:
    void apply(); // (re)starts the period when the timer is to run, else stops it
    void fire();

    TimerMode mode_;
    int period_;
    bool enabled_;
    bool armed_ = false; // Single mode only
    std::function<void()> action_;
    QTimer* timer_;
    std::shared_ptr<bool> alive_;
    bool firing_ = false;
};

// Runs work once, on the interface thread, when ms have passed and the event loop turns, as a
// handler: a failure leaving it is told (handlerfailure.h).
void callLater(int ms, std::function<void()> work);

} // namespace fw
