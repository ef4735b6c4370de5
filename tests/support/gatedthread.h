#pragma once
// A category-update thread for tests: it runs, and waits at its gate until it is killed (or the
// test opens the gate). Header-only.

#include "platform/core/thread.h"

namespace testsupport {

class GatedThread : public fw::Thread {
public:
    ~GatedThread() override { Kill(); }
    fw::Waiter gate;

protected:
    void Event_Run() override { gate.wait(-1); }
};

} // namespace testsupport
