/*
 * Builds the addresses of the web service, the product site and the maker's site. Each base is
 * worked out anew on every call from the first source that is not empty, and for the first two a
 * setter's address comes before the environment. Overriding bases lose their trailing slashes and
 * paths their leading ones, so joined() can put exactly one between them.
 */
#include "platform/core/webservice.h"

#include <QtGlobal>

namespace fw {

namespace {

// The product's own host; the system's requests always use plain http.
constexpr const char* kBuiltInBase = "http://service.skyloom.example";
// The product's web site: version file and download page.
constexpr const char* kBuiltInSite = "http://www.skyloom.example";
// The maker's home page.
constexpr const char* kBuiltInMaker = "http://www.skyloomsoftware.example";

// Hands out a reference to one static string, so the setter writes what the getter reads; empty
// means no override.
QString& overrideBase() {
    static QString base;
    return base;
}

QString& overrideSite() {
    static QString base;
    return base;
}

// A text of slashes alone ends up empty and so counts as not set.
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

void setWebServiceBase(const QString& base) {
    overrideBase() = withoutTrailingSlashes(base);
}

namespace {
// The path "//a/b" gives the base followed by "/a/b", and an empty path gives the base with one
// "/" after it.
QString joined(const QString& base, const QString& path) {
    QString tail = path;
    while (tail.startsWith(QLatin1Char('/'))) {
        tail.remove(0, 1);
    }
    return base + QLatin1Char('/') + tail;
}
} // namespace

QString webServiceUrl(const QString& path) {
    return joined(webServiceBase(), path);
}

QString productSiteBase() {
    if (!overrideSite().isEmpty()) {
        return overrideSite();
    }
    const QString fromEnvironment =
        withoutTrailingSlashes(qEnvironmentVariable("SKYLOOM_SITE_BASE"));
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    return QString::fromLatin1(kBuiltInSite);
}

void setProductSiteBase(const QString& base) {
    overrideSite() = withoutTrailingSlashes(base);
}

// Looks at the same two sources as productSiteBase(), so a source added there belongs here too.
bool productSiteConfigured() {
    return !overrideSite().isEmpty() ||
           !withoutTrailingSlashes(qEnvironmentVariable("SKYLOOM_SITE_BASE")).isEmpty();
}

QString productSiteUrl(const QString& path) {
    return joined(productSiteBase(), path);
}

QString makerSiteBase() {
    const QString fromEnvironment =
        withoutTrailingSlashes(qEnvironmentVariable("SKYLOOM_MAKER_BASE"));
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    return QString::fromLatin1(kBuiltInMaker);
}

} // namespace fw
