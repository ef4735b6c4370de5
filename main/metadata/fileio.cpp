#include "main/metadata/fileio.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace skyloom::metadata {

bool userMayWrite(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    mode_t bit = S_IWOTH;
    if (info.st_uid == ::geteuid()) {
        bit = S_IWUSR;
    } else if (info.st_gid == ::getegid()) {
        bit = S_IWGRP;
    } else {
        std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        const int n = ::getgroups(static_cast<int>(groups.size()), groups.data());
        for (int i = 0; i < n; ++i) {
            if (groups[static_cast<std::size_t>(i)] == info.st_gid) {
                bit = S_IWGRP;
                break;
            }
        }
    }
    // Even where the system would let the superuser write, a file without the bit stays as it is.
    return (info.st_mode & bit) != 0 && ::access(path.c_str(), W_OK) == 0;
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

bool replaceFile(const std::filesystem::path& target, const std::string& bytes) {
    static std::atomic<unsigned> serial{0};
    std::error_code error;
    // A link keeps pointing at the file it named, and the file keeps its permissions.
    std::filesystem::path path = std::filesystem::weakly_canonical(target, error);
    if (error) {
        path = target;
    }
    const std::filesystem::file_status previous = std::filesystem::status(path, error);
    std::filesystem::path temporary = path;
    temporary += ".~tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    bool ok = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.flush();
            ok = static_cast<bool>(out);
        }
        out.close();
        ok = ok && !out.fail();
    }
    if (ok && std::filesystem::exists(previous)) {
        std::filesystem::permissions(temporary, previous.permissions(), error);
    }
    if (ok) {
        std::filesystem::rename(temporary, path, error);
        ok = !error;
    }
    if (!ok) {
        std::filesystem::remove(temporary, error);
    }
    return ok;
}

} // namespace skyloom::metadata
