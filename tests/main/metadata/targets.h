#pragma once
// Small targets for the writer's tests: a JPEG made by hand, a folder other users can reach, and
// a write run as another user.

#include "tests/main/metadata/bytebuilder.h"

#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fixtures {

// A JPEG of a comment segment, a table segment holding tables and the end marker.
inline std::string commentedJpeg(const std::string& comment, const std::string& tables) {
    ByteBuilder b;
    b.u8(0xFF).u8(0xD8).segment(0xFE, comment).segment(0xDB, tables).u8(0xFF).u8(0xD9);
    return b.bytes;
}

// A folder under /tmp that other users can reach (a test's own folder may lie where they
// cannot), with the given mode; its path is empty when it could not be made.
struct OpenFolder {
    std::string path;
    explicit OpenFolder(mode_t mode) {
        char name[] = "/tmp/skyloom-writer-XXXXXX";
        if (::mkdtemp(name) != nullptr && ::chmod(name, mode) == 0) {
            path = name;
        }
    }
    ~OpenFolder() {
        if (!path.empty()) {
            std::filesystem::remove_all(path);
        }
    }
};

// Runs work in a child process as user (with that user's number as its group and no other
// groups; the superuser itself for 0) and gives the child's exit code: work's answer, or -1
// when the child could not become the user or did not end normally.
inline int runAs(uid_t user, const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        if (user != 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)) {
            ::_exit(255);
        }
        ::_exit(work());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace fixtures
