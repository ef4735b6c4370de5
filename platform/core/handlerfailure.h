#pragma once
// How a handler runs. Every handler is called by runTellingFailures: a control's events
// (Control::fire), menu items, timers, window events, the status item, and, as the last catch,
// every event where the application delivers it (application.h).
//
// For whoever writes a handler: it may fail with a framework exception or any std::exception.
// The failure ends that handler alone: the user is told "Skyloom could not finish this: " and
// the failure's text, the failure log gets the same line, and the program runs on. Bind handlers
// only through the framework (a control's or window's event, fw::MenuItem, fw::Timer,
// fw::callLater, fw::StatusItem), never with a plain QObject::connect: a failure must be caught
// before it unwinds through Qt's frames, which are built without exceptions and would skip
// their clean-up. Anything that is no std::exception (a thread's kill, the fiber machinery's
// unwinding) passes through untouched.

#include "platform/core/scopedinstall.h"

#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace fw {

// The line a failure that left a handler is told and logged with.
QString handlerFailureText(const std::exception& failure);

// Tells failure: the failure log gets its line, and the application object, when it can show
// one (FailureDisplay), shows it to the user. From another thread it is told on the interface
// thread. Telling never fails in turn.
void tellHandlerFailure(const std::exception& failure);

// Runs work, the one call of every handler; a std::exception that leaves it is told and ends
// work alone. False when a failure was told. A template, so that the event barrier costs no
// allocation an event.
template <typename Work> bool runTellingFailures(Work&& work) {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const std::exception& failure) {
        tellHandlerFailure(failure);
        return false;
    }
}

// Where a told failure's line is kept (a program's debug list); empty: standard error. Returns
// the log it replaces. Called on the interface thread.
using FailureLog = std::function<void(const QString& line)>;
FailureLog setFailureLog(FailureLog log);
using ScopedFailureLog = ScopedInstall<FailureLog, &setFailureLog>;

// What an application object that can show a told failure to the user implements
// (fw::Application: a message box). Without one the log is all.
class FailureDisplay {
public:
    virtual void showFailure(const QString& line) = 0;

protected:
    ~FailureDisplay() = default;
};

} // namespace fw
