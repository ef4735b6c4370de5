#pragma once
// A private D-Bus session for a test's life, and a wait for a service to appear on it.
// Header-only; its users link Qt D-Bus.

#include "tests/support/waits.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

namespace testsupport {

class PrivateBus {
public:
    PrivateBus() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000)) {
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        }
    }
    ~PrivateBus() {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

inline bool serviceAppears(const QString& address, const QString& service) {
    QDBusConnection probe = QDBusConnection::connectToBus(address, QStringLiteral("probe"));
    const bool found = waitFor(
        [&] {
            return probe.isConnected() && probe.interface()->isServiceRegistered(service).value();
        },
        10000, 20);
    QDBusConnection::disconnectFromBus(QStringLiteral("probe"));
    return found;
}

} // namespace testsupport
