/*
 * Remembers one folder by path, device and inode in process-wide state, and compares that identity
 * with what lies at the path when a target under it is checked. A loss is remembered: later checks
 * refuse without looking again until holdFolder() or releaseHeldFolder() starts over.
 */
#include "platform/core/heldfolder.h"

#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"

#include <optional>
#include <utility>

namespace fw {

namespace {

struct Held {
    QByteArray path; // without a trailing slash
    qint64 device = -1;
    qint64 inode = -1;
};

std::optional<Held>& held() {
    static std::optional<Held> folder;
    return folder;
}

std::function<void(const Path&)>& lostHandler() {
    static std::function<void(const Path&)> handler;
    return handler;
}

bool& lost() {
    static bool gone = false;
    return gone;
}

bool under(const QByteArray& target, const QByteArray& folder) {
    // The slash test keeps "/data2" from counting as inside "/data". A longer target that starts
    // with folder has a character at that index, so at() stays in range.
    return target == folder || (target.startsWith(folder) && target.at(folder.size()) == '/');
}

} // namespace

void holdFolder(const Path& folder) {
    QByteArray path = folder.bytes();
    while (path.size() > 1 && path.endsWith('/')) {
        path.chop(1);
    }
    const std::optional<FileFacts> facts = factsOf(Path::fromBytes(path));
    // A folder whose facts cannot be read is not held, and every target then passes.
    if (!facts) {
        held().reset();
        return;
    }
    held() = Held{path, facts->device, facts->inode};
    lost() = false;
}

void releaseHeldFolder() {
    held().reset();
    lost() = false;
}

void onHeldFolderLost(std::function<void(const Path& folder)> handler) {
    lostHandler() = std::move(handler);
}

bool heldFolderIntact(const Path& target) {
    if (!held() || !under(target.bytes(), held()->path)) {
        return true;
    }
    if (!lost()) {
        const std::optional<FileFacts> facts = factsOf(Path::fromBytes(held()->path));
        const bool same = facts && facts->device == held()->device && facts->inode == held()->inode;
        if (same) {
            return true;
        }
        // Set before the handler runs, so a check made inside the handler is refused without
        // calling it again.
        lost() = true;
        if (const auto handler = lostHandler()) {
            handler(Path::fromBytes(held()->path));
        }
    }
    return false;
}

void requireHeldFolder(const Path& target) {
    if (!heldFolderIntact(target)) {
        throw IOException(QStringLiteral("the data folder is no longer at its path, so nothing is "
                                         "written to ") +
                          displayPath(target));
    }
}

} // namespace fw
