#pragma once
// Starting a program by the bytes of its name and arguments: QProcess encodes each QString with
// the locale's codec, so a path that is not UTF-8 would reach the program as other bytes.

#include "platform/core/path.h"

#include <QByteArray>
#include <sys/types.h>
#include <vector>

namespace fw {

struct SpawnOptions {
    Path folder;             // the working folder; empty: the caller's
    bool searchPath = false; // look the program up on PATH, as a shell would
    // A session and process group of its own: what the terminal sends the caller's group
    // (Ctrl+C, a hang-up) does not reach it.
    bool newSession = false;
    // The child's standard input, output and error; -1 leaves the caller's.
    int input = -1;
    int output = -1;
    int error = -1;
};

// Starts the program at `program` (or, with searchPath, of that name on PATH) with `arguments`
// (argv[1..]), each handed over as its bytes. The process id, or -1 when it could not be started.
pid_t spawnProgram(const Path& program, const std::vector<QByteArray>& arguments,
                   const SpawnOptions& options = {});

// The exit code of a process that ended, -1 when a signal ended it.
int exitCodeOf(int waitStatus);

} // namespace fw
