#pragma once
// Asking a running Skyloom6 through its instance socket, as a second start does.

#include <QByteArray>
#include <QLocalSocket>
#include <QString>

#include <sys/socket.h>
#include <sys/types.h>

namespace testsupport {

// What the program listening on socketPath (a name in the abstract namespace, as
// fw::InstanceChannel::instanceSocket gives it) answers a show request; empty when none answers.
inline QByteArray showReply(const QString& socketPath, int answerMs = 500) {
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(500)) {
        return {};
    }
    socket.write("show\n");
    socket.waitForBytesWritten(500);
    return socket.waitForReadyRead(answerMs) ? socket.readLine() : QByteArray();
}

// The program is up and in its event loop: it answers a show request.
inline bool programAnswers(const QString& socketPath, int answerMs = 500) {
    return showReply(socketPath, answerMs) == "shown\n";
}

// The pid of the process that listens on socketPath; 0 when nobody does.
inline pid_t listenerPid(const QString& socketPath) {
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(500)) {
        return 0;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
        return 0;
    }
    return peer.pid;
}

} // namespace testsupport
