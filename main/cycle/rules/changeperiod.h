#pragma once
// The timer period of a change interval given in seconds.

namespace skyloom::cycle {

// Interval times 1000 ms, or 0 when no timer can take it.
int secondsPeriod(double interval);

} // namespace skyloom::cycle
