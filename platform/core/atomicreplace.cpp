#include "platform/core/atomicreplace.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string_view>
#include <sys/file.h>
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
std::atomic<std::int64_t> g_killAt{-1};
std::atomic<std::int64_t> g_points{0};

// The kill seam's points: the process dies here once the chosen one is reached.
void killPoint() {
    const std::int64_t at = g_killAt.load();
    if (at >= 0 && ++g_points >= at) {
        ::raise(SIGKILL);
    }
}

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
                mode_t mode, std::string& path, int& error, bool refusable = true) {
    error = refusable ? g_refusal.load() : 0;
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
        if (g_killAt.load() >= 0) {
            // Small steps, so that a kill can fall anywhere in the bytes.
            chunk = std::min<std::int64_t>(chunk, 16);
            killPoint();
        }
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

namespace {

// commitTemporary, given what the target is when the caller knows it already: known (null: it
// is looked up) and whether it has no extended attributes.
int commitKnowing(int fd, const std::string& temporary, const std::string& target,
                  const char*& step, bool wholeIdentity, const struct stat* known,
                  bool noAttributes, bool swept) {
    int error = 0;
    struct stat st {};
    struct stat made {};
    const bool exists = known ? (st = *known, true) : ::stat(target.c_str(), &st) == 0;
    if (exists && ::fstat(fd, &made) == 0) {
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
        int attributes = 0;
        if (error == 0 && !noAttributes) {
            attributes = copyAttributes(target, fd, accessList);
        } else if (error == 0) {
            // An access list the folder's default gave the temporary is not the file's.
            ::fremovexattr(fd, kAccessList);
        }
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
    if (!swept) {
        removeStaleTemporariesOf(target);
    }
    return 0;
}

} // namespace

int commitTemporary(int fd, const std::string& temporary, const std::string& target,
                    const char*& step, bool wholeIdentity) {
    return commitKnowing(fd, temporary, target, step, wholeIdentity, nullptr, false, false);
}

void discardTemporary(const std::string& temporary) {
    if (!temporary.empty() && isLive(temporary)) {
        ::unlink(temporary.c_str());
        markLive(temporary, false);
    }
}

namespace {

int replaceKnowing(const std::string& target, std::string_view bytes, bool& made,
                   bool wholeIdentity, const struct stat* known, bool noAttributes, bool swept) {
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
        error =
            commitKnowing(fd, temporary, target, step, wholeIdentity, known, noAttributes, swept);
    }
    if (error != 0) {
        discardTemporary(temporary);
    }
    return error;
}

} // namespace

int replaceWhole(const std::string& target, std::string_view bytes, bool& made,
                 bool wholeIdentity) {
    return replaceKnowing(target, bytes, made, wholeIdentity, nullptr, false, false);
}

bool replacementKeepsIdentity(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        return true;
    }
    return st.st_uid == ::geteuid() && st.st_nlink <= 1 && attributeNames(target).empty();
}

