/*
 * Launches X servers and a small desktop as child processes, waits until they can be used, and
 * ends them when the objects holding their pids go. Servers, window manager and tray host are
 * started by spawn and ended by stopProcess. A server picks its own display number and reports it
 * through a pipe, so a display name exists only once its server is up; a nested server or a
 * desktop session therefore starts after the display it runs on. The remaining code prepares
 * environments for programs and takes a picture of a display's root window.
 */
#include "tests/support/xserver.h"

#include "tests/support/waits.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <X11/Xlib.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

constexpr int kStartTimeoutMs = 30000;

// Asks with SIGTERM, polls 100 times at 50 ms (about 5 s), then sends SIGKILL and waits without
// limit, so the child is reaped on either path. The guard matters because kill gives 0 and -1 a
// wider meaning: the caller's process group, and every process it may signal. A DesktopSession
// whose programs were not started holds -1.
void stopProcess(pid_t pid) {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The display number the server writes to its -displayfd pipe once it accepts clients.
std::optional<int> readDisplayNumber(int fd, pid_t pid) {
    // Collects the digits until the newline, since a pipe may deliver them in pieces: "1" followed
    // by "2\n" must give 12, not 1.
    std::string text;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of 200 ms, so that the deadline and the child's exit are both looked at
        // while the pipe stays silent.
        const int ready = poll(&p, 1, 200);
        if (ready > 0) {
            char buffer[32];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                break; // the server went away without a number
            }
            text.append(buffer, static_cast<size_t>(n));
            if (text.find('\n') != std::string::npos) {
                return std::atoi(text.c_str());
            }
        } else if (ready < 0 && errno != EINTR) {
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            break;
        }
    }
    return std::nullopt;
}

// Starts program on display (none: the caller's own is dropped) with extra environment
// entries; keepFd stays open in the child. The child dies with the test process. -1 on failure.
pid_t spawn(const QString& path, const QStringList& arguments, const QString& display,
            const QStringList& extraEnv, int keepFd) {
    // Everything the child needs is made before fork; after it only exec-safe calls run.
    std::vector<std::string> args{path.toStdString()};
    for (const QString& a : arguments) {
        args.push_back(a.toStdString());
    }
    // These pointers lead into the strings of args, as those of envp do into env; neither vector
    // of strings may change once its pointers are taken.
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // The name keeps its '=', so an extra "HOME=/tmp/h" replaces "HOME=/root" but leaves
        // "HOMEPAGE=x" alone.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        const bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const QString& x) {
            return x.startsWith(QString::fromStdString(name));
        });
        if (name != "DISPLAY=" && !replaced) {
            env.push_back(entry);
        }
    }
    if (!display.isEmpty()) {
        env.push_back("DISPLAY=" + display.toStdString());
    }
    for (const QString& e : extraEnv) {
        env.push_back(e.toStdString());
    }
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    // Taken before the fork, for the child to compare with its own parent below.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL); // no child outlives a crashed test
    // A parent that died before prctl took effect sends no death signal any more; the child then
    // has a different parent and leaves at once.
    if (getppid() != parent) {
        _exit(127);
    }
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
    }
    // Clears close-on-exec in the child only. The parent's descriptor keeps the flag, so programs
    // started later don't inherit the pipe.
    if (keepFd >= 0) {
        fcntl(keepFd, F_SETFD, 0);
    }
    // execve returns only when it fails. _exit then skips the exit handlers and buffered output
    // copied from the test process; the parent sees a child that ended, not an error from spawn.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
}

} // namespace

bool xvfbInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

std::unique_ptr<XServer> XServer::start(const QString& program, const QStringList& arguments,
                                        const QString& hostDisplay, QString* error) {
    const auto fail = [error](const QString& why) -> std::unique_ptr<XServer> {
        if (error) {
            *error = why;
        }
        return nullptr;
    };
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        return fail(program + QStringLiteral(" is not installed"));
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return fail(QStringLiteral("no pipe"));
    }
    // The child inherits the descriptor under the same number, so the parent's number can go on
    // the command line.
    QStringList args{QStringLiteral("-displayfd"), QString::number(fds[1])};
    args << arguments;
    const pid_t pid = spawn(path, args, hostDisplay, {}, fds[1]);
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return fail(QStringLiteral("fork failed"));
    }
    // The parent must give up its write end: while it is open, a server that dies gives no end of
    // file on the read end.
    close(fds[1]);
    const std::optional<int> number = readDisplayNumber(fds[0], pid);
    close(fds[0]);
    if (!number) {
        stopProcess(pid);
        return fail(program + QStringLiteral(" did not start"));
    }
    return std::unique_ptr<XServer>(new XServer(pid, QStringLiteral(":%1").arg(*number)));
}

// Given arguments replace the default screen entirely, while the options below are added in both
// cases. With -noreset the server keeps its state when its last client disconnects, as happens
// between two tool runs.
std::unique_ptr<XServer> XServer::startXvfb(QString* error, const QStringList& arguments) {
    QStringList args = arguments.isEmpty()
                           ? QStringList{QStringLiteral("-screen"), QStringLiteral("0"),
                                         QStringLiteral("3300x1100x24")}
                           : arguments;
    args << QStringLiteral("-nolisten") << QStringLiteral("tcp") << QStringLiteral("-noreset");
    return start(QStringLiteral("Xvfb"), args, {}, error);
}

std::unique_ptr<XServer> XServer::startXephyr(const QString& hostDisplay,
                                              const QStringList& arguments, QString* error) {
    QStringList args = arguments;
    args << QStringLiteral("-nolisten") << QStringLiteral("tcp") << QStringLiteral("-noreset");
    return start(QStringLiteral("Xephyr"), args, hostDisplay, error);
}

