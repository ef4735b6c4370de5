#pragma once
// Where tests stop or hurry a pass, and nothing else does: variables of the environment that no
// user sets; without them nothing changes. Every seam of the processing program is here; those of
// the framework are in platform/core/testseams.h.

#include "platform/core/date.h"

namespace slproc::testseams {

// SKYLOOM_TEST_KILL_AT=<point> (read once): the process is killed (SIGKILL) when it reaches
// that point.
void killAt(const char* point);

// How long a download may take: kDownloadTimeoutSeconds, or SKYLOOM_TEST_DOWNLOAD_SECONDS.
int downloadTimeoutSeconds();
// When desktop files are named: now, or SKYLOOM_TEST_DESKTOP_TIME ("yyyy-MM-dd HH:mm:ss"), so
// that passes started apart in time meet on the same names.
fw::Date desktopFileTime();
// SKYLOOM_TEST_PASS_START_MS=<ms> (read once): the process waits that long before its pass, so
// that a test can signal what started it while the pass is under way.
void holdBeforePass();

// How long a pass waits for the data folder: kPassLockWaitMs, or SKYLOOM_TEST_LOCK_WAIT_MS.
int passLockWaitMs();

} // namespace slproc::testseams
