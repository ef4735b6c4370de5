#pragma once
// A cooperative thread whose body is a function, for tests.

#include "platform/core/thread.h"

#include <functional>
#include <utility>

namespace testutil {

class FnThread : public fw::Thread {
public:
    explicit FnThread(std::function<void()> body) : body_(std::move(body)) {}
    ~FnThread() override { Kill(); }

protected:
    void Event_Run() override { body_(); }

private:
    std::function<void()> body_;
};

} // namespace testutil
