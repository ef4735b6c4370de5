#pragma once
// Where a failure that leaves a handler is caught: at the handler's own call, before it can
// unwind through the toolkit's frames (built without exceptions, they would skip their clean-up),
// and once more where every event is delivered (application.h). The application installs the
// teller that shows and logs it; without one it goes to standard error.

#include "platform/core/scopedinstall.h"

#include <QString>

#include <exception>
#include <functional>

namespace fw {

// The line a failure that left a handler is told and logged with.
QString handlerFailureText(const std::exception& failure);

// Tells failure by the installed teller.
void tellHandlerFailure(const std::exception& failure);

// Runs work; a std::exception that leaves it is told and ends work alone (a thread's kill and
// the fiber machinery's unwinding pass). False when a failure was told.
bool runTellingFailures(const std::function<void()>& work);

using FailureTeller = std::function<void(const std::exception& failure)>;
// Returns the teller it replaces. Called on the interface thread.
FailureTeller setFailureTeller(FailureTeller teller);
using ScopedFailureTeller = ScopedInstall<FailureTeller, &setFailureTeller>;

} // namespace fw
