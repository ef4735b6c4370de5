#include "processor/module1.h"

namespace slproc::Module1 {

void addDebug(const QString& message) {
    debugLog += message;
    debugLog += QLatin1Char('\n');
    debugLog += QLatin1Char('\r');
}

} // namespace slproc::Module1
