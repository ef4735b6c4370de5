#include "processor/output.h"

#include "platform/core/date.h"
#include "platform/core/exceptions.h"
#include "platform/core/filewriter.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/pictures/codecs.h"
#include "platform/pictures/graphics.h"
#include "platform/ui/messagebox.h"
#include "processor/changelog.h"
#include "processor/desktopfiles.h"
#include "processor/desktopnames.h"
#include "processor/desktopsetting.h"
#include "processor/module1.h"
#include "processor/testseams.h"

#include <future>
#include <optional>
#include <system_error>
#include <vector>

namespace slproc::Module1 {

namespace {

// JPEG quality of the preview pictures.
constexpr int kPreviewQuality = 60;
// How many later seconds a desktop file's name may move on to.
constexpr int kNameTries = 60;

void saveFailed() {
    if (!SLProcWarnings) {
        fw::MsgBox(QStringLiteral("An error occured whilst trying to save wallpaper"));
    }
}

bool saveQuietly(const fw::Picture& picture, const QString& path, int quality) {
    try {
        return fw::saveJPEG(picture, fw::Path::fromCarried(path), quality);
    } catch (const std::exception&) {
        return false;
    }
}

QString previewName(int monitor) {
    return QStringLiteral("monitor ") + QString::number(monitor) + QStringLiteral(".jpg");
}

// The monitor's picture on its black canvas of canvasSize, at (0, y), as compositeImage. Over
// black, an opaque picture that covers the whole canvas is the canvas itself, so no canvas is
// made for it.
void placeOnCanvas(const fw::PicturePtr& finished, int y) {
    const fw::Picture& picture = fw::deref(finished);
    if (!compositeImage && y == 0 && picture.Width() == canvasSize.width() &&
        picture.Height() == canvasSize.height() && !picture.Mask() && picture.opaque()) {
        compositeImage = finished;
        return;
    }
    if (!compositeImage) {
        compositeImage = fw::Picture::filled(canvasSize.width(), canvasSize.height(), Qt::black);
    }
    compositeImage->graphics().DrawPicture(picture, 0, y);
}

} // namespace

namespace {

// A monitor's files on their way to the disk: both encoded on workers.
struct PendingFiles {
    int monitor = 0;
    // Where the monitor's debug lines end, for lines of its files that come in later; -1:
    // at the end of the debug text as it is then.
    qsizetype logAt = -1;
    fw::PicturePtr shown;
    std::future<bool> preview;
    // The digest of the bytes written; empty when nothing was.
    std::future<QByteArray> desktop;
};

std::vector<PendingFiles>& pendingFiles() {
    static std::vector<PendingFiles> pending;
    return pending;
}

// Pure pixel work on pictures nothing changes meanwhile, on a worker when one can be had.
std::future<bool> saveOnWorker(const fw::PicturePtr& picture, const QString& path, int quality) {
    const auto save = [picture, path, quality] {
        return saveQuietly(*picture, path, quality);
    };
    try {
        return std::async(std::launch::async, save);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, save);
    }
}

// The desktop file written from the bytes its digest is taken of, so the file is not read
// back for it.
std::future<QByteArray> saveDesktopOnWorker(const fw::PicturePtr& picture, const QString& path) {
    const auto save = [picture, path]() -> QByteArray {
        try {
            const QByteArray bytes = fw::jpegBytes(*picture, fw::kDefaultJpegQuality);
            if (bytes.isEmpty() || path.isEmpty()) {
                return {};
            }
            fw::writeWholeFile(fw::Path::fromCarried(path), bytes);
            return bytesDigest(bytes);
        } catch (const std::exception&) {
            return {};
        }
    };
    try {
        return std::async(std::launch::async, save);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, save);
    }
}

} // namespace

