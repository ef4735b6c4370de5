#pragma once
// Where tests stop or hurry a pass, through variables of the environment that no user sets;
// without them nothing changes.

namespace slproc {

// SKYLOOM_TEST_KILL_AT=<point>: the process is killed (SIGKILL) when it reaches that point.
void killHereInTests(const char* point);

// How long a download may take: kDownloadTimeoutSeconds, or SKYLOOM_TEST_DOWNLOAD_SECONDS.
int downloadTimeoutSeconds();
// How long a pass waits for the data folder: kPassLockWaitMs, or SKYLOOM_TEST_LOCK_WAIT_MS.
int passLockWaitMs();

} // namespace slproc
