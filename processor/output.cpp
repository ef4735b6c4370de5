#include "processor/output.h"

#include "platform/codecs.h"
#include "platform/date.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"
#include "platform/messagebox.h"
#include "platform/strings.h"
#include "platform/textstream.h"
#include "processor/changelog.h"
#include "processor/desktopfiles.h"
#include "processor/desktopsetting.h"
#include "processor/module1.h"

#include <future>
#include <system_error>

namespace slproc::Module1 {

namespace {

// JPEG quality of the preview pictures.
constexpr int kPreviewQuality = 60;

void saveFailed() {
    if (!SLProcWarnings) {
        fw::MsgBox(QStringLiteral("An error occured whilst trying to save wallpaper"));
    }
}

bool saveQuietly(const fw::Picture& picture, const QString& path, int quality) {
    try {
        return fw::saveJPEG(picture, path, quality);
    } catch (const std::exception&) {
        return false;
    }
}

QString previewName(int monitor) {
    return QStringLiteral("monitor ") + QString::number(monitor) + QStringLiteral(".jpg");
}

} // namespace

void writeMonitorFiles(int monitor) {
    const size_t n = static_cast<size_t>(monitor);
    const fw::Picture& finished = fw::deref(imageStore[n], "no finished picture");
    // Canvas construction. A spread picture's pieces are each their own desktop file, so
    // only a monitor's own picture goes onto its canvas.
    if (!fw::textEquals(layoutMode, QStringLiteral("Grid"))) {
        debugLine(QStringLiteral("Horizontal canvas construction - ") + QString::number(monitor));
        if (!MultiPaper) {
            fw::deref(compositeImage).graphics().DrawPicture(finished, 0, TaskBarHeight);
        }
    } else {
        debugLine(QStringLiteral("Grid based construction - ") + QString::number(monitor));
        if (monitor > 1) {
            debugLine(QStringLiteral("Placement - ") + QStringLiteral("0") + QStringLiteral(",") +
                      QStringLiteral("0"));
        }
        if (!MultiPaper) {
            fw::deref(compositeImage).graphics().DrawPicture(finished, 0, 0);
        }
    }

    const fw::FolderItemPtr preview = dataFile(previewName(monitor));
    const QString previewPath = fw::deref(preview).path();
    const fw::PicturePtr finishedPicture = imageStore[n];
    // The preview is encoded on a worker while this thread writes the desktop file: pure
    // pixel work on pictures nothing changes meanwhile. Failures are reported in order.
    const auto writePreview = [finishedPicture, previewPath] {
        return saveQuietly(*finishedPicture, previewPath, kPreviewQuality);
    };
    std::future<bool> previewWritten;
    try {
        previewWritten = std::async(std::launch::async, writePreview);
    } catch (const std::system_error&) {
        previewWritten = std::async(std::launch::deferred, writePreview);
    }

    const fw::FolderItemPtr desktopFile = dataFile(desktopFileName(monitor, fw::Date()));
    lastMacFile[n] = fw::deref(desktopFile).path();
    const fw::PicturePtr shown = MultiPaper ? finishedPicture : compositeImage;
    desktopFileWritten[n] =
        saveQuietly(fw::deref(shown), desktopFile->path(), fw::kDefaultJpegQuality);
    if (!previewWritten.get()) {
        saveFailed();
    }
    if (!desktopFileWritten[n]) {
        saveFailed();
    }
    desktopPicture[n] = desktopFileWritten[n] ? shown : nullptr;
}

namespace {

void setList(const PerMonitor<QString>& list) {
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        lastMacFile[static_cast<size_t>(n)] = list[static_cast<size_t>(n)];
    }
}

// Room for the record comes before the desktop changes: the list names this pass's new files
// and the log holds its entries before any desktop shows them. When that room is not there the
// desktop stays as it was, the new files go, and the pass says so; a change that shows is
// therefore always listed and logged.
bool recordBeforeShowing(const PerMonitor<QString>& fresh, LogReservation& reservation) {
    PerMonitor<bool> expected{};
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        expected[static_cast<size_t>(n)] = desktopFileWritten[static_cast<size_t>(n)];
    }
    const DesktopFilePlan provisional =
        planDesktopFiles(previousMacFile, fresh, desktopFileWritten, expected, MonitorCount);
    try {
        setList(provisional.list);
        saveLastMacFiles();
        reservation = reserveLog(expected);
        return true;
    } catch (const fw::RuntimeException& e) {
        debugLine(QStringLiteral("Cannot record the change: ") + e.Message());
    }
    setList(previousMacFile);
    try {
        saveLastMacFiles();
    } catch (const fw::RuntimeException&) {
        // The earlier list stays when it cannot be replaced either.
    }
    QStringList unshown;
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        if (desktopFileWritten[static_cast<size_t>(n)]) {
            unshown << fresh[static_cast<size_t>(n)];
        }
    }
    removeDesktopFiles(unshown, dataFolderItem()->path());
    desktopFileWritten.fill(false);
    if (!SLProcWarnings) {
        fw::MsgBox(QStringLiteral("An error occured whilst trying to save wallpaper"));
    }
    return false;
}

} // namespace

