#pragma once
// Asking a running Skyloom6 through its instance socket, as a second start does.

#include <QByteArray>
#include <QLocalSocket>
#include <QString>

namespace testsupport {

// What the program listening on socketPath answers a show request; empty when none answers.
inline QByteArray showReply(const QString& socketPath, int answerMs = 500) {
    QLocalSocket socket;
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

} // namespace testsupport
