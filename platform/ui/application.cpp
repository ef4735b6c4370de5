#include "platform/ui/application.h"

#include "platform/core/thread.h"
#include "platform/ui/messagebox.h"

#include <QEvent>

#include <boost/context/fiber.hpp>

#include <optional>
#include <type_traits>

namespace fw {

namespace {

// The barrier catches std::exception only, so the fiber machinery's unwinding passes it (the
// kill of thread.cpp is no std::exception either).
static_assert(!std::is_base_of_v<std::exception, boost::context::detail::forced_unwind>);

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application::~Application() = default;

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    if (!onInterfaceThread()) {
        runTellingFailures([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
    // The scope closes before the failure is told: what waited for the handler has run, and
    // the box is no part of the handler that failed.
    runTellingFailures([&] {
        // A deletion runs no handler: counting it would keep the window it deletes waiting for
        // itself.
        std::optional<HandlerScope> scope;
        if (event->type() != QEvent::DeferredDelete) {
            scope.emplace();
        }
        handled = QApplication::notify(receiver, event);
    });
    return handled;
}

void Application::showFailure(const QString& line) {
    failureBox(line);
}

bool runAsHandler(const std::function<void()>& work) {
    return runTellingFailures([&] {
        const HandlerScope scope;
        work();
    });
}

} // namespace fw
