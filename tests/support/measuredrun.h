#pragma once
// Runs a program while the test's own event loop keeps running (a test server lives there), and
// reads the program's peak memory from the kernel: VmHWM of /proc/<pid>/status while it runs,
// ru_maxrss of wait4 once it has ended, with the processor time it used. QProcess reaps its
// children itself, so these runs are spawned here.

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryFile>
#include <QTimer>

#include <functional>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace testsupport {

struct MeasuredRun {
    bool started = false;
    bool ended = false;    // ended by itself, before any stop or the limit
    int exitCode = -1;     // when it exited normally
    long long peakKiB = 0; // ru_maxrss: the largest resident size it ever had
    long long cpuMs = 0;   // ru_utime + ru_stime: the processor time it used
    long long wallMs = 0;  // from its start to its end
    QByteArray standardError;
};

// Under AddressSanitizer a program keeps what it frees in quarantine (256 MiB by default) and
// maps shadow memory beside it, so its peak resident size says nothing of its own needs.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPeaksAreThePrograms = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPeaksAreThePrograms = false;
#else
inline constexpr bool kPeaksAreThePrograms = true;
#endif
#else
inline constexpr bool kPeaksAreThePrograms = true;
#endif

// The peak resident size of a running process so far, in KiB; 0 when it cannot be read.
inline long long peakKiBOf(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return 0;
}

// Runs program until it ends, stop(pid) answers true (it is then sent SIGTERM, and SIGKILL ten
// seconds later) or limitMs pass (SIGKILL).
inline MeasuredRun runMeasured(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment, int limitMs,
                               const std::function<bool(pid_t)>& stop = {}) {
    MeasuredRun run;
    QTemporaryFile errors;
    if (!errors.open()) {
        return run;
    }
    std::vector<QByteArray> texts;
    texts.push_back(QFile::encodeName(program));
    for (const QString& a : arguments) {
        texts.push_back(a.toLocal8Bit());
    }
    std::vector<char*> argv;
    for (QByteArray& t : texts) {
        argv.push_back(t.data());
    }
    argv.push_back(nullptr);
    std::vector<QByteArray> envTexts;
    for (const QString& e : environment.toStringList()) {
        envTexts.push_back(e.toLocal8Bit());
    }
    std::vector<char*> envp;
    for (QByteArray& t : envTexts) {
        envp.push_back(t.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray errorPath = QFile::encodeName(errors.fileName());
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.constData(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return run;
    }
    run.started = true;

    QElapsedTimer clock;
    clock.start();
    qint64 terminatedAt = -1;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            break;
        }
        QEventLoop pause;
        QTimer::singleShot(5, &pause, &QEventLoop::quit);
        pause.exec();
        if (terminatedAt < 0 && clock.elapsed() > limitMs) {
            ::kill(pid, SIGKILL);
            terminatedAt = clock.elapsed();
        } else if (terminatedAt < 0 && stop && stop(pid)) {
            ::kill(pid, SIGTERM);
            terminatedAt = clock.elapsed();
        } else if (terminatedAt >= 0 && clock.elapsed() - terminatedAt > 10000) {
            ::kill(pid, SIGKILL);
        }
    }
    run.ended = terminatedAt < 0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000LL +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    run.wallMs = clock.elapsed();
    errors.seek(0);
    run.standardError = errors.readAll();
    return run;
}

} // namespace testsupport
