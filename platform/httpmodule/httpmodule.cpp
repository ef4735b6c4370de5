// The HTTP module's entry (servicemodules.h).
#include "platform/services/servicemodules.h"

#include "platform/core/httprequest.h"

extern "C" {
Q_DECL_EXPORT extern const fw::RequestGetFunction skyloomRequestGet;
const fw::RequestGetFunction skyloomRequestGet = &fw::requestGet;
}
