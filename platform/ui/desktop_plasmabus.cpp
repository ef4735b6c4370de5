// The Plasma shell's scripting call over D-Bus, a unit of its own so that a program can leave
// Qt D-Bus unloaded until it sets a Plasma desktop: see servicemodules.h.
#include "platform/ui/desktop_plasmabus.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace fw {

QString evaluatePlasmaScript(const QString& script, const QString& busAddress) {
    const QString name = QStringLiteral("skyloom-plasma");
    QDBusConnection bus = busAddress.isEmpty() ? QDBusConnection::sessionBus()
                                               : QDBusConnection::connectToBus(busAddress, name);
    QString error;
    if (!bus.isConnected()) {
        error = QStringLiteral("no D-Bus session to reach the Plasma shell");
    } else {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
            QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
        call << script;
        const QDBusMessage reply = bus.call(call, QDBus::Block, 15000);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            error = QStringLiteral("Plasma shell script failed: %1 %2")
                        .arg(reply.errorName(), reply.errorMessage());
        }
    }
    if (!busAddress.isEmpty()) {
        QDBusConnection::disconnectFromBus(name);
    }
    return error;
}

} // namespace fw
