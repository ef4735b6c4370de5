#pragma once
// Where tests stop or hurry a pass, through variables of the environment that no user sets;
// without them nothing changes.

#include "platform/core/date.h"

namespace slproc {

// SKYLOOM_TEST_KILL_AT=<point>: the process is killed (SIGKILL) when it reaches that point.
void killHereInTests(const char* point);

// How long a download may take: kDownloadTimeoutSeconds, or SKYLOOM_TEST_DOWNLOAD_SECONDS.
int downloadTimeoutSeconds();
// When desktop files are named: now, or SKYLOOM_TEST_DESKTOP_TIME ("yyyy-MM-dd HH:mm:ss"), so
// that passes started apart in time meet on the same names.
fw::Date desktopFileTime();
// How long a pass waits for the data folder: kPassLockWaitMs, or SKYLOOM_TEST_LOCK_WAIT_MS.
int passLockWaitMs();

} // namespace slproc
