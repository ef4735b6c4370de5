#pragma once
// The calls that need Qt Network or Qt D-Bus (requestGet, evaluatePlasmaScript) also come as
// modules beside the programs. A program that links lazyservices.cpp gets stand-ins in their
// place that load the module on first use: a run that makes no request and sets no Plasma
// desktop then loads neither Qt library. A module that cannot be loaded is the call's failure.

#include <QString>

class QSaveFile;

namespace fw {

struct HttpResult;
class RequestWait;

using RequestGetFunction = HttpResult (*)(const QString& url, QSaveFile* file, int timeoutSeconds,
                                          qint64 maxBytes, RequestWait& done);
using PlasmaScriptFunction = QString (*)(const QString& script, const QString& busAddress);

} // namespace fw

// What each module exports: the address of its call.
#define SKYLOOM_HTTP_MODULE "SkyloomHttp.so"
#define SKYLOOM_HTTP_ENTRY "skyloomRequestGet"
#define SKYLOOM_BUS_MODULE "SkyloomBus.so"
#define SKYLOOM_BUS_ENTRY "skyloomPlasmaScript"