void beginMonitorFiles(int monitor, bool linesInTurn) {
    const size_t n = static_cast<size_t>(monitor);
    fw::deref(imageStore[n], "no finished picture");
    // Canvas construction. A spread picture's pieces are each their own desktop file, so
    // only a monitor's own picture goes onto its canvas.
    const bool grid = fw::textEquals(layoutMode, QStringLiteral("Grid"));
    if (!grid) {
        debugLine(QStringLiteral("Horizontal canvas construction - ") + QString::number(monitor));
    } else {
        debugLine(QStringLiteral("Grid based construction - ") + QString::number(monitor));
        if (monitor > 1) {
            debugLine(QStringLiteral("Placement - ") + QStringLiteral("0") + QStringLiteral(",") +
                      QStringLiteral("0"));
        }
    }
    if (!MultiPaper) {
        placeOnCanvas(imageStore[n], grid ? 0 : TaskBarHeight);
    }

    const fw::FolderItemPtr preview = dataFile(previewName(monitor));
    const QString previewPath = fw::deref(preview).path().carried();
    const fw::PicturePtr finishedPicture = imageStore[n];
    PendingFiles files;
    files.monitor = monitor;
    files.preview = saveOnWorker(finishedPicture, previewPath, kPreviewQuality);
    // A name that is another pass's (its file is there, or that pass still holds it while it
    // waits on a person) is not shared: the later second that is free is taken.
    fw::Date when = testseams::desktopFileTime();
    fw::FolderItemPtr desktopFile = dataFile(desktopFileName(monitor, when));
    bool taken = takeDesktopName(fw::deref(desktopFile).path().carried());
    for (int tries = 0; tries < kNameTries && !taken; ++tries) {
        when.setTotalSeconds(when.TotalSeconds() + 1);
        desktopFile = dataFile(desktopFileName(monitor, when));
        taken = takeDesktopName(fw::deref(desktopFile).path().carried());
    }
    lastMacFile[n] = desktopFile->path().carried();
    files.shown = MultiPaper ? finishedPicture : compositeImage;
    fw::deref(files.shown);
    if (taken) {
        files.desktop = saveDesktopOnWorker(files.shown, desktopFile->path().carried());
    } else {
        // No free name: nothing is written over another pass's file.
        files.desktop = std::async(std::launch::deferred, [] { return QByteArray(); });
    }
    files.logAt = linesInTurn ? debugLog.size() : -1;
    pendingFiles().push_back(std::move(files));
}

void finishMonitorFiles() {
    std::vector<PendingFiles> pending = std::move(pendingFiles());
    pendingFiles().clear();
    // What the lines put in before a later monitor's place moves that place on.
    qsizetype inserted = 0;
    for (PendingFiles& files : pending) {
        const size_t n = static_cast<size_t>(files.monitor);
        const bool previewWritten = files.preview.get();
        desktopFileDigest[n] = files.desktop.get();
        desktopFileWritten[n] = !desktopFileDigest[n].isEmpty();
        // The preview only shows the change in the main program; without it the change stands.
        if (!previewWritten) {
            const QString line =
                QStringLiteral("Preview not written: ") + previewName(files.monitor);
            if (files.logAt < 0 || debug != 1) {
                debugLine(line);
            } else {
                const qsizetype before = debugLog.size();
                QString tail = debugLog.mid(files.logAt + inserted);
                debugLog.truncate(files.logAt + inserted);
                debugLine(line);
                debugLog += tail;
                inserted += debugLog.size() - before;
            }
        }
        if (!desktopFileWritten[n]) {
            saveFailed();
        }
        desktopPicture[n] = desktopFileWritten[n] ? files.shown : nullptr;
    }
}

void writeMonitorFiles(int monitor) {
    beginMonitorFiles(monitor);
    finishMonitorFiles();
}

namespace {

// Whether monitor n's desktop file of this pass, at path, still holds what this pass wrote.
bool ownDesktopFile(int n, const QString& path) {
    const size_t slot = static_cast<size_t>(n);
    return desktopFileWritten[slot] && !desktopFileDigest[slot].isEmpty() &&
           fileDigest(path) == desktopFileDigest[slot];
}

// This pass's names whose files do not hold what it wrote there (it wrote none, or another
// writer's bytes stand there now): no deletion of this pass takes them.
// Per monitor: whether its file of this pass still holds what this pass wrote.
PerMonitor<bool> ownFiles(const PerMonitor<QString>& fresh) {
    PerMonitor<bool> own{};
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        own[static_cast<size_t>(n)] = !fresh[n].isEmpty() && ownDesktopFile(n, fresh[n]);
    }
    return own;
}

QStringList foreignFiles(const PerMonitor<QString>& fresh, const PerMonitor<bool>& own) {
    QStringList foreign;
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        if (!fresh[n].isEmpty() && !own[static_cast<size_t>(n)]) {
            foreign << fresh[n];
        }
    }
    return foreign;
}

QStringList listOf(const PerMonitor<QString>& list) {
    QStringList paths;
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        paths << list[static_cast<size_t>(n)];
    }
    return paths;
}

void setList(const PerMonitor<QString>& list) {
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        lastMacFile[static_cast<size_t>(n)] = list[static_cast<size_t>(n)];
    }
}

