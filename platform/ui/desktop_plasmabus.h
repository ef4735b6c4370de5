#pragma once
// The Plasma shell's scripting call over D-Bus (see desktop_plasmabus.cpp).

#include <QString>

namespace fw {

// org.kde.PlasmaShell.evaluateScript on the session bus, or on `busAddress` when given; the
// error, empty when the script ran.
QString evaluatePlasmaScript(const QString& script, const QString& busAddress = {});

} // namespace fw
