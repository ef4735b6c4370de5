/*
 * Small stateless decisions for a folder scan: which date to compare against, whether to descend
 * into a folder and how far a request text reaches.
 */
#include "main/cycle/rules/scanrules.h"

#include "platform/core/strings.h"

namespace skyloom::cycle {

QString scanDateText(const fw::Date& date) {
    return date.SQLDateTime();
}

fw::Date referenceDate(const QString& lastScan, const QString& request, const fw::Date& now) {
    fw::Date long_ago = now;
    long_ago.setYear(1970);
    // Tested before lastScan is parsed, so a pending request wins even over a readable, recent
    // stored date.
    if (!request.isEmpty()) {
        return long_ago;
    }
    const std::optional<fw::Date> stored = fw::parseDate(lastScan);
    return stored ? *stored : long_ago;
}

bool entersFolder(const QString& name, bool isSymbolicLink, bool ignorePeriodFolders) {
    if (isSymbolicLink) {
        return false;
    }
    return !(ignorePeriodFolders && name.startsWith(QLatin1Char('.')));
}

bool requestsForce(const QString& request) {
    return fw::textEquals(request, QStringLiteral("force"));
}

bool requestsAll(const QString& request) {
    return request.isEmpty() || requestsForce(request);
}

} // namespace skyloom::cycle
