/*
 * Lets the environment kill, delay, hurry or re-date a pass, one variable per function. Numbers go
 * through one helper, so unset, unreadable, zero and negative values all give the normal setting.
 */
#include "processor/testseams.h"

#include "processor/download.h"
#include "processor/passlock.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <csignal>
#include <unistd.h>

namespace slproc::testseams {

namespace {

int positiveOr(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

void killAt(const char* point) {
    // Fixed at the first call, so changing the variable later in the process has no effect.
    static const QString at = qEnvironmentVariable("SKYLOOM_TEST_KILL_AT"); // read once
    if (!at.isEmpty() && at == QLatin1String(point)) {
        // SIGKILL cannot be caught: no destructor, handler or exit hook runs, and files stay as
        // they are at that moment.
        std::raise(SIGKILL);
    }
}

void holdBeforePass() {
    const int ms = positiveOr("SKYLOOM_TEST_PASS_START_MS", 0);
    // The fallback is 0, so without the variable there is no wait.
    if (ms > 0) {
        ::usleep(useconds_t(ms) * 1000);
    }
}

int downloadTimeoutSeconds() {
    return positiveOr("SKYLOOM_TEST_DOWNLOAD_SECONDS", kDownloadTimeoutSeconds);
}

fw::Date desktopFileTime() {
    const QDateTime fixed = QDateTime::fromString(qEnvironmentVariable("SKYLOOM_TEST_DESKTOP_TIME"),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return fixed.isValid() ? fw::Date(fixed) : fw::Date();
}

int passLockWaitMs() {
    return positiveOr("SKYLOOM_TEST_LOCK_WAIT_MS", kPassLockWaitMs);
}

} // namespace slproc::testseams
