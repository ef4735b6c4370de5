#include "platform/ui/application.h"

#include "platform/core/exceptions.h"
#include "platform/core/thread.h"
#include "platform/ui/messagebox.h"

#include <QEvent>
#include <QMetaObject>
#include <QTextStream>

#include <boost/context/fiber.hpp>

#include <optional>
#include <type_traits>
#include <utility>

namespace fw {

namespace {

// The barrier catches std::exception only, so the fiber machinery's unwinding passes it (the
// kill of thread.cpp is no std::exception either).
static_assert(!std::is_base_of_v<std::exception, boost::context::detail::forced_unwind>);

FailureLog& failureLog() {
    static FailureLog log;
    return log;
}

// Tells the user and the log, on the interface thread. Telling must not fail in turn: the
// barrier is the last place a failure can be caught.
void tell(const QString& line) {
    try {
        if (failureLog()) {
            failureLog()(line);
        } else {
            QTextStream(stderr) << line << "\n";
        }
        MsgBox(line);
    } catch (const std::exception& again) {
        QTextStream(stderr) << line << "\n" << handlerFailureText(again) << "\n";
    }
}

// The barrier itself, the one catch for the interface thread. Only std::exception is caught: a
// thread's kill and the fiber machinery's unwinding are no such thing and must reach the
// fiber's own end.
bool runCaught(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& failure) {
        // The handler's scope has closed: what waited for it has run, and the box is no part
        // of the handler that failed.
        tell(handlerFailureText(failure));
        return false;
    }
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Handlers catch their own failures where they are called (handlerfailure.h); this tells
    // them as the barrier does.
    setFailureTeller([](const std::exception& failure) { tell(handlerFailureText(failure)); });
}

Application::~Application() {
    setFailureTeller({});
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (!onInterfaceThread()) {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& failure) {
            QMetaObject::invokeMethod(
                this, [line = handlerFailureText(failure)] { tell(line); }, Qt::QueuedConnection);
            return false;
        }
    }
    // Every event passes here: the barrier is written out rather than wrapped in a function
    // object, which would cost an allocation an event.
    try {
        // A deletion runs no handler: counting it would keep the window it deletes waiting for
        // itself.
        std::optional<HandlerScope> scope;
        if (event->type() != QEvent::DeferredDelete) {
            scope.emplace();
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        // The handler's scope has closed: what waited for it has run, and the box is no part
        // of the handler that failed.
        tell(handlerFailureText(failure));
        return false;
    }
}

bool runAsHandler(const std::function<void()>& work) {
    return runCaught([&] {
        const HandlerScope scope;
        work();
    });
}

FailureLog setFailureLog(FailureLog log) {
    return std::exchange(failureLog(), std::move(log));
}

} // namespace fw
