/*
 * Thin wrappers over the POSIX file calls, together with a case-blind lookup, a name cleaner and a
 * recursive folder maker. Paths go to the system as their native bytes, and failures come back as
 * false, an empty value or -1 rather than as exceptions. Most questions are answered by one fresh
 * stat or lstat, so an answer holds only for that moment. openRegularFile therefore inspects the
 * descriptor it has already opened instead of asking isRegularFile first.
 */
#include "platform/core/filenames.h"

#include "platform/core/bytetext.h"
#include "platform/core/testseams.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {
constexpr qsizetype kMaxNameBytes = 255;
} // namespace

FolderItemPtr childIgnoringCase(const FolderItemPtr& folder, const QString& name) {
    if (!folder) {
        return nullptr;
    }
    FolderItemPtr exact = folder->Child(name);
    // Null means the name was refused, and an existing exact match wins; either way the folder is
    // not listed.
    if (!exact || exact->Exists()) {
        return exact;
    }
    const int count = folder->Count();
    // Item counts from 1, so the last index is count itself.
    for (int i = 1; i <= count; ++i) {
        FolderItemPtr entry = folder->Item(i);
        if (entry && entry->Name().compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return exact;
}

QString safeFileName(const QString& outsideName) {
    QString name;
    name.reserve(outsideName.size());
    // Characters go before dots are looked at, because a removal can join dots: "./." becomes ".."
    // here and is emptied below.
    for (QChar c : outsideName) {
        const char16_t u = c.unicode();
        if (u != u'/' && u != u'\\' && u >= 0x20 && u != 0x7F) {
            name.append(c);
        }
    }
    // A run of dots keeps one dot when its length is odd and none when it is even: "a....b" gives
    // "ab".
    while (name.contains(QLatin1String(".."))) {
        name.replace(QLatin1String(".."), QString());
    }
    if (name == QLatin1String(".")) {
        return {};
    }
    QByteArray bytes = bytesFromText(name);
    if (bytes.size() > kMaxNameBytes) {
        // bytes[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte
        // (10xxxxxx) the cut moves back, so a two-byte character at indexes 254 and 255 moves it
        // to 254 and is dropped whole.
        qsizetype cut = kMaxNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        bytes.truncate(cut);
        name = textFromBytes(bytes);
    }
    return name;
}

bool isRegularFile(const Path& path) {
    struct stat st {};
    return ::stat(path.native(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isSymbolicLink(const Path& path) {
    struct stat st {};
    return ::lstat(path.native(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isFolder(const Path& path) {
    struct stat st {};
    return ::stat(path.native(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isExecutableFile(const Path& path) {
    return isRegularFile(path) && ::access(path.native(), X_OK) == 0;
}

bool entryExists(const Path& path) {
    struct stat st {};
    return !path.isEmpty() && ::lstat(path.native(), &st) == 0;
}

std::optional<FileFacts> factsOf(const Path& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(path.native(), &st) != 0) {
        return std::nullopt;
    }
    // Seconds are widened to 64 bits before the multiplication; 2 s and 5 ns give 2000000005.
    return FileFacts{static_cast<qint64>(st.st_size),
                     static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     static_cast<qint64>(st.st_ino),
                     static_cast<qint64>(st.st_dev),
                     static_cast<uint>(st.st_uid),
                     S_ISDIR(st.st_mode),
                     S_ISREG(st.st_mode)};
}

bool renameFile(const Path& from, const Path& to) {
    return !from.isEmpty() && !to.isEmpty() && ::rename(from.native(), to.native()) == 0;
}

int openLockFile(const Path& path, LockFileOpen how) {
    if (path.isEmpty()) {
        // No system call has run here, so errno is set by hand to keep the promise made for -1.
        errno = ENOENT;
        return -1;
    }
    // O_NOFOLLOW concerns only the last part of the path. O_CLOEXEC keeps the descriptor, and with
    // it a flock, from programs this process executes.
    constexpr int kAlways = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    switch (how) {
    case LockFileOpen::Existing:
        return ::open(path.native(), O_RDONLY | kAlways);
    case LockFileOpen::CreateOrOpen:
        return ::open(path.native(), O_RDWR | O_CREAT | kAlways, 0600);
    case LockFileOpen::CreateNew:
        return ::open(path.native(), O_RDWR | O_CREAT | O_EXCL | kAlways, 0600);
    }
    return -1;
}

Path linkTarget(const Path& given) {
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(given.native(), target.data(), target.size());
    // readlink adds no terminating NUL, so the length must come from n.
    return n < 0 ? Path() : Path::fromBytes(QByteArrayView(target.constData(), n));
}

Path canonicalPath(const Path& given) {
    char resolved[PATH_MAX];
    return ::realpath(given.native(), resolved) ? Path::fromBytes(resolved) : Path();
}

bool createFolders(const Path& given) {
    const FolderItemPtr folder = FolderItem::fromPath(given);
    if (!folder) {
        return false;
    }
    if (isFolder(folder->path())) {
        return true;
    }
    const FolderItemPtr parent = folder->Parent();
    // Parents are made first: for "/a/b/c" with only "/a" present, the recursion stops at "/a",
    // then creates "b" and "c". The first failure stops the rest.
    return (!parent || createFolders(parent->path())) && folder->CreateAsFolder();
}

bool removeFile(const Path& path) {
    return !path.isEmpty() && ::unlink(path.native()) == 0;
}

bool openRegularFile(const Path& given, QFile& file) {
    if (file.isOpen()) {
        file.close();
    }
    // The tests' hooks name files as carried text.
    if (!testseams::opens(given.carried())) {
        return false;
    }
    const int fd = ::open(given.native(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    // O_NONBLOCK was wanted for the open alone; it is cleared below so that later reads behave
    // normally. Handing fd to file is the last condition, so a failure in an earlier one still
    // closes it here.
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace fw
