#pragma once
// The built Skyloom6 as a user meets it: on a private Xvfb with a window manager (openbox) and a
// task bar with a tray (tint2), with a home of its own. A fixture holds one for its test.

#include "tests/support/programs.h"
#include "tests/support/xserver.h"
#include "tests/support/xwindows.h"

#include <QFile>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class DesktopProgram {
public:
    static QString program() { return QStringLiteral(SKYLOOM_BIN_DIR "/Skyloom6"); }

    // Why the program cannot be run so here; empty when it can.
    static QString missing() {
        if (!QFile::exists(program())) {
            return QStringLiteral("needs Skyloom6");
        }
        return desktopSessionMissing();
    }

    // Starts the server with a screen of that size, the session on it and the program; false,
    // with the reason in error, when one of them does not come up.
    bool start(QSize screen, QString* error) {
        if (!home.isValid()) {
            *error = QStringLiteral("no home folder");
            return false;
        }
        x = XServer::startXvfb(
            error, {QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
        if (!x) {
            return false;
        }
        session = DesktopSession::start(x->display(), home.path(), error);
        if (!session) {
            return false;
        }
        process.setProcessEnvironment(homeEnvironment(x->display(), home.path()));
        process.start(program(), {});
        if (!process.waitForStarted(10000)) {
            *error = QStringLiteral("Skyloom6 did not start");
            return false;
        }
        return true;
    }

    // Ends the program (a program that ended by itself fails the test), the session and the
    // server.
    void stop() {
        if (process.state() != QProcess::NotRunning) {
            endRunningProgram(process);
        }
        session.reset();
        x.reset();
    }

    const QString& display() const { return x->display(); }

    QTemporaryDir home;
    std::unique_ptr<XServer> x;
    std::unique_ptr<DesktopSession> session;
    QProcess process;
};

} // namespace testsupport