void endPass() {
    debugLine(QStringLiteral("All done - apply new wallpaper"));
    const bool update = fw::textEquals(forcedMode, QStringLiteral("UPDATE"));
    desktopFileShown.fill(false);
    const QString folder = dataFolderItem()->path();
    const PerMonitor<QString> fresh = lastMacFile;
    LogReservation reservation;
    bool recorded = true;
    if (!update) {
        recorded = recordBeforeShowing(fresh, reservation);
        if (recorded && !setWallpaperMac() && !SLProcWarnings) {
            fw::MsgBox(QStringLiteral("An error occured while trying to change wallpapers"));
        }
    } else {
        const fw::TextOutputStreamPtr out =
            fw::TextOutputStream::Create(dataFile(QStringLiteral("updateComplete.cfg")));
        out->WriteLine(QStringLiteral("Finished"));
        out->Close();
    }
    // The list keeps what each desktop shows; files no desktop shows any more go.
    const DesktopFilePlan plan = planDesktopFiles(previousMacFile, fresh, desktopFileWritten,
                                                  desktopFileShown, MonitorCount);
    if (!update && recorded) {
        setList(plan.list);
        try {
            saveLastMacFiles();
        } catch (const fw::RuntimeException& e) {
            // The list written before the desktop changed names every file that may show.
            debugLine(QStringLiteral("List not updated: ") + e.Message());
        }
        try {
            settleLog(reservation, desktopFileShown);
        } catch (const fw::RuntimeException& e) {
            debugLine(QStringLiteral("Log not settled: ") + e.Message());
        }
    }
    removeDesktopFiles(plan.remove, folder);
    // Once every desktop shows this pass's listed file, what killed passes left can go.
    bool allShown = !update && recorded && MonitorCount >= 1;
    QStringList listed;
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        allShown = allShown && desktopFileShown[static_cast<size_t>(n)];
        listed << lastMacFile[static_cast<size_t>(n)];
    }
    if (allShown) {
        removeUnlistedDesktopFiles(listed, folder);
    }
    // Previews of monitors no longer in use.
    for (int i = MonitorCount + 1; i <= 10; ++i) {
        const fw::FolderItemPtr old = dataFile(previewName(i));
        if (old && old->Exists() && !old->Directory()) {
            old->Delete();
        }
    }

    for (int i = 1; i <= MonitorCount && i < kSlots; ++i) {
        imageStore[static_cast<size_t>(i)] = nullptr;
    }
    debugLine(QStringLiteral("Resource flushing complete"));
    if (debug == 1) {
        const fw::TextOutputStreamPtr out =
            fw::TextOutputStream::Create(dataFile(QStringLiteral("debug.log")));
        out->Write(debugLog);
        out->Close();
    }
    if (update) {
        saveLog();
    }
}

} // namespace slproc::Module1
