/*
 * Turns an exception that left a handler into one line of text, then hands it to the installed
 * log, or to standard error, and to the application object if it can display failures. Both steps
 * run on the interface thread, where the log is also set, so the log needs no lock.
 */
#include "platform/core/handlerfailure.h"

#include "platform/core/exceptions.h"
#include "platform/core/thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTextStream>

namespace fw {

namespace {

FailureLog& failureLog() {
    static FailureLog log;
    return log;
}

// On the interface thread. The last place a failure can be caught: what fails in here goes to
// standard error.
void tellLine(const QString& line) {
    try {
        if (failureLog()) {
            failureLog()(line);
        } else {
            QTextStream(stderr) << line << "\n";
        }
        // The cast gives null both without an application object and with one that shows no
        // failures.
        if (auto* display = dynamic_cast<FailureDisplay*>(QCoreApplication::instance())) {
            display->showFailure(line);
        }
    } catch (const std::exception& again) {
        QTextStream(stderr) << line << "\n" << handlerFailureText(again) << "\n";
    }
}

} // namespace

QString handlerFailureText(const std::exception& failure) {
    const auto* framework = dynamic_cast<const RuntimeException*>(&failure);
    const QString text =
        framework != nullptr ? framework->Message() : QString::fromUtf8(failure.what());
    return QStringLiteral("Skyloom could not finish this: ") + text;
}

void tellHandlerFailure(const std::exception& failure) {
    const QString line = handlerFailureText(failure);
    QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr && !onInterfaceThread()) {
        // The line is captured as text, since the exception may be gone when the queued call runs.
        QMetaObject::invokeMethod(
            app, [line] { tellLine(line); }, Qt::QueuedConnection);
        return;
    }
    tellLine(line);
}

FailureLog setFailureLog(FailureLog log) {
    return std::exchange(failureLog(), std::move(log));
}

} // namespace fw
