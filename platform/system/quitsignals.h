#pragma once
// The signals that end a program (SIGTERM, SIGINT, SIGHUP) run a handler on the interface
// thread instead, as a quit command of the program's own: the signal handler only writes a
// byte to a pipe, and a socket notifier on its other end calls the handler from the event loop
// (any loop: a nested one as well).

#include <functional>

namespace fw {

// Installs the handler for the three signals; a later call replaces it. Needs a
// QCoreApplication. False when the pipe or the signal handlers could not be set up (the
// signals then keep their default action).
bool onQuitSignals(std::function<void()> handler);

} // namespace fw
