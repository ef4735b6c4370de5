#include "platform/ui/application.h"
#include "platform/core/thread.h"

#include <QEvent>

namespace fw {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    // A deletion runs no handler: counting it would keep the window it deletes waiting for itself.
    if (event->type() == QEvent::DeferredDelete) {
        return QApplication::notify(receiver, event);
    }
    const HandlerScope scope;
    return QApplication::notify(receiver, event);
}

} // namespace fw
