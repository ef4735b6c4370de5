#pragma once
// The one place that names the product's web service, the product's web site (the version file
// of the check for new versions and the download page), which lies on a host of its own, and
// the maker's web site.

#include <QString>

namespace fw {

// The service's base address, without a trailing "/". In order: the address given to
// setWebServiceBase, the environment variable SKYLOOM_WEB_BASE, the built-in address.
QString webServiceBase();
// An empty address goes back to the environment or the built-in one.
void setWebServiceBase(const QString& base);
// The base joined with a path of the service ("files/x.cfg" or "/files/x.cfg") by one "/".
QString webServiceUrl(const QString& path);

// The web site's base address, without a trailing "/". In order: the address given to
// setProductSiteBase, the environment variable SKYLOOM_SITE_BASE, the built-in address.
QString productSiteBase();
void setProductSiteBase(const QString& base);
// Whether a real site is set (by setProductSiteBase or SKYLOOM_SITE_BASE) rather than the
// built-in placeholder.
bool productSiteConfigured();
// The site's base joined with a path by one "/".
QString productSiteUrl(const QString& path);

// The maker's web site (its home page), without a trailing "/": the environment variable
// SKYLOOM_MAKER_BASE, else the built-in address.
QString makerSiteBase();

} // namespace fw
