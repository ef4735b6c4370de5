#pragma once
// One running instance per user: the first start listens on a local socket in the user's
// runtime folder; a later start finds it there, asks it to come to the front and ends. A socket
// left by an instance that died is taken over.

#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace fw {

class InstanceChannel {
public:
    // The socket named `name` in the user's runtime folder ($XDG_RUNTIME_DIR).
    explicit InstanceChannel(const QString& name);
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // True when this process is now the instance. False when another one runs: it has been asked
    // to come to the front, and this process should end.
    bool claim();

    // Runs on the main thread each time a later start asks the instance to come to the front.
    void onShowRequested(std::function<void()> handler) { showRequested_ = std::move(handler); }

    const QString& path() const { return path_; }

    // "<program>-<digest of folder>.socket": one name per program and folder it keeps its
    // files in, so a user's instances over the same files always meet.
    static QString nameForFolder(const QString& program, const QString& folder);

private:
    QString path_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> showRequested_;
};

} // namespace fw
