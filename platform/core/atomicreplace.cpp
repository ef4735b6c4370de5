#include "platform/core/atomicreplace.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace fw {

namespace {

// Keeps ".<name>.~<pid>-<n>" within NAME_MAX for long target names.
constexpr std::size_t kMaxNameBytesInTemporary = 200;

std::atomic<std::int64_t> g_faultAfter{-1};
std::atomic<int> g_refusal{0};
std::atomic<unsigned> g_counter{0};

// Temporaries this process is writing right now; they are never stale.
std::mutex g_liveMutex;
std::set<std::string> g_live;

void markLive(const std::string& path, bool live) {
    std::lock_guard lock(g_liveMutex);
    if (live) {
        g_live.insert(path);
    } else {
        g_live.erase(path);
    }
}

bool isLive(const std::string& path) {
    std::lock_guard lock(g_liveMutex);
    return g_live.count(path) != 0;
}

// ".<name>.~" with the name cut at a character boundary when it is very long.
std::string temporaryPrefix(std::string name) {
    if (name.size() > kMaxNameBytesInTemporary) {
        std::size_t cut = kMaxNameBytesInTemporary;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        name.resize(cut);
    }
    return '.' + name + ".~";
}

bool allDigits(std::string_view v) {
    return std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The pid of a temporary named prefix + "<pid>-<n>", or -1 when the name does not fit.
long long temporaryPid(std::string_view fileName, std::string_view prefix) {
    if (!fileName.starts_with(prefix)) {
        return -1;
    }
    const std::string_view rest = fileName.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash == rest.size() - 1) {
        return -1;
    }
    const std::string_view pid = rest.substr(0, dash);
    if (!allDigits(pid) || !allDigits(rest.substr(dash + 1)) || pid.size() > 12) {
        return -1;
    }
    return std::stoll(std::string(pid));
}

// Whether the temporary at path was left by a writer that no longer runs.
bool stale(const std::string& path, long long pid) {
    return pid == ::getpid() ? !isLive(path)
                             : (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

void syncFolder(const std::string& folder) {
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Folders whose renames wait for a deferred sync, while a DeferredFolderSync lives.
std::mutex g_deferMutex;
int g_deferring = 0;
std::set<std::string> g_unsynced;

// Syncs the folder now, or leaves it to the deferred sync when one is open.
void syncFolderOrDefer(const std::string& folder) {
    {
        std::lock_guard lock(g_deferMutex);
        if (g_deferring > 0) {
            g_unsynced.insert(folder);
            return;
        }
    }
    syncFolder(folder);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes the stale temporaries of one target.
void removeStaleTemporariesOf(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::string prefix = temporaryPrefix(nameOf(target));
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name(entry->d_name);
        const long long pid = temporaryPid(name, prefix);
        const std::string path = folder + '/' + name;
        if (pid >= 0 && stale(path, pid)) {
            ::unlink(path.c_str());
        }
    }
    ::closedir(dir);
}

constexpr const char* kAccessList = "system.posix_acl_access";

// The names of the file's extended attributes (its access list among them); none when it has
// none or they cannot be listed.
std::vector<std::string> attributeNames(const std::string& path) {
    std::vector<std::string> names;
    std::string list;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
        if (size <= 0) {
            return names;
        }
        list.assign(static_cast<std::size_t>(size), '\0');
        const ssize_t n = ::listxattr(path.c_str(), list.data(), list.size());
        if (n >= 0) {
            list.resize(static_cast<std::size_t>(n));
            break;
        }
        if (errno != ERANGE) {
            return names;
        }
    }
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        const std::string name = list.substr(at, end == std::string::npos ? end : end - at);
        if (!name.empty()) {
            names.push_back(name);
        }
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return names;
}

// Gives the descriptor's file the extended attributes of the file at path. 0, or the error
// number of the first that could not be given, with accessList telling whether it was the
// access list.
int copyAttributes(const std::string& path, int fd, bool& accessList) {
    const std::vector<std::string> names = attributeNames(path);
    int failure = 0;
    bool hasAccessList = false;
    for (const std::string& name : names) {
        hasAccessList = hasAccessList || name == kAccessList;
        std::string value;
        ssize_t size = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size > 0) {
            value.assign(static_cast<std::size_t>(size), '\0');
            size = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        }
        if (size < 0 ||
            ::fsetxattr(fd, name.c_str(), value.data(), static_cast<std::size_t>(size), 0) != 0) {
            if (failure == 0 || name == kAccessList) {
                failure = errno != 0 ? errno : EIO;
                accessList = name == kAccessList;
            }
        }
    }
    // An access list the folder's default gave the temporary is not the file's.
    if (!hasAccessList) {
        ::fremovexattr(fd, kAccessList);
    }
    return failure;
}

// Opens a new sibling named ".<name>.~<pid>-<n>" and suffix, for writing.
int openSibling(const std::string& folder, const std::string& name, const std::string& suffix,
                mode_t mode, std::string& path, int& error) {
    error = g_refusal.load();
    if (error != 0) {
        return -1;
    }
    const std::string prefix = temporaryPrefix(name);
    const std::string pid = std::to_string(static_cast<long long>(::getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            folder + '/' + prefix + pid + '-' + std::to_string(++g_counter) + suffix;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        error = errno;
        if (fd >= 0) {
            path = candidate;
            error = 0;
            return fd;
        }
        if (error != EEXIST) {
            break;
        }
    }
    return -1;
}

} // namespace

int openTemporary(const std::string& folder, const std::string& name, std::string& path,
                  int& error) {
    const int fd = openSibling(folder, name, std::string(), 0666, path, error);
    if (fd >= 0) {
        markLive(path, true);
    }
    return fd;
}

int writeAll(int fd, const char* p, std::int64_t left, std::int64_t& written) {
    while (left > 0) {
        std::int64_t chunk = left;
        const std::int64_t limit = g_faultAfter.load();
        const bool faulty = limit >= 0 && written + chunk > limit;
        if (faulty) {
            chunk = std::max<std::int64_t>(0, limit - written);
        }
        const ssize_t n = chunk > 0 ? ::write(fd, p, static_cast<size_t>(chunk)) : 0;
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        p += n;
        left -= n;
        written += n;
        if (faulty && n == chunk) {
            return ENOSPC;
        }
        if (n == 0) {
            return EIO;
        }
    }
    return 0;
}

int commitTemporary(int fd, const std::string& temporary, const std::string& target,
                    const char*& step, bool wholeIdentity) {
    int error = 0;
    struct stat st {};
    struct stat made {};
    if (::stat(target.c_str(), &st) == 0 && ::fstat(fd, &made) == 0) {
        // Owner and group first: a change of owner clears the set-id bits that the mode gives.
        const bool otherOwner = st.st_uid != made.st_uid;
        const bool otherGroup = st.st_gid != made.st_gid;
        if ((otherOwner || otherGroup) && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not the superuser: the group alone, which a member of it may give.
            const bool groupGiven =
                !otherGroup || ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0;
            if (wholeIdentity && (otherOwner || !groupGiven)) {
                error = EPERM;
                step = "cannot keep the owner and group";
            }
        }
        bool accessList = false;
        const int attributes = error == 0 ? copyAttributes(target, fd, accessList) : 0;
        if (error == 0 && attributes != 0 && (accessList || wholeIdentity)) {
            error = attributes;
            step = accessList ? "cannot keep the access list" : "cannot keep the attributes";
        }
        if (error == 0 && ::fchmod(fd, st.st_mode & 07777) != 0) {
            error = errno;
            step = "cannot keep the permissions";
        }
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
        step = "sync failed";
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
        step = "close failed";
    }
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        step = "rename failed";
    }
    if (error != 0) {
        return error;
    }
    markLive(temporary, false);
    syncFolderOrDefer(folderOf(target));
    removeStaleTemporariesOf(target);
    return 0;
}

void discardTemporary(const std::string& temporary) {
    if (!temporary.empty() && isLive(temporary)) {
        ::unlink(temporary.c_str());
        markLive(temporary, false);
    }
}

int replaceWhole(const std::string& target, std::string_view bytes, bool& made,
                 bool wholeIdentity) {
    std::string temporary;
    int error = 0;
    const int fd = openTemporary(folderOf(target), nameOf(target), temporary, error);
    made = fd >= 0;
    if (!made) {
        return error;
    }
    std::int64_t written = 0;
    error = writeAll(fd, bytes.data(), static_cast<std::int64_t>(bytes.size()), written);
    const char* step = nullptr;
    if (error != 0) {
        ::close(fd);
    } else {
        error = commitTemporary(fd, temporary, target, step, wholeIdentity);
    }
    if (error != 0) {
        discardTemporary(temporary);
    }
    return error;
}

bool replacementKeepsIdentity(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        return true;
    }
    return st.st_uid == ::geteuid() && st.st_nlink <= 1 && attributeNames(target).empty();
}

