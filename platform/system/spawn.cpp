/*
 * Starts a child process through posix_spawn and interprets its wait status. The options become
 * file actions and attributes, which are carried out in the child before the program runs.
 */
#include "platform/system/spawn.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace fw {

pid_t spawnProgram(const Path& program, const std::vector<QByteArray>& arguments,
                   const SpawnOptions& options) {
    std::vector<QByteArray> bytes{program.bytes()};
    bytes.insert(bytes.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // data() detaches each array, so argv points into copies of our own, which live until the
    // spawn call has returned.
    for (QByteArray& b : bytes) {
        argv.push_back(b.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    // The folder changes before the program is executed, so a relative program path is resolved
    // from the new folder.
    if (!options.folder.isEmpty()) {
        ::posix_spawn_file_actions_addchdir_np(&actions, options.folder.native());
    }
    const int streams[] = {options.input, options.output, options.error};
    for (int target = 0; target < 3; ++target) {
        if (streams[target] >= 0) {
            ::posix_spawn_file_actions_adddup2(&actions, streams[target], target);
        }
    }
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    if (options.newSession) {
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    }
    pid_t pid = 0;
    const int started =
        options.searchPath
            ? ::posix_spawnp(&pid, argv.front(), &actions, &attributes, argv.data(), environ)
            : ::posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number instead of setting -1, so anything but 0 is a failure.
    return started == 0 ? pid : -1;
}

int exitCodeOf(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

} // namespace fw
