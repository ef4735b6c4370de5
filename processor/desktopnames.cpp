#include "processor/desktopnames.h"

#include "processor/desktopfiles.h"

#include "platform/core/bytetext.h"
#include "platform/core/filenames.h"
#include "platform/core/folderitem.h"

#include <cerrno>
#include <map>
#include <sys/file.h>
#include <unistd.h>

namespace slproc {

namespace {

constexpr char kMarkerSuffix[] = ".taken";

QString markerName(const QString& name) {
    return u'.' + name + QLatin1String(kMarkerSuffix);
}

// The marker beside the file at path; empty for a path that names no file in a folder.
fw::Path markerOf(const QString& path) {
    const fw::FolderItemPtr item = fw::FolderItem::fromPath(fw::Path::fromCarried(path));
    const fw::FolderItemPtr folder = item ? item->Parent() : nullptr;
    const fw::FolderItemPtr marker = folder ? folder->Child(markerName(item->Name())) : nullptr;
    return marker ? marker->path() : fw::Path();
}

void release(std::map<fw::Path, int>& markers) {
    for (const auto& [marker, fd] : markers) {
        fw::removeFile(marker);
        ::close(fd);
    }
    markers.clear();
}

// The markers this process holds, by marker path, with their locked descriptors. They end with
// the process, also when it returns without releasing them.
struct HeldNames {
    std::map<fw::Path, int> markers;
    ~HeldNames() { release(markers); }
};

std::map<fw::Path, int>& held() {
    static HeldNames names;
    return names.markers;
}

// Whether some process holds the lock of the marker at path; false when there is none.
bool markerLive(const fw::Path& marker) {
    const int fd = fw::openLockFile(marker, fw::LockFileOpen::Existing);
    if (fd < 0) {
        return false;
    }
    const bool live = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return live;
}

} // namespace

bool takeDesktopName(const QString& path) {
    const fw::Path marker = markerOf(path);
    if (marker.isEmpty() || held().count(marker) != 0 ||
        fw::entryExists(fw::Path::fromCarried(path))) {
        return false;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = fw::openLockFile(marker, fw::LockFileOpen::CreateNew);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd);
                return false;
            }
            held()[marker] = fd;
            return true;
        }
        // A marker that a killed pass left names nothing any more.
        if (errno != EEXIST || markerLive(marker) || !fw::removeFile(marker)) {
            return false;
        }
    }
    return false;
}

bool heldByAnotherPass(const QString& path) {
    const fw::Path marker = markerOf(path);
    return !marker.isEmpty() && held().count(marker) == 0 && markerLive(marker);
}

void releaseDesktopNames() {
    release(held());
}

void removeStaleNameMarkers(const QString& dataFolderPath) {
    const fw::FolderItemPtr folder =
        fw::FolderItem::fromPath(fw::Path::fromCarried(dataFolderPath));
    if (!folder) {
        return;
    }
    const QLatin1String suffix(kMarkerSuffix);
    for (const QString& name : folder->Entries()) {
        if (!name.startsWith(u'.') || !name.endsWith(suffix)) {
            continue;
        }
        const QString target = name.mid(1, name.size() - 1 - suffix.size());
        const fw::Path marker = folder->Child(name)->path();
        if (isDesktopFileName(target) && held().count(marker) == 0 && !markerLive(marker) &&
            fw::isRegularFile(marker) && !fw::isSymbolicLink(marker)) {
            fw::removeFile(marker);
        }
    }
}

} // namespace slproc
