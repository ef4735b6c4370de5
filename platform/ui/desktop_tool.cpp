// runTool: the desktops' own tools, started by the bytes of their arguments.
#include "platform/core/bytetext.h"
#include "platform/system/spawn.h"
#include "platform/ui/desktop_backends.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fw {

namespace {

constexpr std::chrono::milliseconds kToolTimeout{30000};
// How often the end of the tool is looked for where the kernel gives no process descriptor.
constexpr int kEndTickMs = 20;

void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Reads what the pipe holds into `into`; false once it is at its end or broken.
bool drain(int fd, QByteArray* into) {
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            if (into) {
                into->append(chunk, n);
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

} // namespace

ToolResult runTool(const QString& program, const QStringList& arguments) {
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments) {
        bytes.push_back(bytesFromText(argument));
    }
    return runToolBytes(bytesFromText(program), bytes);
}

ToolResult runToolBytes(const QByteArray& program, const std::vector<QByteArray>& arguments) {
    ToolResult result;
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0 || ::pipe2(out, O_CLOEXEC | O_NONBLOCK) != 0 ||
        ::pipe2(err, O_CLOEXEC | O_NONBLOCK) != 0) {
        closeFd(input);
        for (int* fd : {&out[0], &out[1], &err[0], &err[1]}) {
            closeFd(*fd);
        }
        return result;
    }
    SpawnOptions options;
    options.searchPath = true;
    options.input = input;
    options.output = out[1];
    options.error = err[1];
    // The child's ends are made blocking for it by dup2; ours stay non-blocking.
    ::fcntl(out[1], F_SETFL, 0);
    ::fcntl(err[1], F_SETFL, 0);
    const pid_t pid = spawnProgram(Path::fromBytes(program), arguments, options);
    closeFd(input);
    closeFd(out[1]);
    closeFd(err[1]);
    if (pid < 0) {
        closeFd(out[0]);
        closeFd(err[0]);
        return result;
    }
    result.started = true;

    // The tool's end is waited for, not the end of its pipes: a helper it leaves running may
    // keep them open. Standard error is read only so that the tool never stalls on it.
    int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (ended >= 0) {
        ::fcntl(ended, F_SETFD, FD_CLOEXEC);
    }
    const auto deadline = std::chrono::steady_clock::now() + kToolTimeout;
    int status = 0;
    bool finished = false;
    for (;;) {
        const pid_t waited = ::waitpid(pid, &status, WNOHANG);
        if (waited == pid || (waited < 0 && errno != EINTR)) {
            finished = waited == pid;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            break;
        }
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {ended, POLLIN, 0}};
        const int wait = ended >= 0 ? static_cast<int>(left)
                                    : static_cast<int>(std::min<long long>(left, kEndTickMs));
        if (::poll(fds, 3, wait) < 0 && errno != EINTR) {
            break;
        }
        if (out[0] >= 0 && fds[0].revents != 0 && !drain(out[0], &result.output)) {
            closeFd(out[0]);
        }
        if (err[0] >= 0 && fds[1].revents != 0 && !drain(err[0], nullptr)) {
            closeFd(err[0]);
        }
    }
    if (finished) {
        // What it wrote before it ended is all in the pipe now.
        if (out[0] >= 0) {
            drain(out[0], &result.output);
        }
        result.exitCode = exitCodeOf(status);
    } else {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.output.clear();
    }
    closeFd(ended);
    closeFd(out[0]);
    closeFd(err[0]);
    return result;
}

} // namespace fw
