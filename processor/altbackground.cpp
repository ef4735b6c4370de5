// The alternative background picture of a monitor, named by the main program.

#include "platform/core/textstream.h"
#include "platform/pictures/codecs.h"
#include "platform/pictures/effects.h"
#include "platform/pictures/graphics.h"
#include "platform/ui/messagebox.h"
#include "processor/backgrounds.h"
#include "processor/composition.h"
#include "processor/datafiles.h"
#include "processor/module1.h"
#include "processor/monitorslot.h"
#include "processor/overlays.h"
#include "processor/picturelimits.h"
#include "shared/filters/chains.h"

namespace slproc::Module1 {

namespace {

// The path is the first line of the monitor's cfg file; a missing file gives an empty path, which
// the caller treats like any other path.
QString backgroundPath(int monitor) {
    const auto file = processFile(QStringLiteral("background%1.cfg").arg(monitor));
    if (!file || !file->Exists()) {
        return {};
    }
    const auto stream = fw::TextInputStream::Open(file);
    const QString path = stream->ReadLine();
    stream->Close();
    return path;
}

} // namespace

// Loads the named picture, fits it to the monitor and runs the background effects on it. The
// target is a reference into the background slot, so each assignment to it changes the slot at
// once, and the early returns leave the previous background in place.
void loadBackgroundInfo(int monitor) {
    fw::PicturePtr& target = monitorSlot(background, monitor);
    const int width = monitorSlot(ADDesktopWidth, monitor);
    const int height = monitorSlot(ADDesktopHeight, monitor);

    const QString path = backgroundPath(monitor);
    // The file is opened only after the path has resolved to an item and pictureFileAllowed has
    // accepted it; a refusal ends in the same null as a failed load.
    fw::PicturePtr picture =
        fw::FolderItem::fromPath(fw::Path::fromCarried(path)) && pictureFileAllowed(path)
            ? fw::OpenAsPicture(fw::Path::fromCarried(path))
            : nullptr;
    // A picture without width or height counts as a failed load. The message is shown only while
    // SLProcWarnings is false.
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) {
        if (!SLProcWarnings) {
            fw::MsgBox(QStringLiteral("Error loading alternative background image file"));
        }
        return;
    }

    if (width <= 0 || height <= 0) {
        return;
    }
    // Scaled to the monitor either way; high quality only picks the better scaling. The
    // plain way draws into the caller's black background, which shows through transparency.
    fw::PicturePtr fitted =
        chkHighQuality ? fw::ScaleEffect::BilinearScale(picture, width, height) : nullptr;
    // Reached with high quality off and also when BilinearScale returned nothing, so the plain
    // drawing doubles as the fallback.
    if (!fitted) {
        // A background that already has the monitor's size is drawn over as it stands; only a
        // newly made one is filled with black first.
        if (!target || target->Width() != width || target->Height() != height) {
            target = std::make_shared<fw::Picture>(width, height);
            target->graphics().ForeColor = QColor(0, 0, 0);
            target->graphics().FillRect(0, 0, width, height);
        }
        target->graphics().DrawPicture(*picture, 0, 0, width, height, 0, 0, picture->Width(),
                                       picture->Height());
        fitted = target;
    }
    // Stored before the effects run, so the slot already holds the fitted picture if the chain
    // throws.
    target = fitted;

    fw::PicturePtr working = target;
    Filters::processBackgroundChain(working, backgroundEffects(), QString());
    target = working;
}

} // namespace slproc::Module1
