#pragma once
// Where tests hurry or break the main program and the framework, and nothing else does. Two kinds
// of seam, both idle in a user's run: variables of the environment that no user sets, read once,
// and hooks that only tests install (a null check where none is). Every such seam of the
// framework is here, in this namespace, but for the whole-file writer's (atomicreplace.h, whose
// library links no Qt); those of the processing program are in processor/testseams.h.

#include "platform/core/scopedinstall.h"

#include <QString>
#include <functional>

namespace fw::testseams {

// One minute of the program's own clock in milliseconds: 60000, or the positive whole number in
// SKYLOOM_TEST_MINUTE_MS (read once), for tests to which a minute is long.
int minuteMs();

// Called with the path just before a file is opened for reading (openRegularFile in
// filenames.h, under every text stream, picture and whole-file read); false makes that open fail
// as it does for a file the user may not read.
using OpenHook = std::function<bool(const QString& path)>;
// Installs hook (nullptr for none) and gives the one it replaces.
OpenHook setOpenHook(OpenHook hook);
using ScopedOpenHook = ScopedInstall<OpenHook, &setOpenHook>;
// Whether the installed hook lets path be opened; true while none is installed.
bool opens(const QString& path);

// While an instance lives, opening the file at path (an absolute path) for reading fails as an
// unreadable file does.
class ScopedReadFault {
public:
    explicit ScopedReadFault(const QString& path);

private:
    ScopedOpenHook hook_;
};

// The error the instance claim's lock on its data folder fails with in place of the system's
// answer (ENOLCK, as on a file system without a lock service): the one installed, else the
// positive number in SKYLOOM_TEST_LOCK_ERRNO (read once), else 0 for none.
int setLockFault(int error);
using ScopedLockFault = ScopedInstall<int, &setLockFault>;
int lockFault();

} // namespace fw::testseams
