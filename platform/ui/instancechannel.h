#pragma once
// One running instance per user: the first start listens on a local socket in the user's
// runtime folder; a later start finds it there, asks it to come to the front and ends. An
// instance that is ending says so instead, and the later start waits until it has gone (its
// socket goes last, when its work is done, and a lock beside it until its process has ended)
// and then becomes the instance. A socket left by an instance that died is taken over.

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
    // to come to the front, and this process should end. Waits (running an event loop) while the
    // other one is ending, at most endWaitMs.
    bool claim();

    // Runs on the main thread each time a later start asks the instance to come to the front;
    // answers false while this instance is ending (it shows nothing then). Unset, the request
    // counts as shown.
    void onShowRequested(std::function<bool()> handler) { showRequested_ = std::move(handler); }

    // How long a later start waits for an ending instance to go.
    int endWaitMs = 75000;

    // The claim outlives this object until the process ends: a later start then waits for the
    // whole process to go, not only for its channel, since what runs after the channel has gone
    // (the rest of the way out of main) still belongs to this instance.
    void holdUntilProcessEnds() { holdUntilProcessEnds_ = true; }

    const QString& path() const { return path_; }

    // "<program>-<digest of folder>.socket": one name per program and folder it keeps its
    // files in, so a user's instances over the same files always meet.
    static QString nameForFolder(const QString& program, const QString& folder);

private:
    QString path_;
    bool takeLock();

    std::unique_ptr<QLocalServer> server_;
    std::function<bool()> showRequested_;
    // A lock beside the socket, held while this is the instance: only one process can hold it,
    // and the kernel lets go of it when the process ends, however it ends.
    int lockFd_ = -1;
    bool holdUntilProcessEnds_ = false;
};

} // namespace fw