namespace {

// Writes all of bytes at 0 and cuts the file there; the write-fault seam counts them when
// seam is set. 0, or the error number.
int putBytes(int fd, std::string_view bytes, bool seam) {
    int error = 0;
    if (seam) {
        std::int64_t written = 0;
        error = ::lseek(fd, 0, SEEK_SET) == 0
                    ? writeAll(fd, bytes.data(), static_cast<std::int64_t>(bytes.size()), written)
                    : errno;
    } else {
        for (std::size_t at = 0; at < bytes.size() && error == 0;) {
            const ssize_t n =
                ::pwrite(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
            if (n > 0) {
                at += static_cast<std::size_t>(n);
            } else if (n == 0 || errno != EINTR) {
                error = n == 0 ? EIO : errno;
            }
        }
    }
    if (error != 0) {
        return error;
    }
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) {
        return errno;
    }
    return 0;
}

} // namespace

int rewriteInPlace(const std::string& target, std::string_view bytes, std::string_view previous,
                   bool& opened) {
    opened = false;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return errno;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return EINVAL;
    }
    opened = true;
    // The previous bytes go beside the file, synced, before a byte of it changes; a copy that
    // cannot be made for want of room means no room for the write either.
    std::string backup;
    int error = 0;
    const int copy = openSibling(folderOf(target), nameOf(target), ".old", 0600, backup, error);
    if (copy < 0 && (error == ENOSPC || error == EDQUOT)) {
        ::close(fd);
        return error;
    }
    if (copy >= 0) {
        std::int64_t written = 0;
        error =
            writeAll(copy, previous.data(), static_cast<std::int64_t>(previous.size()), written);
        if (error == 0 && ::fsync(copy) != 0) {
            error = errno;
        }
        if (::close(copy) != 0 && error == 0) {
            error = errno;
        }
        if (error == 0) {
            syncFolder(folderOf(target));
        } else {
            ::unlink(backup.c_str());
            ::close(fd);
            return error;
        }
    }
    error = 0;
    // Room for longer content is claimed before a byte changes.
    const auto size = static_cast<off_t>(bytes.size());
    if (size > st.st_size) {
        error = ::posix_fallocate(fd, st.st_size, size - st.st_size);
        if (error != 0 && ::ftruncate(fd, st.st_size) == 0) {
            ::fsync(fd);
        }
    }
    bool restored = true;
    if (error == 0) {
        error = putBytes(fd, bytes, true);
        if (error != 0) {
            // The previous bytes go back into blocks the file holds already.
            restored = putBytes(fd, previous, false) == 0;
        }
    }
    ::close(fd);
    // The copy stays only where the file may not hold its previous bytes.
    if (copy >= 0 && restored) {
        ::unlink(backup.c_str());
        syncFolder(folderOf(target));
    }
    return error;
}

