// The mosaic tile choice bound to the module state, the preferences and the effects profiles.

#include "main/effects/profilefiles.h"
#include "main/selection/module1selection.h"
#include "main/selection/mosaictiles.h"
#include "main/selection/selectionreports.h"
#include "main/state/datafolder.h"
#include "main/state/module1.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/ui/messagebox.h"

namespace skyloom::Module1 {

// remoteWallpaper and categoryList enter the context by reference, so the choice changes the
// module state directly. The sizes, the checkbox value and the cycle turn are read once, as they
// stand at the call.
void getRandomTile(int monitor) {
    const fw::FolderItemPtr folder = dataFolder();
    // The monitor number is the index unshifted: monitor 1 reads entry 1 of the size tables, not
    // entry 0.
    const auto slot = static_cast<size_t>(monitor);
    selection::MosaicContext context{
        .dataFolder = folder ? folder->path().carried() : QString(),
        .monitor = monitor,
        .profileLine =
            [monitor](int line) { return getEffectFileLine(QString::number(monitor), line); },
        .monitorWidth = ADDesktopWidth.at(slot),
        .monitorHeight = ADDesktopHeight.at(slot),
        .cycleSeparately = frmPreferences()->chkCycleSep()->Value(),
        .cycleTurn = cyclesepnum,
        .remoteWallpaper = remoteWallpaper,
        .categoryList = categoryList,
        .debugLine = selection::debugLine,
        .notice = fw::MsgBox,
    };
    selection::getRandomTile(context);
}

} // namespace skyloom::Module1
