#pragma once
// The programs' application object: every event Qt delivers runs as one handler
// (fw::HandlerScope, thread.h), so a window closed meanwhile outlives whatever handler runs,
// whoever bound it (window.h, Closing and waiting). Each program and widget test makes one in
// place of a plain QApplication.
//
// It is also the last barrier of every handler: a failure (a framework exception, any
// std::exception) that leaves a handler, a timer's action, a menu item or a window event is
// caught where the event was delivered. The user is told "Skyloom could not finish this: " and
// the failure's text, the failure log gets the same line, and the program runs on. Anything
// else (a thread's kill, the fiber machinery's own unwinding) passes through untouched.
// Events delivered on other threads are no handlers of the interface: they are not counted, and
// their failures are told on the interface thread.

#include "platform/core/handlerfailure.h"
#include "platform/core/scopedinstall.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace fw {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs work as one handler (a HandlerScope) under the same barrier, for code that runs handlers
// outside the event loop (a program's start before exec). False when a failure was told.
bool runAsHandler(const std::function<void()>& work);

// Where the barrier logs the line it tells (a program's debug list); empty: standard error.
// Returns the log it replaces. Called on the interface thread.
using FailureLog = std::function<void(const QString& line)>;
FailureLog setFailureLog(FailureLog log);
using ScopedFailureLog = ScopedInstall<FailureLog, &setFailureLog>;

} // namespace fw
