// The D-Bus module's entry (servicemodules.h).
#include "platform/desktop_plasmabus.h"
#include "platform/servicemodules.h"

extern "C" {
// Exports fw::evaluatePlasmaScript's address under an unmangled name; extern gives the constant
// external linkage.
Q_DECL_EXPORT extern const fw::PlasmaScriptFunction skyloomPlasmaScript;
const fw::PlasmaScriptFunction skyloomPlasmaScript = &fw::evaluatePlasmaScript;
}
