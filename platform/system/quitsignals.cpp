/*
 * Turns a termination signal into an ordinary call made by the event loop. The first onQuitSignals
 * opens a pipe and attaches a notifier to its read end; later calls reuse both and replace just
 * the stored handler. On a signal, noteQuitSignal writes to the pipe, and the notifier empties it
 * and runs whichever handler is stored by then.
 */
#include "platform/system/quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace fw {

namespace {

int signalPipe[2] = {-1, -1};

std::function<void()>& quitHandler() {
    static std::function<void()> handler;
    return handler;
}

void noteQuitSignal(int signal) {
    // write may change errno, and the interrupted code may be about to read its own.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    // Full pipe: a byte is there already, and one is enough.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

bool openPipe() {
    if (signalPipe[0] >= 0) {
        return true;
    }
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        return false;
    }
    signalPipe[0] = fds[0];
    signalPipe[1] = fds[1];
    auto* notifier =
        new QSocketNotifier(fds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[64];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        // A copy is run, so the handler may call onQuitSignals and replace itself meanwhile.
        if (const std::function<void()> handler = quitHandler()) {
            handler();
        }
    });
    return true;
}

} // namespace

bool onQuitSignals(std::function<void()> handler) {
    if (QCoreApplication::instance() == nullptr || !openPipe()) {
        return false;
    }
    // Stored before the signals are redirected, so that one arriving at once finds it.
    quitHandler() = std::move(handler);
    struct sigaction action {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool installed = true;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // sigaction stands first, so one failure does not keep the remaining signals from being
        // set.
        installed = ::sigaction(signal, &action, nullptr) == 0 && installed;
    }
    return installed;
}

} // namespace fw
