#pragma once
// The one place that names the product's web service.

#include <QString>

namespace fw {

// The service's base address, without a trailing "/". In order: the address given to
// setWebServiceBase, the environment variable SKYLOOM_WEB_BASE, the built-in address.
QString webServiceBase();
// An empty address goes back to the environment or the built-in one.
void setWebServiceBase(const QString& base);
// The base joined with a path of the service ("files/x.cfg" or "/files/x.cfg") by one "/".
QString webServiceUrl(const QString& path);

} // namespace fw
