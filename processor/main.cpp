// SLProc: one composition pass per start, then quit with exit code 0.
#include "platform/display.h"
#include "platform/specialfolder.h"
#include "processor/module1.h"
#include "processor/pass.h"

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    // Without a display, or with one that is gone, the program runs headless: messages then go
    // to standard error.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        (qEnvironmentVariableIsEmpty("DISPLAY") || !fw::x11ServerReachable())) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    try {
        slproc::Module1::preferenceLocation = fw::SpecialFolder::Documents();
        slproc::Module1::performWallpaper();
    } catch (...) {
        // Only a failure while a failure was being reported gets here; the run ends as
        // every run does.
    }
    return 0;
}
