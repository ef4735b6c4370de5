#include "platform/core/testseams.h"

#include <QtGlobal>

namespace fw::testseams {

int minuteMs() {
    static const int ms = [] {
        bool ok = false;
        const int given = qEnvironmentVariableIntValue("SKYLOOM_TEST_MINUTE_MS", &ok);
        return ok && given > 0 ? given : 60000;
    }();
    return ms;
}

} // namespace fw::testseams
