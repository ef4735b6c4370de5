#include "processor/desktopsetting.h"

#include <algorithm>

namespace slproc {

std::vector<fw::DesktopPictureRequest>
desktopRequests(int monitorCount, const Module1::PerMonitor<QString>& files,
                const Module1::PerMonitor<bool>& written,
                const Module1::PerMonitor<fw::PicturePtr>& pictures) {
    std::vector<fw::DesktopPictureRequest> requests;
    for (int n = std::min(monitorCount, Module1::kSlots - 1); n >= 1; --n) {
        if (written[n]) {
            const fw::PicturePtr& picture = pictures[static_cast<size_t>(n)];
            requests.push_back({n, files[n], picture ? picture->image() : QImage()});
        }
    }
    return requests;
}

} // namespace slproc

namespace slproc::Module1 {

bool setWallpaperMac() {
    // macVersion is always "high" here (see the screen survey): every desktop is set by the
    // service, as the script to System Events did.
    const std::vector<fw::DesktopPictureRequest> requests =
        desktopRequests(MonitorCount, lastMacFile, desktopFileWritten, desktopPicture);
    desktopPicture = {};
    desktopFileShown.fill(false);
    if (requests.empty()) {
        return true; // nothing to set: a failed file write was reported already
    }
    fw::DesktopPictureService service;
    const std::vector<fw::DesktopPictureResult> results = service.setPictures(requests);
    bool allDone = true;
    for (size_t i = 0; i < requests.size(); ++i) {
        const bool done = i < results.size() && results[i].done;
        desktopFileShown[static_cast<size_t>(requests[i].desktop)] = done;
        allDone = allDone && done;
    }
    return allDone;
}

} // namespace slproc::Module1
