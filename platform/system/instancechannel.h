#pragma once
// One running instance per data folder, and only the owner's. The first start opens the folder
// and locks the regular file `.<program>.lock` in it (opened for reading and writing, so that
// NFS and CIFS honour the lock between their clients), listens on a local socket whose name is
// drawn at random and writes that name, its process id and where it runs (the boot and the
// network namespace) into the file, which only the owner may read. A later start over the same
// folder meets the lock whatever path led it there, reads the name and asks the instance,
// checked by the peer's credentials to be one of its user's processes, to come to the front.
// Another user can neither know the name in advance nor hold the lock of the owner's file, so
// nothing another user binds, creates or holds stops or fools a start. A holder that runs
// elsewhere (another machine, another network namespace) is told as such.
//
// Where the file system has no locks, or something other than a regular file of the user's own
// sits at the lock file's path (left as it is), the folder's own name on this machine
// (`<program>-<device>-<inode>` in the abstract namespace) keeps a second start here away, a
// listener of another user on it passed over; the record in the lock file still names a holder
// elsewhere.
//
// An instance that is ending says so, and the later start waits until it has gone (its names
// are refused from then on and go with the lock when its process ends) and then becomes the
// instance. What a dead instance held is free at once: the kernel lets go of it.

#include "platform/core/path.h"

#include <QByteArray>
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
        Unreachable, // another one runs here but cannot be asked (stopped, silent, ending past
                     // the wait): end
        Elsewhere,   // another one holds the folder from another computer or network namespace:
                     // end
        Unusable,    // the folder cannot be made or opened: reason() says why; end
        Unclaimable, // neither the folder's lock nor its name can be had: reason() says why; end
    };
    // Waits (running an event loop) while the other one is ending, at most endWaitMs; and while
    // it is silent, at most silentWaitMs (once it has said it is ending, silence is part of its
    // quit and waited for as its end). A stopped instance is told at once, a holder out of
    // reach within a second. Never spins: a listener whose queue is full counts as silent.
    Claim claim();
    // Why the claim ended Unusable or Unclaimable, in the system's words; empty otherwise.
    const QString& reason() const { return reason_; }
    // Whether the folder's file system gave this instance no lock: its name holds it here.
    bool lockless() const { return lockless_; }
    // What sits at the lock file's path when it is no regular file of the user's own (or could
    // not be opened), in the system's words; empty otherwise. It is left as it is.
    const QString& lockFileProblem() const { return lockFileProblem_; }
    const QString& lockFilePath() const { return lockPath_; }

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
    QString socketName() const { return QString::fromLatin1(name_); }
    QString folder() const { return folder_.carried(); }

    // "<program>-<device>-<inode>" of the folder as the file system knows it (links followed),
    // the name in the abstract namespace that holds it where there are no locks; empty while the
    // folder does not exist.
    static QString nameForFolder(const QString& program, const Path& folder);
    // Where the instance that holds folder listens, for a local socket set to the abstract
    // namespace: the name its lock file records, else the folder's own name.
    static QString instanceSocket(const QString& program, const Path& folder);

private:
    enum class Lock { Held, Busy, Unsupported };
    bool openFolder();
    void openLockFile();
    Lock takeLock();
    bool listenAtRandom();
    void writeRecord();
    void answer(QLocalServer& server);

    QString program_;
    Path folder_;
    QString lockPath_;
    QByteArray name_;
    QString reason_;
    QString lockFileProblem_;

    std::unique_ptr<QLocalServer> server_;       // the drawn name
    std::unique_ptr<QLocalServer> folderServer_; // the folder's own name, without locks only
    std::function<bool()> showRequested_;
    int folderFd_ = -1;
    // The lock file, locked while this is the instance: only one open file can hold the lock,
    // and the kernel lets go of it when the process ends, however it ends.
    int lockFd_ = -1;
    bool lockless_ = false;
    bool holdUntilProcessEnds_ = false;
};

} // namespace fw
