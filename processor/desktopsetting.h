#pragma once
// Setting the desktop pictures: desktop N shows monitor N's desktop file of this pass.

#include "platform/ui/desktoppicture.h"
#include "processor/module1.h"

#include <vector>

namespace slproc {

// The requests of a pass, desktop MonitorCount first and desktop 1 last: one for each
// monitor in use whose desktop file was written (a monitor without its file is not set).
// Each request carries the file's picture where pictures holds it.
std::vector<fw::DesktopPictureRequest>
desktopRequests(int monitorCount, const Module1::PerMonitor<QString>& files,
                const Module1::PerMonitor<bool>& written,
                const Module1::PerMonitor<fw::PicturePtr>& pictures = {});

} // namespace slproc

namespace slproc::Module1 {

// Readies the desktop for this pass's pictures while they are still being made, where that
// takes the session time (a root pixmap is made); prepareWallpaper and setWallpaperMac use it.
void reserveWallpaper();

// Hands the desktop the pictures of monitors 1 .. MonitorCount ahead of setWallpaperMac, as
// if every desktop file gets written, where the session can take them without showing them
// (while the files are still being written); setWallpaperMac then only shows them when its
// requests are the same.
void prepareWallpaper(const PerMonitor<fw::PicturePtr>& pictures);

// Hands the requests to the desktop picture service and records in desktopFileShown which
// desktops now show their file. False when any request failed.
bool setWallpaperMac();

} // namespace slproc::Module1
