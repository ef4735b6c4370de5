// Stands in for the Plasma shell on a private bus: takes org.kde.plasmashell, answers
// evaluateScript on /PlasmaShell by appending the script to a file, then quits.
//   plasmashell_standin <bus address> <record file>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>

namespace {

class Shell : public QDBusVirtualObject {
public:
    explicit Shell(QString record) : record_(std::move(record)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QStringLiteral("org.kde.PlasmaShell") ||
            message.member() != QStringLiteral("evaluateScript") || message.arguments().isEmpty()) {
            return false;
        }
        QFile file(record_);
        if (file.open(QIODevice::Append)) {
            file.write(message.arguments().front().toString().toUtf8());
            file.write("\n--\n");
            file.close(); // on disk before the caller hears back and reads it
        }
        connection.send(message.createReply(QString()));
        return true;
    }

private:
    QString record_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        return 2;
    }
    QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("standin"));
    Shell shell(QString::fromLocal8Bit(argv[2]));
    if (!bus.isConnected() || !bus.registerVirtualObject(QStringLiteral("/PlasmaShell"), &shell) ||
        !bus.registerService(QStringLiteral("org.kde.plasmashell"))) {
        return 1;
    }
    return app.exec();
}
