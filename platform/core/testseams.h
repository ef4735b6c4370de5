#pragma once
// Where tests hurry the main program, through variables of the environment that no user sets;
// without them nothing changes. Every such variable of the framework is read here; those of the
// processing program are in processor/testseams.h.

namespace fw::testseams {

// One minute of the program's own clock in milliseconds: 60000, or the positive whole number in
// SKYLOOM_TEST_MINUTE_MS (read once), for tests to which a minute is long.
int minuteMs();

} // namespace fw::testseams
