/*
 * Holds the switches by which tests shorten the clock, make file opens fail and make a lock fail.
 * The hook and the lock error each live in a static inside an accessor function, so they are ready
 * on first use whatever the order of start-up. The setters swap a new value in and return the old
 * one, which is what ScopedInstall needs to restore it. Nothing here takes a lock around these
 * values.
 */
#include "platform/core/testseams.h"

#include "platform/core/folderitem.h"

#include <QtGlobal>
#include <utility>

namespace fw::testseams {

int minuteMs() {
    static const int ms = [] {
        bool ok = false;
        const int given = qEnvironmentVariableIntValue("SKYLOOM_TEST_MINUTE_MS", &ok);
        // Text that is not a number, zero and negative values all fall back to the full minute.
        return ok && given > 0 ? given : 60000;
    }();
    return ms;
}

namespace {

OpenHook& openHook() {
    static OpenHook hook;
    return hook;
}

// The path as the framework names it, so "/a/./b" is refused as "/a/b" is.
QString cleaned(const QString& path) {
    const FolderItemPtr item = FolderItem::fromPath(Path::fromCarried(path));
    return item ? item->path().carried() : path;
}

} // namespace

OpenHook setOpenHook(OpenHook hook) {
    return std::exchange(openHook(), std::move(hook));
}

bool opens(const QString& path) {
    const OpenHook& hook = openHook();
    return !hook || hook(path);
}

// The hook in place before is captured and still asked, so nested faults add up: with one for /a
// and an inner one for /b, both are refused until the inner scope ends. Scopes must therefore end
// in reverse order.
ScopedReadFault::ScopedReadFault(const QString& path)
    : hook_([refused = cleaned(path), outer = openHook()](const QString& opened) {
          return cleaned(opened) != refused && (!outer || outer(opened));
      }) {}

namespace {

int& lockFaultError() {
    // The environment only gives the starting value; setLockFault writes over it, and setting 0
    // turns the fault off even when the variable is set.
    static int error = [] {
        bool ok = false;
        const int given = qEnvironmentVariableIntValue("SKYLOOM_TEST_LOCK_ERRNO", &ok);
        return ok && given > 0 ? given : 0;
    }();
    return error;
}

} // namespace

int setLockFault(int error) {
    return std::exchange(lockFaultError(), error);
}

int lockFault() {
    return lockFaultError();
}

} // namespace fw::testseams
