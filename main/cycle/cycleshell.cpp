/*
 * Holds the one shell that the change cycle calls through, starting with a plain Shell as the
 * default.
 */
#include "main/cycle/cycleshell.h"

#include <QCoreApplication>

namespace skyloom::cycle {

namespace {

const fw::Date loadTime;

std::shared_ptr<Shell>& installed() {
    static std::shared_ptr<Shell> current = std::make_shared<Shell>();
    return current;
}

} // namespace

fw::Date Shell::startDate() const {
    return loadTime;
}

void Shell::quit() {
    QCoreApplication::exit(0);
}

Shell& shell() {
    return *installed();
}

// The slot is refilled before returning, so shell() always has an object to dereference. A
// reference taken from shell() earlier stays valid only while someone keeps the returned pointer.
std::shared_ptr<Shell> setShell(std::shared_ptr<Shell> replacement) {
    std::shared_ptr<Shell> previous = std::move(installed());
    installed() = replacement ? std::move(replacement) : std::make_shared<Shell>();
    return previous;
}

void showPendingMessages() {
    Shell& current = shell();
    if (current.hasMessages()) {
        current.showMessages();
    }
}

} // namespace skyloom::cycle
