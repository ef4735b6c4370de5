#include "processor/desktopsetting.h"

#include "processor/testseams.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace slproc {

std::vector<fw::DesktopPictureRequest>
desktopRequests(int monitorCount, const Module1::PerMonitor<QString>& files,
                const Module1::PerMonitor<bool>& written,
                const Module1::PerMonitor<fw::PicturePtr>& pictures) {
    std::vector<fw::DesktopPictureRequest> requests;
    for (int n = std::min(monitorCount, Module1::kSlots - 1); n >= 1; --n) {
        if (written[n]) {
            const fw::PicturePtr& picture = pictures[static_cast<size_t>(n)];
            requests.push_back(
                {n, fw::Path::fromCarried(files[n]), picture ? picture->image() : QImage()});
        }
    }
    return requests;
}

} // namespace slproc

namespace slproc::Module1 {

namespace {

// The service handed this pass's pictures ahead of setting them, if any.
std::unique_ptr<fw::DesktopPictureService>& preparedService() {
    static std::unique_ptr<fw::DesktopPictureService> service;
    return service;
}

} // namespace

void reserveWallpaper() {
    // Only a head start: whatever goes wrong here, setWallpaperMac does the whole work.
    preparedService() = nullptr;
    try {
        auto service = std::make_unique<fw::DesktopPictureService>();
        service->reserve();
        preparedService() = std::move(service);
    } catch (const std::exception&) {
    }
}

void prepareWallpaper(const PerMonitor<fw::PicturePtr>& pictures) {
    PerMonitor<bool> written{};
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        written[static_cast<size_t>(n)] = true;
    }
    // Only a head start, as above.
    std::unique_ptr<fw::DesktopPictureService> service = std::move(preparedService());
    try {
        if (!service) {
            service = std::make_unique<fw::DesktopPictureService>();
        }
        service->prepare(desktopRequests(MonitorCount, lastMacFile, written, pictures));
        preparedService() = std::move(service);
    } catch (const std::exception&) {
    }
}

bool setWallpaperMac() {
    // macVersion is always "high" here (see the screen survey): every desktop is set by the
    // service, as the script to System Events did.
    const std::vector<fw::DesktopPictureRequest> requests =
        desktopRequests(MonitorCount, lastMacFile, desktopFileWritten, desktopPicture);
    desktopPicture = {};
    desktopFileShown.fill(false);
    std::unique_ptr<fw::DesktopPictureService> service = std::move(preparedService());
    if (requests.empty()) {
        return true; // nothing to set: a failed file write was reported already
    }
    if (!service) {
        service = std::make_unique<fw::DesktopPictureService>();
    }
    const std::vector<fw::DesktopPictureResult> results = service->setPictures(requests);
    if (service->missedPrepared()) {
        testseams::killAt("prepared-desktop-missed");
    }
    bool allDone = true;
    for (size_t i = 0; i < requests.size(); ++i) {
        const bool done = i < results.size() && results[i].done;
        desktopFileShown[static_cast<size_t>(requests[i].desktop)] = done;
        allDone = allDone && done;
    }
    return allDone;
}

} // namespace slproc::Module1
