#include "main/metadata/fileio.h"

#include "platform/core/atomicreplace.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace skyloom::metadata {

bool userMayWrite(const std::filesystem::path& path) {
    bool exists = false;
    return userMayWrite(path, exists);
}

bool userMayWrite(const std::filesystem::path& path, bool& exists) {
    struct stat info {};
    exists = ::stat(path.c_str(), &info) == 0;
    if (!exists) {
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

std::filesystem::path resolvedPath(const std::filesystem::path& target) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(target, error);
    if (error) {
        path = target;
    }
    return std::filesystem::absolute(path, error).lexically_normal();
}

int putBackInterruptedRewrite(const std::filesystem::path& path) {
    return fw::putBackInterruptedRewrite(path.string());
}

Written replaceFile(const std::filesystem::path& path, const std::string& bytes,
                    const std::string& previous) {
    std::error_code error;
    Written result;
    auto inPlace = [&] {
        result.error =
            fw::rewriteInPlace(path.string(), bytes, previous, result.opened, result.noCopy);
        return result;
    };
    // A renamed file would be new: another owner's file (the rename would make it the writer's),
    // one with more links or with extended attributes (an access list among them) is rewritten
    // where it is, so it stays what it is.
    bool made = false;
    bool keeps = true;
    result.error = fw::replaceKeepingIdentity(path.string(), bytes, made, keeps);
    if (!keeps) {
        result.error = EACCES;
        return userMayWrite(path) ? inPlace() : result;
    }
    result.opened = made;
    if (result.error == 0) {
        return result;
    }
    // A folder the user may not write into, a shared sticky folder that refuses the rename over
    // a file of another owner, or a group the writer cannot give, still leaves a file the user
    // may write.
    const bool refused = !made || result.error == EPERM || result.error == EACCES;
    if (refused && std::filesystem::exists(path, error) && userMayWrite(path)) {
        return inPlace();
    }
    return result;
}

} // namespace skyloom::metadata
