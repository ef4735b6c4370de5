// SLProc: one composition pass per start, then quit with exit code 0.
#include "platform/core/specialfolder.h"
#include "platform/core/thread.h"
#include "platform/ui/application.h"
#include "platform/ui/display.h"
#include "processor/module1.h"
#include "processor/pass.h"
#include "processor/testseams.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

int main(int argc, char** argv) {
    // A pass makes and frees pictures of some megabytes each, of many sizes, several at once
    // on the decoders. Those from 4 MB come from the system and go back to it when freed: in
    // the heap, the holes that freed ones leave hold memory the next, other-sized ones cannot
    // use, and a pass over many monitors peaked far above what it held at any time.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // One heap for every thread: a picture a decoder thread made and the pass freed is then
    // used again by the next picture on any thread, where an arena per thread would keep each
    // freed picture resident beside the others.
    mallopt(M_ARENA_MAX, 1);
    // Without a display, or with one that is gone, the program runs headless: messages then go
    // to standard error.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        (qEnvironmentVariableIsEmpty("DISPLAY") || !fw::x11ServerReachable())) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    fw::Application app(argc, argv);
    try {
        // The whole pass runs outside the event loop, its waits letting events run.
        const fw::HandlerScope pass;
        slproc::Module1::preferenceLocation = fw::SpecialFolder::Documents();
        slproc::testseams::holdBeforePass();
        slproc::Module1::performWallpaper();
    } catch (...) {
        // Only a failure while a failure was being reported gets here; the run ends as
        // every run does.
    }
#if !defined(__SANITIZE_ADDRESS__)
    // Everything the pass writes is committed and the desktop synced by now: what teardown
    // is left only frees memory and closes connections, which ending the process does at
    // once (Qt's font database would start fontconfig only to destroy it). The sanitized
    // build tears down, so that its leak check still runs.
    std::fflush(nullptr);
    std::_Exit(0);
#endif
    return 0;
}
