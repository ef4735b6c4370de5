#pragma once
// Checked access to an entry of a per-monitor array.

#include "platform/core/exceptions.h"
#include "processor/module1.h"

namespace slproc::Module1 {

// The entry of monitor (0 to 10); the framework's out-of-bounds failure for any other index.
template <typename T> T& monitorSlot(PerMonitor<T>& array, int monitor) {
    if (monitor < 0 || monitor >= kSlots) {
        throw fw::OutOfBoundsException(QStringLiteral("monitor %1 out of range").arg(monitor));
    }
    return array[std::size_t(monitor)];
}

} // namespace slproc::Module1
