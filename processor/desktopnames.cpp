#include "processor/desktopnames.h"

#include "processor/desktopfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace slproc {

namespace {

constexpr char kMarkerSuffix[] = ".taken";

QString markerOf(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QLatin1String(kMarkerSuffix);
}

void release(std::map<QString, int>& markers) {
    for (const auto& [marker, fd] : markers) {
        ::unlink(QFile::encodeName(marker).constData());
        ::close(fd);
    }
    markers.clear();
}

// The markers this process holds, by marker path, with their locked descriptors. They end with
// the process, also when it returns without releasing them.
struct HeldNames {
    std::map<QString, int> markers;
    ~HeldNames() { release(markers); }
};

std::map<QString, int>& held() {
    static HeldNames names;
    return names.markers;
}

// Whether some process holds the lock of the marker at path; false when there is none.
bool markerLive(const QString& marker) {
    const int fd = ::open(QFile::encodeName(marker).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    const bool live = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return live;
}

bool exists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

bool takeDesktopName(const QString& path) {
    const QString marker = markerOf(path);
    if (held().count(marker) != 0 || exists(path)) {
        return false;
    }
    const QByteArray native = QFile::encodeName(marker);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd =
            ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd);
                return false;
            }
            held()[marker] = fd;
            return true;
        }
        // A marker that a killed pass left names nothing any more.
        if (errno != EEXIST || markerLive(marker) || ::unlink(native.constData()) != 0) {
            return false;
        }
    }
    return false;
}

bool heldByAnotherPass(const QString& path) {
    const QString marker = markerOf(path);
    return held().count(marker) == 0 && markerLive(marker);
}

void releaseDesktopNames() {
    release(held());
}

void removeStaleNameMarkers(const QString& dataFolderPath) {
    const QDir folder(dataFolderPath);
    for (const QString& name : folder.entryList({QStringLiteral(".*") + kMarkerSuffix},
                                                QDir::Files | QDir::Hidden | QDir::System)) {
        const QString target = name.mid(1, name.size() - 1 - qsizetype(sizeof kMarkerSuffix - 1));
        const QString marker = folder.filePath(name);
        if (isDesktopFileName(target) && held().count(marker) == 0 && !markerLive(marker)) {
            QFile::remove(marker);
        }
    }
}

} // namespace slproc
