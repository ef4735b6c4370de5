/*
 * Turns seconds into a whole, positive int of milliseconds: 1.5 gives 1500, while 0.0005 gives 0.
 */
#include "main/cycle/rules/changeperiod.h"

#include "platform/core/conversions.h"

#include <cmath>
#include <limits>

namespace skyloom::cycle {

int secondsPeriod(double interval) {
    const double period = interval * 1000.0;
    // Tested as a double, before a conversion that could not hold the value.
    if (!std::isfinite(period) || period < 1 || period > std::numeric_limits<int>::max()) {
        return 0;
    }
    return fw::truncToInt(period);
}

} // namespace skyloom::cycle