int replaceKeepingIdentity(const std::string& target, std::string_view bytes, bool& made,
                           bool& keeps) {
    made = false;
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    keeps =
        !exists || (st.st_uid == ::geteuid() && st.st_nlink <= 1 && attributeNames(target).empty());
    if (!keeps) {
        return 0;
    }
    // An existing target was swept by putBackInterruptedRewrite before the write.
    return replaceKnowing(target, bytes, made, true, exists ? &st : nullptr, exists, exists);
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

// A copy of a file's previous bytes, made before a rewrite in place changes a byte of it, is
// named ".<key>.~<pid>-<n>.<dev>-<ino>.part" while it is written and, once whole and synced,
// ".<key>.~<pid>-<n>.<dev>-<ino>-<old size>-<new size>-<new bytes' hash>.old". The key is the
// file's name beside it, or a hash of its path in the user's own folder for copies. The
// writer holds a lock on the copy until it is gone, so a locked copy is a live writer's.
std::uint64_t hashOf(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

std::string hexOf(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string identityOf(const struct stat& st) {
    return std::to_string(static_cast<unsigned long long>(st.st_dev)) + '-' +
           std::to_string(static_cast<unsigned long long>(st.st_ino));
}

struct CopyName {
    bool complete = false;
    std::string identity; // "<dev>-<ino>"
    unsigned long long oldSize = 0;
    unsigned long long newSize = 0;
    std::string newHash;
};

// Reads a copy's name made from prefix; false when it is no copy's.
bool readCopyName(std::string_view fileName, std::string_view prefix, CopyName& copy) {
    const std::size_t dot = fileName.find('.', prefix.size());
    if (dot == std::string_view::npos || temporaryPid(fileName.substr(0, dot), prefix) < 0) {
        return false;
    }
    std::string_view rest = fileName.substr(dot + 1);
    const bool part = rest.ends_with(".part");
    copy.complete = rest.ends_with(".old");
    if (!part && !copy.complete) {
        return false;
    }
    rest.remove_suffix(part ? 5 : 4);
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
        const std::size_t dash = rest.find('-', at);
        fields.push_back(rest.substr(at, dash == std::string_view::npos ? dash : dash - at));
        if (dash == std::string_view::npos) {
            break;
        }
        at = dash + 1;
    }
    if (fields.size() != (part ? 2u : 5u)) {
        return false;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const bool ok = i == 4 ? fields[i].size() == 16 : allDigits(fields[i]);
        if (!ok || fields[i].empty() || fields[i].size() > 20) {
            return false;
        }
    }
    copy.identity = std::string(fields[0]) + '-' + std::string(fields[1]);
    if (copy.complete) {
        copy.oldSize = std::stoull(std::string(fields[2]));
        copy.newSize = std::stoull(std::string(fields[3]));
        copy.newHash = fields[4];
    }
    return true;
}

// The user's own folder for the copies of files in folders that take none: in the state home
// (XDG_STATE_HOME, else ~/.local/state), made when made is set. Empty when there is none that
// is the user's own.
std::string copyFolder(bool make) {
    std::string base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') {
        base = state;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.local/state";
    } else {
        return {};
    }
    const std::string folder = base + "/skyloom/rewrites";
    if (make) {
        for (std::size_t at = 1; at != std::string::npos;) {
            at = folder.find('/', at + 1);
            const std::string step = folder.substr(0, at);
            if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
                return {};
            }
        }
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 022) != 0) {
        return {};
    }
    return folder;
}

// Where the copies of target may lie: beside it, and in the user's folder for copies.
struct CopyPlace {
    std::string folder;
    std::string key;
};
std::vector<CopyPlace> copyPlaces(const std::string& target, bool make) {
    std::vector<CopyPlace> places{{folderOf(target), nameOf(target)}};
    if (std::string own = copyFolder(make); !own.empty()) {
        places.push_back({own, hexOf(hashOf(target))});
    }
    return places;
}

// A copy being made or made: its descriptor holds the lock.
struct Copy {
    int fd = -1;
    std::string path;
    std::string folder;
};

