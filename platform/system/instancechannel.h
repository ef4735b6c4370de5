#pragma once
// One running instance per data folder, keyed to the folder itself. The first start opens the
// folder, listens on a local socket whose name is the folder's identity (its device and inode,
// in the abstract namespace, so no runtime folder and no path length plays a part) and locks the
// folder's own descriptor. A later start over the same folder meets the name whatever path led it
// there (a symbolic link, another or no runtime folder), checks by the peer's credentials that
// the listener is one of its user's processes, asks it to come to the front and ends. Nothing in
// the folder is opened or read for the claim, so whatever lies in it (a FIFO, a link, another
// user's file) cannot stop or fool a start. The name alone holds the folder where the file system
// has no locks; the lock alone tells of a holder out of reach (another machine, another network
// namespace). An instance that is ending says so instead, and the later start waits until it has
// gone (its name is refused from then on and goes with the lock when its process ends) and then
// becomes the instance. What a dead instance held is free at once: the kernel lets go of both.
// The lock is the folder's, not the program's: one claiming program holds a folder at a time.

#include "platform/core/path.h"

#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace fw {

class InstanceChannel {
public:
    // The claim of `program` on `folder`, made (with its parents) when missing.
    InstanceChannel(const QString& program, const Path& folder);
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    enum class Claim {
        Instance,    // this process is now the instance
        Shown,       // another one runs and has been asked to come to the front: end
        Unreachable, // another one holds the folder but cannot be asked (stopped, silent, out of
                     // reach, another user's): end
        Unusable,    // the folder cannot be made or opened: reason() says why; end
        Unclaimable, // neither the folder's lock nor its name can be had: reason() says why; end
    };
    // Waits (running an event loop) while the other one is ending, at most endWaitMs; and while
    // it is silent, at most silentWaitMs (once it has said it is ending, silence is part of its
    // quit and waited for as its end). A stopped instance is told at once, a holder out of
    // reach within a second.
    Claim claim();
    // Why the claim ended Unusable or Unclaimable, in the system's words; empty otherwise.
    const QString& reason() const { return reason_; }
    // Whether the folder's file system gave this instance no lock: the name alone holds it.
    bool lockless() const { return lockless_; }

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

    // The name this start listens on once it is the instance; empty before the claim.
    const QString& socketName() const { return name_; }
    const QString& folder() const { return folder_; }

    // "<program>-<device>-<inode>" of the folder as the file system knows it (links followed),
    // a name in the abstract namespace of local sockets; empty while the folder does not exist.
    static QString nameForFolder(const QString& program, const Path& folder);
    // Where the instance that holds folder listens, for a local socket set to the abstract
    // namespace.
    static QString instanceSocket(const QString& program, const Path& folder) {
        return nameForFolder(program, folder);
    }

private:
    enum class Name { Listening, InUse, Failed };
    enum class Lock { Held, Busy, Unsupported };
    bool openFolder();
    Name takeName();
    Lock takeLock();
    void answerRequests();

    QString program_;
    QString folder_;
    QString name_;
    QString reason_;

    std::unique_ptr<QLocalServer> server_;
    std::function<bool()> showRequested_;
    // The folder itself, locked while this is the instance: only one process can hold the lock,
    // and the kernel lets go of it when the process ends, however it ends.
    int folderFd_ = -1;
    bool lockless_ = false;
    bool holdUntilProcessEnds_ = false;
};

} // namespace fw
