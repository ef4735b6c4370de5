/*
 * Builds service URLs from a base chosen anew on each call: the override, else the
 * SKYLOOM_WEB_BASE variable, else the built-in host.
 */
#include "platform/webservice.h"

#include <QtGlobal>

namespace fw {

namespace {

// The product's own host; the system's requests always use plain http.
constexpr const char* kBuiltInBase = "http://service.skyloom.example";

QString& overrideBase() {
    static QString base;
    return base;
}

QString withoutTrailingSlashes(QString s) {
    while (s.endsWith(QLatin1Char('/'))) {
        s.chop(1);
    }
    return s;
}

} // namespace

QString webServiceBase() {
    if (!overrideBase().isEmpty()) {
        return overrideBase();
    }
    const QString fromEnvironment =
        withoutTrailingSlashes(qEnvironmentVariable("SKYLOOM_WEB_BASE"));
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    return QString::fromLatin1(kBuiltInBase);
}

// A base that is empty or only slashes clears the override, so the environment counts again.
void setWebServiceBase(const QString& base) {
    overrideBase() = withoutTrailingSlashes(base);
}

// Exactly one slash joins the parts: "//list" is cut to "list", and an empty path gives the base
// plus "/".
QString webServiceUrl(const QString& path) {
    QString tail = path;
    while (tail.startsWith(QLatin1Char('/'))) {
        tail.remove(0, 1);
    }
    return webServiceBase() + QLatin1Char('/') + tail;
}

} // namespace fw
