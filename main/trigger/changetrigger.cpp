/*
 * Creates the worker threads and starts a change of the desktop pictures on one of them.
 * performWallpaper stores the settings and the mode ahead of its thread checks, so both are in
 * place before the change thread runs. keepOtherMonitors prepares the shared slot arrays for a
 * forced change of one monitor.
 */
#include "main/trigger/changetrigger.h"

#include "main/cycle/categoryupdatethread.h"
#include "main/cycle/changecycle.h"
#include "main/cycle/picturelistrebuild.h"
#include "main/state/module1.h"
#include "main/state/settingsstore/settings.h"
#include "main/ui/mainwindow/mainwindow.h"

namespace skyloom::Module1 {

namespace {

// A suspended thread counts as active too.
bool active(const fw::Thread& thread) {
    return thread.State() != fw::Thread::NotRunning;
}

} // namespace

void createWorkerThreads() {
    changeThread = std::make_shared<WallpaperChanger>();
    catThread = std::make_shared<categoryBackgroundUpdate>();
    catListing = std::make_shared<categoryListing>();
    cycle::restoreInterruptedRebuilds();
}

void performWallpaper(const QString& mode) {
    saveSettings();
    forcedMode = mode;
    if (!catThread) {
        return;
    }
    if (active(*catThread)) {
        MainWindow* main = frmSkyloom();
        main->lblAction()->setText(
            QStringLiteral("Wallpaper cycle delayed by 1 min - categories are being updated"));
        main->Minutes = 1;
    }
    if (changeThread && !active(*changeThread)) {
        cycle::passJoinsPress(fw::shareNotice());
        changeThread->Run();
    }
}

} // namespace skyloom::Module1

namespace skyloom::trigger {

void keepOtherMonitors(int n) {
    // Slots count from 1 and stop short of kSlots, whatever MonitorCount says. With 3 monitors and
    // n = 2, slots 1 and 3 are filled and slot 2 is left as it was.
    for (int m = 1; m <= Module1::MonitorCount && m < Module1::kSlots; ++m) {
        if (m != n) {
            const auto slot = static_cast<size_t>(m);
            Module1::forcedWallpapers.at(slot) = Module1::lastPaperFile.at(slot);
            Module1::forcedfiles.at(slot) = Module1::lastPaperFile.at(slot);
        }
    }
}

} // namespace skyloom::trigger