bool isTemporaryName(const std::string& fileName, const std::string& targetName) {
    return temporaryPid(fileName, temporaryPrefix(targetName)) >= 0;
}

void removeStaleTemporaryFiles(const std::string& folder,
                               const std::function<bool(const std::string& targetName)>& ofTarget) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name(entry->d_name);
        const std::size_t mark = name.rfind(".~");
        if (name.empty() || name[0] != '.' || mark == std::string::npos || mark <= 1) {
            continue;
        }
        const std::string target = name.substr(1, mark - 1);
        const long long pid = temporaryPid(name, temporaryPrefix(target));
        if (pid < 0 || !ofTarget(target)) {
            continue;
        }
        const std::string path = folder + '/' + name;
        if (stale(path, pid)) {
            ::unlink(path.c_str());
        }
    }
    ::closedir(dir);
}

DeferredFolderSync::DeferredFolderSync() {
    std::lock_guard lock(g_deferMutex);
    ++g_deferring;
}

DeferredFolderSync::~DeferredFolderSync() {
    bool last = false;
    {
        std::lock_guard lock(g_deferMutex);
        last = --g_deferring == 0;
    }
    if (last) {
        syncDeferredFolders();
    }
}

void syncDeferredFolders() {
    std::set<std::string> folders;
    {
        std::lock_guard lock(g_deferMutex);
        folders.swap(g_unsynced);
    }
    for (const std::string& folder : folders) {
        syncFolder(folder);
    }
}

namespace testseams {

std::int64_t writeFaultLimit() {
    return g_faultAfter.load();
}

ScopedWriteFault::ScopedWriteFault(std::int64_t failAfterBytes)
    : previous_(g_faultAfter.exchange(failAfterBytes)) {}

ScopedWriteFault::~ScopedWriteFault() {
    g_faultAfter.store(previous_);
}

ScopedTemporaryRefusal::ScopedTemporaryRefusal(int error) : previous_(g_refusal.exchange(error)) {}

ScopedTemporaryRefusal::~ScopedTemporaryRefusal() {
    g_refusal.store(previous_);
}

} // namespace testseams

} // namespace fw
