#include "platform/core/heldfolder.h"

#include "platform/core/exceptions.h"

#include <optional>
#include <sys/stat.h>
#include <utility>

namespace fw {

namespace {

struct Held {
    QByteArray path; // without a trailing slash
    dev_t device = 0;
    ino_t inode = 0;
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
    return target == folder || (target.startsWith(folder) && target.at(folder.size()) == '/');
}

} // namespace

void holdFolder(const Path& folder) {
    QByteArray path = folder.bytes();
    while (path.size() > 1 && path.endsWith('/')) {
        path.chop(1);
    }
    struct stat info {};
    if (path.isEmpty() || ::stat(path.constData(), &info) != 0) {
        held().reset();
        return;
    }
    held() = Held{path, info.st_dev, info.st_ino};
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
        struct stat info {};
        const bool same = ::stat(held()->path.constData(), &info) == 0 &&
                          info.st_dev == held()->device && info.st_ino == held()->inode;
        if (same) {
            return true;
        }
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
                          target.carried());
    }
}

} // namespace fw
