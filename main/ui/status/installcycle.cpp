// Connects the application shell to the change cycle when the program is linked: the shell's
// trigger and thread entries, and the cycle's application hooks (start time, status item
// pictures, quit). Built as an object library of Skyloom6, so it is always linked in.
#include "main/app/app.h"
#include "main/app/cyclelink.h"
#include "main/cycle/categoryupdatethread.h"
#include "main/cycle/changecycle.h"
#include "main/cycle/cycleneighbours.h"
#include "main/state/module1.h"
#include "main/ui/status/changetrigger.h"

namespace skyloom::status {

namespace {

bool install() {
    cyclelink::Entries& entries = cyclelink::entries();
    entries.performWallpaper = [](const QString& mode) {
        Module1::performWallpaper(mode);
    };
    entries.createWorkerThreads = [] {
        Module1::createWorkerThreads();
    };
    entries.categoryThread = []() -> fw::Thread* {
        return Module1::catThread.get();
    };
    entries.changeThread = []() -> fw::Thread* {
        return Module1::changeThread.get();
    };

    cycle::ApplicationHooks hooks;
    hooks.startDate = [] {
        return app().appStartDate;
    };
    hooks.setChangeIcon = [] {
        app().SetChangeIcon();
    };
    hooks.setClassicActive = [] {
        app().SetClassicActive();
    };
    hooks.quit = [] {
        app().quitting = true;
        app().quit(0);
    };
    cycle::setApplicationHooks(hooks);
    return true;
}

const bool installed = install();

} // namespace

} // namespace skyloom::status
