/*
 * Both functions ask the system about a folder item's path, by its bytes; folderUseProblem answers
 * with the system's error text, empty when the folder can be used.
 */
#include "platform/core/folderaccess.h"

#include "platform/core/bytetext.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

QString folderUseProblem(const FolderItemPtr& folder, bool written) {
    if (!folder) {
        return QString::fromLocal8Bit(std::strerror(ENOENT));
    }
    const QByteArray path = folder->path().bytes();
    struct stat info {};
    int error = 0;
    if (::stat(path.constData(), &info) != 0) {
        error = errno;
    } else if (!S_ISDIR(info.st_mode)) {
        // Needed because stat, and even access, can succeed on a plain file.
        error = ENOTDIR;
    } else if (::access(path.constData(), R_OK | X_OK | (written ? W_OK : 0)) != 0) {
        error = errno;
    }
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

bool entryPresent(const FolderItemPtr& item) {
    struct stat info {};
    // lstat lets a link whose target is missing count as present.
    return item && ::lstat(item->path().bytes().constData(), &info) == 0;
}

} // namespace fw
