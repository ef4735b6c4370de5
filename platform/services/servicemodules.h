#pragma once
// The call that needs Qt Network (requestGet) also comes as a module beside the programs. A
// program that links lazyservices.cpp gets a stand-in in its place that loads the module on
// first use: a run that makes no request then does not load Qt Network. A module that cannot be
// loaded is the call's failure. (Qt D-Bus needs none: Qt Gui loads it at every start.)

#include <QString>

class QIODevice;

namespace fw {

struct HttpResult;
class RequestWait;

using RequestGetFunction = HttpResult (*)(const QString& url, QIODevice* file, int timeoutSeconds,
                                          qint64 maxBytes, RequestWait& done);

} // namespace fw

// What the module exports: the address of its call.
#define SKYLOOM_HTTP_MODULE "SkyloomHttp.so"
#define SKYLOOM_HTTP_ENTRY "skyloomRequestGet"