// Makes a complete, synced copy of previous in place, for the file st rewritten to bytes.
// 0, or the error number; nothing is left behind on failure.
int makeCopy(const CopyPlace& place, const struct stat& st, std::string_view previous,
             std::string_view bytes, bool beside, Copy& copy) {
    const std::string identity = identityOf(st);
    std::string part;
    int error = 0;
    // The refusal seam stands for a folder the user may not write: it refuses copies beside.
    const int fd =
        openSibling(place.folder, place.key, '.' + identity + ".part", 0600, part, error, beside);
    if (fd < 0) {
        return error;
    }
    ::flock(fd, LOCK_EX);
    std::int64_t written = 0;
    error = writeAll(fd, previous.data(), static_cast<std::int64_t>(previous.size()), written);
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    killPoint();
    const std::string whole = part.substr(0, part.size() - 5) + '-' +
                              std::to_string(previous.size()) + '-' + std::to_string(bytes.size()) +
                              '-' + hexOf(hashOf(bytes)) + ".old";
    if (error == 0 && ::rename(part.c_str(), whole.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(part.c_str());
        ::close(fd);
        return error;
    }
    killPoint();
    syncFolder(place.folder);
    killPoint();
    copy = Copy{fd, whole, place.folder};
    return 0;
}

// Removes a copy while its lock is held, so no one takes it for a gone writer's.
void dropCopy(Copy& copy) {
    if (copy.fd < 0) {
        return;
    }
    ::unlink(copy.path.c_str());
    syncFolder(copy.folder);
    ::close(copy.fd);
    copy.fd = -1;
}

// Opens and locks the copy at path unless a live writer holds it (live is set then); -1 when it
// does, or when the copy is gone meanwhile.
int lockGoneWritersCopy(const std::string& path, bool& live) {
    live = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        live = errno == EWOULDBLOCK;
        ::close(fd);
        return -1;
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::lstat(path.c_str(), &named) != 0 ||
        held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool readAllFrom(int fd, std::string& bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return false;
    }
    bytes.assign(static_cast<std::size_t>(st.st_size), '\0');
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::pread(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        at += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

int putBackInterruptedRewrite(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return 0;
    }
    const std::string identity = identityOf(st);
    int failure = 0;
    const std::vector<CopyPlace> places = copyPlaces(target, false);
    for (const CopyPlace& place : places) {
        const std::string prefix = temporaryPrefix(place.key);
        std::vector<std::pair<std::string, CopyName>> found;
        const bool beside = &place == &places.front();
        if (DIR* dir = ::opendir(place.folder.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                CopyName name;
                const std::string path = place.folder + '/' + entry->d_name;
                if (readCopyName(entry->d_name, prefix, name) && name.identity == identity) {
                    found.emplace_back(path, name);
                } else if (const long long pid = temporaryPid(entry->d_name, prefix);
                           beside && pid >= 0 && stale(path, pid)) {
                    // A temporary a gone writer left: the write after this sweep looks no more.
                    ::unlink(path.c_str());
                }
            }
            ::closedir(dir);
        }
        for (const auto& [path, name] : found) {
            bool live = false;
            const int fd = lockGoneWritersCopy(path, live);
            if (fd < 0) {
                // Another writer is rewriting the file right now.
                if (live && name.complete) {
                    failure = failure != 0 ? failure : EBUSY;
                }
                continue;
            }
            std::string old;
            if (!name.complete) {
                // A gone writer's partial copy: the file was not touched yet.
                ::unlink(path.c_str());
            } else if (!readAllFrom(fd, old) || old.size() != name.oldSize) {
                failure = failure != 0 ? failure : EIO;
            } else {
                std::string now;
                const int file = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
                int error = file < 0 ? errno : readAllFrom(file, now) ? 0 : EIO;
                // The file whole, old or new, needs nothing back; otherwise the writer was
                // killed midway and the old bytes go back.
                const bool whole = now == old || (now.size() == name.newSize &&
                                                  hexOf(hashOf(now)) == name.newHash);
                if (error == 0 && !whole) {
                    error = putBytes(file, old, true);
                    killPoint();
                }
                if (file >= 0) {
                    ::close(file);
                }
                if (error == 0) {
                    ::unlink(path.c_str());
                    syncFolder(place.folder);
                    killPoint();
                } else {
                    failure = failure != 0 ? failure : error;
                }
            }
            ::close(fd);
        }
    }
    return failure;
}

int rewriteInPlace(const std::string& target, std::string_view bytes, std::string_view previous,
                   bool& opened, bool& noCopy) {
    opened = false;
    noCopy = false;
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
    // No byte changes before a complete, synced copy of the previous ones exists: beside the
    // file, else, where its folder takes none, in the user's own folder for copies. No room
    // for the copy beside it means no room for the write either.
    Copy copy;
    int error =
        makeCopy(CopyPlace{folderOf(target), nameOf(target)}, st, previous, bytes, true, copy);
    if (error == EACCES || error == EPERM) {
        const std::string own = copyFolder(true);
        error = own.empty() ? EACCES
                            : makeCopy(CopyPlace{own, hexOf(hashOf(target))}, st, previous, bytes,
                                       false, copy);
        noCopy = error == EACCES || error == EPERM;
    }
    if (error != 0) {
        ::close(fd);
        return error;
    }
    // Room for longer content is claimed before a byte changes.
    const auto size = static_cast<off_t>(bytes.size());
    if (size > st.st_size) {
        error = ::posix_fallocate(fd, st.st_size, size - st.st_size);
        if (error != 0 && ::ftruncate(fd, st.st_size) == 0) {
            ::fsync(fd);
        }
        killPoint();
    }
    bool restored = true;
    if (error == 0) {
        error = putBytes(fd, bytes, true);
        killPoint();
        if (error != 0) {
            // The previous bytes go back into blocks the file holds already.
            restored = putBytes(fd, previous, false) == 0;
        }
    }
    ::close(fd);
    // The copy stays only where the file may not hold whole bytes; the next write puts them
    // back.
    if (restored) {
        dropCopy(copy);
        killPoint();
    } else {
        ::close(copy.fd);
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

ScopedKillAt::ScopedKillAt(std::int64_t point) : previous_(g_killAt.exchange(point)) {
    g_points.store(0);
}

ScopedKillAt::~ScopedKillAt() {
    g_killAt.store(previous_);
}

std::int64_t killPointsPassed() {
    return g_points.load();
}

ScopedTemporaryRefusal::ScopedTemporaryRefusal(int error) : previous_(g_refusal.exchange(error)) {}

ScopedTemporaryRefusal::~ScopedTemporaryRefusal() {
    g_refusal.store(previous_);
}

} // namespace testseams

} // namespace fw
