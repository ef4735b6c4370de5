#include "main/metadata/fileio.h"

#include "platform/files/atomicreplace.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace skyloom::metadata {

bool userMayWrite(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    // The system decides, so access lists and the superuser count as they do for any program;
    // but a file no one may write was made read-only on purpose, and stays so even for the
    // superuser. (With an access list the group bits show its mask, so a granted entry shows.)
    constexpr mode_t anyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    return (info.st_mode & anyWrite) != 0 &&
           ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool readWholeFile(const std::filesystem::path& path, std::string& bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return false;
    }
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return !in.bad();
}

namespace {

// Rewrites the file through its own descriptor. Room for longer content is claimed before a byte
// changes, and a write that fails midway puts the previous bytes back.
bool writeInPlace(const std::filesystem::path& path, const std::string& bytes,
                  const std::string& previous) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const auto size = static_cast<off_t>(bytes.size());
    if (ok && size > info.st_size &&
        ::posix_fallocate(fd, info.st_size, size - info.st_size) != 0) {
        // Whatever room was claimed goes again.
        ok = false;
        if (::ftruncate(fd, info.st_size) == 0) {
            ::fsync(fd);
        }
    }
    std::int64_t written = 0;
    if (ok) {
        ok =
            ::lseek(fd, 0, SEEK_SET) == 0 &&
            fw::writeAll(fd, bytes.data(), static_cast<std::int64_t>(bytes.size()), written) == 0 &&
            ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
        if (!ok) {
            // The previous bytes go back into blocks the file holds already.
            for (std::size_t at = 0; at < previous.size();) {
                const ssize_t n = ::pwrite(fd, previous.data() + at, previous.size() - at,
                                           static_cast<off_t>(at));
                if (n <= 0 && errno != EINTR) {
                    break;
                }
                at += n > 0 ? static_cast<std::size_t>(n) : 0;
            }
            if (::ftruncate(fd, static_cast<off_t>(previous.size())) == 0) {
                ::fsync(fd);
            }
        }
    }
    ::close(fd);
    return ok;
}

} // namespace

bool replaceFile(const std::filesystem::path& target, const std::string& bytes,
                 const std::string& previous) {
    std::error_code error;
    // A link keeps pointing at the file it named, and the file keeps its permissions.
    std::filesystem::path path = std::filesystem::weakly_canonical(target, error);
    if (error) {
        path = target;
    }
    path = std::filesystem::absolute(path, error).lexically_normal();
    // A file renamed into place would belong to the writer: another owner's file is rewritten
    // where it is, so it stays theirs with its access list.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && info.st_uid != ::geteuid()) {
        return userMayWrite(path) && writeInPlace(path, bytes, previous);
    }
    bool made = false;
    const int failure = fw::replaceWhole(path.string(), bytes, made);
    if (failure == 0) {
        return true;
    }
    // A folder the user may not write into, or a shared sticky folder that refuses the rename
    // over a file of another owner, still leaves a file the user may write.
    const bool refused = !made || failure == EPERM || failure == EACCES;
    return refused && std::filesystem::exists(path, error) && userMayWrite(path) &&
           writeInPlace(path, bytes, previous);
}

} // namespace skyloom::metadata
