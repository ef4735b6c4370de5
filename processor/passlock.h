#pragma once
// Keeps two passes from running over the same files at once: an exclusive flock on a lock
// file in the data folder, held for the whole pass and released when the process ends,
// also when it crashes.

#include <QString>
#include <memory>

namespace slproc {

// The lock file's name inside the data folder.
inline constexpr char kPassLockName[] = ".slproc.lock";
// How long a second pass waits for the first one to finish.
inline constexpr int kPassLockWaitMs = 60'000;

class PassLock {
public:
    // Waits up to timeoutMs for the lock on the file at path (created when missing);
    // nullptr when the wait ran out or the file cannot be opened, with the reason in `why`.
    static std::unique_ptr<PassLock> acquire(const QString& path, int timeoutMs, int pollMs = 100,
                                             QString* why = nullptr);
    ~PassLock();

    // Lets another pass in (while this one waits for a person) and takes the lock back,
    // waiting up to timeoutMs; false when it could not be taken back.
    void release();
    bool reacquire(int timeoutMs, int pollMs = 100);
    bool held() const { return held_; }
    PassLock(const PassLock&) = delete;
    PassLock& operator=(const PassLock&) = delete;

private:
    explicit PassLock(int fd) : fd_(fd) {}
    int fd_;
    bool held_ = true;
};

} // namespace slproc
