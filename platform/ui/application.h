#pragma once
// The programs' application object: every event Qt delivers runs as one handler
// (fw::HandlerScope, thread.h), so a window closed meanwhile outlives whatever handler runs,
// whoever bound it (window.h, Closing and waiting). Each program and widget test makes one in
// place of a plain QApplication.
//
// It is also the last catch of every handler (handlerfailure.h, where the rule is written): a
// failure that leaves whatever an event runs is caught where the event was delivered, told, and
// the program runs on. Handlers bound through the framework have been caught at their own call
// by then. As the FailureDisplay, it shows each told failure in a message box. Events delivered
// on other threads are no handlers of the interface: they are not counted, and their failures
// are told on the interface thread.

#include "platform/core/handlerfailure.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace fw {

class Application : public QApplication, public FailureDisplay {
public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;
    void showFailure(const QString& line) override;
};

// Runs work as one handler (a HandlerScope) under the same barrier, for code that runs handlers
// outside the event loop (a program's start before exec). False when a failure was told.
bool runAsHandler(const std::function<void()>& work);

} // namespace fw
