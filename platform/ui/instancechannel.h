#pragma once
// One running instance per data folder: the first start takes a lock on a file inside the folder
// and listens on a local socket in its user's runtime folder, whose path it writes into the lock
// file. A later start over the same folder meets the lock whatever path led it there (a symbolic
// link, another or no runtime folder), reads the socket's path from the file, asks the instance
// to come to the front and ends. An instance that is ending says so instead, and the later start
// waits until it has gone (its socket goes last, when its work is done, and the lock until its
// process has ended) and then becomes the instance. A lock left by an instance that died is free
// at once, since the kernel lets go of it with the process.

#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace fw {

class InstanceChannel {
public:
    // The claim of `program` on `folder` (created when missing). Without a lock to be had there
    // (a folder that cannot be written), the socket named after the folder in this start's
    // runtime folder alone decides.
    InstanceChannel(const QString& program, const QString& folder);
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    enum class Claim {
        Instance,    // this process is now the instance
        Shown,       // another one runs and has been asked to come to the front: end
        Unreachable, // another one holds the folder but cannot be asked (stopped, or silent): end
    };
    // Waits (running an event loop) while the other one is ending, at most endWaitMs; and while
    // it is silent, at most silentWaitMs (once it has said it is ending, silence is part of its
    // quit and waited for as its end). A stopped instance is told at once.
    Claim claim();

    // Runs on the main thread each time a later start asks the instance to come to the front;
    // answers false while this instance is ending (it shows nothing then). Unset, the request
    // counts as shown.
    void onShowRequested(std::function<bool()> handler) { showRequested_ = std::move(handler); }

    // How long a later start waits for an ending instance to go.
    int endWaitMs = 75000;
    // How long it goes on asking an instance that takes the request but does not answer.
    int silentWaitMs = 20000;

    // The claim outlives this object until the process ends: a later start then waits for the
    // whole process to go, not only for its channel, since what runs after the channel has gone
    // (the rest of the way out of main) still belongs to this instance.
    void holdUntilProcessEnds() { holdUntilProcessEnds_ = true; }

    // The socket this start listens on once it is the instance.
    const QString& path() const { return path_; }
    const QString& folder() const { return folder_; }

    // "<program>-<digest of the folder's real path>.socket".
    static QString nameForFolder(const QString& program, const QString& folder);
    // The lock file inside the folder: ".<program>.lock".
    static QString lockName(const QString& program);
    // The socket of the instance that holds folder, as its lock file says; empty when none says.
    static QString instanceSocket(const QString& program, const QString& folder);

private:
    bool takeLock();
    void writeOwner();
    bool listen();

    QString program_;
    QString folder_;
    QString path_;

    std::unique_ptr<QLocalServer> server_;
    std::function<bool()> showRequested_;
    // The lock file, held while this is the instance: only one process can hold it, and the
    // kernel lets go of it when the process ends, however it ends.
    int lockFd_ = -1;
    bool lockable_ = true;
    bool holdUntilProcessEnds_ = false;
};

} // namespace fw