XServer::~XServer() {
    stopProcess(pid_);
}

std::unique_ptr<TwoMonitorDisplay> TwoMonitorDisplay::start(QString* error, QSize first,
                                                            QSize second) {
    // Owns the servers from the start: if Xephyr fails, the early return destroys result and so
    // stops the Xvfb already running.
    auto result = std::unique_ptr<TwoMonitorDisplay>(new TwoMonitorDisplay);
    result->xvfb_ = XServer::startXvfb(error);
    if (!result->xvfb_) {
        return nullptr;
    }
    // The second screen begins where the first ends: the default sizes give 1920x1080+0+0 and
    // 1280x1024+1920+0. Together they take 3200 x 1080, which fits the default Xvfb screen of 3300
    // x 1100.
    result->xephyr_ = XServer::startXephyr(
        result->xvfb_->display(),
        {QStringLiteral("+xinerama"), QStringLiteral("-screen"),
         QStringLiteral("%1x%2+0+0").arg(first.width()).arg(first.height()),
         QStringLiteral("-screen"),
         QStringLiteral("%1x%2+%3+0").arg(second.width()).arg(second.height()).arg(first.width())},
        error);
    if (!result->xephyr_) {
        return nullptr;
    }
    return result;
}

// Begins with the test's own environment and overrides entries in it. The folders are only named
// here, not created.
QProcessEnvironment homeEnvironment(const QString& display, const QString& home) {
    const QDir dir(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), dir.filePath(QStringLiteral("Documents")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("SKYLOOM_SITE_BASE"), QStringLiteral("http://127.0.0.1:9"));
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    return env;
}

// An empty old_ means the variable was not set, which differs from set to an empty value; the
// destructor removes it in the first case and puts the empty value back in the second. Objects for
// the same name must go in reverse order of creation, or an outdated value is restored.
ScopedEnv::ScopedEnv(const char* name, std::optional<QByteArray> value) : name_(name) {
    if (qEnvironmentVariableIsSet(name)) {
        old_ = qgetenv(name);
    }
    if (value) {
        qputenv(name, *value);
    } else {
        qunsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    if (old_) {
        qputenv(name_.constData(), *old_);
    } else {
        qunsetenv(name_.constData());
    }
}

QImage rootWindow(const QString& display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    QProcess xwd;
    QProcess convert;
    xwd.setProcessEnvironment(env);
    // The pipe between the two processes has to be set up before either starts.
    xwd.setStandardOutputProcess(&convert);
    convert.start(QStringLiteral("convert"), {QStringLiteral("xwd:-"), QStringLiteral("png:-")});
    xwd.start(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")});
    // xwd ends first, and its end closes the input convert reads. Each wait has its own limit of
    // 60 s. Exit codes are not looked at: a failed tool shows as data that does not decode, which
    // gives a null image.
    const bool done = xwd.waitForFinished(60000) && convert.waitForFinished(60000);
    if (!done) {
        xwd.kill();
        convert.kill();
        xwd.waitForFinished();
        convert.waitForFinished();
        return {};
    }
    return QImage::fromData(convert.readAllStandardOutput(), "PNG");
}

std::unique_ptr<DesktopSession> DesktopSession::start(const QString& display, const QString& home,
                                                      QString* error) {
    const auto fail = [error](const QString& why) -> std::unique_ptr<DesktopSession> {
        if (error) {
            *error = why;
        }
        return nullptr;
    };
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    const QString tint2 = QStandardPaths::findExecutable(QStringLiteral("tint2"));
    if (openbox.isEmpty() || tint2.isEmpty()) {
        return fail(QStringLiteral("openbox or tint2 is not installed"));
    }
    // This connection serves only to watch for readiness; it is closed before either outcome is
    // returned.
    Display* x = XOpenDisplay(display.toLocal8Bit().constData());
    if (!x) {
        return fail(QStringLiteral("cannot open ") + display);
    }
    const QStringList env{QStringLiteral("HOME=") + home,
                          QStringLiteral("XDG_CONFIG_HOME=") + home + QStringLiteral("/.config")};
    // Holds each pid as soon as it is known, so a failure further down stops whatever was started.
    auto result = std::unique_ptr<DesktopSession>(new DesktopSession);
    result->windowManager_ = spawn(openbox, {}, display, env, -1);
    result->trayHost_ = spawn(tint2, {}, display, env, -1);
    // False creates an atom that does not exist yet, so both are valid even before the two
    // programs have used them.
    const Atom wmCheck = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom tray = XInternAtom(x, "_NET_SYSTEM_TRAY_S0", False);
    // Ready when the root window carries the property by which a window manager announces itself
    // and the tray selection of screen 0 has an owner. A property that is not there gives a count
    // of 0.
    const auto ready = [&] {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(x, DefaultRootWindow(x), wmCheck, 0, 1, False, AnyPropertyType, &type,
                           &format, &count, &after, &data);
        if (data) {
            XFree(data);
        }
        return count > 0 && XGetSelectionOwner(x, tray) != None;
    };
    const bool up = waitFor(ready, kStartTimeoutMs, 50);
    XCloseDisplay(x);
    if (!up) {
        return fail(QStringLiteral("the window manager or the tray host did not come up"));
    }
    return result;
}

// The tray host goes first, while its window manager still runs.
DesktopSession::~DesktopSession() {
    stopProcess(trayHost_);
    stopProcess(windowManager_);
}

} // namespace testsupport