// Room for the record comes before the desktop changes: the list names this pass's new files
// and the log holds its entries before any desktop shows them. When that room is not there the
// desktop stays as it was, the new files go, and the pass says so; a change that shows is
// therefore always listed and logged.
bool recordBeforeShowing(const PerMonitor<QString>& fresh, LogReservation& reservation,
                         PerMonitor<QString>& recordedList) {
    PerMonitor<bool> expected{};
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        expected[static_cast<size_t>(n)] = desktopFileWritten[static_cast<size_t>(n)];
    }
    const DesktopFilePlan provisional =
        planDesktopFiles(previousMacFile, fresh, desktopFileWritten, expected, MonitorCount);
    try {
        setList(provisional.list);
        saveLastMacFiles();
        recordedList = provisional.list;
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
    removeDesktopFiles(unshown, dataFolderItem()->path().carried(), listOf(previousMacFile),
                       foreignFiles(fresh, ownFiles(fresh)));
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
    const QString folder = dataFolderItem()->path().carried();
    const PerMonitor<QString> fresh = lastMacFile;
    // A box below lets other passes run; what this pass started from is kept here.
    PerMonitor<QString> previous = previousMacFile;
    PerMonitor<QString> recordedList = previousMacFile;
    LogReservation reservation;
    bool recorded = true;
    if (!update) {
        recorded = recordBeforeShowing(fresh, reservation, recordedList);
        if (recorded) {
            testseams::killAt("desktop");
            try {
                dropUnshownNote();
            } catch (const fw::RuntimeException& e) {
                debugLine(QStringLiteral("Note not removed: ") + e.Message());
            }
        }
        // The files the desktop is to show, and their record, outlast a crash once it does.
        fw::syncDeferredFolders();
        if (recorded && !setWallpaperMac() && !SLProcWarnings) {
            fw::MsgBox(QStringLiteral("An error occured while trying to change wallpapers"));
        }
    } else {
        const fw::TextOutputStreamPtr out =
            fw::TextOutputStream::Create(dataFile(QStringLiteral("updateComplete.cfg")));
        out->WriteLine(QStringLiteral("Finished"));
        out->Close();
    }
    // A monitor whose line another pass changed since this pass recorded its own shows that
    // pass's file now: its line stays, and this pass's file there goes. A line changed when it
    // names another file, or a file under this pass's name that holds what this pass did not
    // write.
    PerMonitor<bool> stillShown = desktopFileShown;
    std::optional<PerMonitor<QString>> readBack;
    // Each file of this pass is read once to see whether it still holds this pass's bytes.
    const PerMonitor<bool> own = ownFiles(fresh);
    if (!update && recorded) {
        try {
            const PerMonitor<QString> now = readLastMacFiles();
            readBack = now;
            for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
                if (now[n] != recordedList[n] ||
                    (now[n] == fresh[n] && !own[static_cast<size_t>(n)])) {
                    previous[n] = now[n];
                    stillShown[n] = false;
                }
            }
        } catch (const fw::RuntimeException& e) {
            debugLine(QStringLiteral("List not read back: ") + e.Message());
        }
    }
    // The list keeps what each desktop shows; files no desktop shows any more go, of this
    // pass's own only what it wrote.
    const DesktopFilePlan plan =
        planDesktopFiles(previous, fresh, desktopFileWritten, stillShown, MonitorCount);
    const QStringList foreign = foreignFiles(fresh, own);
    if (!update && recorded) {
        setList(plan.list);
        // A list that reads back as this one already holds it: the common end, where every
        // desktop shows what the list written before the change names.
        bool alreadyHeld = false;
        for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
            alreadyHeld = alreadyHeld || !plan.list[n].isEmpty();
        }
        alreadyHeld = alreadyHeld && readBack.has_value();
        for (int n = 1; n < kSlots && alreadyHeld; ++n) {
            alreadyHeld = (*readBack)[n] == (n <= MonitorCount ? plan.list[n] : QString());
        }
        try {
            if (!alreadyHeld) {
                saveLastMacFiles();
            }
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
    removeDesktopFiles(plan.remove, folder, listOf(plan.list), foreign);
    // Once every desktop shows this pass's listed file, what killed passes left can go.
    bool allShown = !update && recorded && MonitorCount >= 1;
    for (int n = 1; n <= MonitorCount && n < kSlots; ++n) {
        allShown = allShown && stillShown[static_cast<size_t>(n)];
    }
    if (allShown) {
        removeUnlistedDesktopFiles(listOf(lastMacFile), folder);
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
