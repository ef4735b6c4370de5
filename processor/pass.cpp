#include "processor/pass.h"

#include "platform/core/exceptions.h"
#include "platform/core/filewriter.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/pictures/codecs.h"
#include "platform/ui/messagebox.h"
#include "processor/chain.h"
#include "processor/changelog.h"
#include "processor/decodescale.h"
#include "processor/desktopfiles.h"
#include "processor/desktopnames.h"
#include "processor/desktopsetting.h"
#include "processor/download.h"
#include "processor/module1.h"
#include "processor/output.h"
#include "processor/passlock.h"
#include "processor/pictureinpicture.h"
#include "processor/picturelimits.h"
#include "processor/screensurvey.h"
#include "processor/settingsreader.h"
#include "processor/spanning.h"
#include "processor/testseams.h"

#include <QImage>
#include <exception>

namespace slproc::Module1 {

namespace {

void releasePictures() {
    for (size_t i = 1; i < kSlots; ++i) {
        background[i] = nullptr;
        imageStore[i] = nullptr;
    }
}

// Opens monitor n's picture into imageStore(n); false when the pass ends there.
bool openPicture(int monitor) {
    const size_t n = static_cast<size_t>(monitor);
    if (Papers[n].isEmpty()) {
        fw::MsgBox(QStringLiteral("No wallpapers available for one or more monitors"));
        return false;
    }
    fw::FolderItemPtr file;
    const bool remote = fw::textEquals(fw::Left(Papers[n], 7), QStringLiteral("http://"));
    if (remote) {
        file = downloadFlickrImage(Papers[n], monitor);
    } else {
        file = fw::FolderItem::fromPath(fw::Path::fromCarried(Papers[n]));
    }
    if (!file) {
        return false;
    }
    // A picture whose header claims more than the pass can hold is not opened.
    const bool openable = !file->Directory() && pictureFileAllowed(file->path().carried());
    imageStore[n] = openable ? openMonitorPicture(monitor, file->path().carried(),
                                                  fw::pictureSize(file->path()))
                             : nullptr;
    if (!imageStore[n] && openable) {
        imageStore[n] = fw::OpenAsPicture(file->path());
    }
    if (!imageStore[n] || imageStore[n]->Width() < 1 || imageStore[n]->Height() < 1) {
        imageStore[n] = nullptr;
        // What a server sent in place of a picture (an error page) is no picture to keep.
        if (remote && file->Exists() && !file->Directory()) {
            file->Delete();
        }
        if (chkDisplayError) {
            const QString why = remote ? downloadFailure(monitor) : QString();
            fw::MsgBox(QStringLiteral("Error: Cannot open: ") + Papers[n] +
                       (why.isEmpty() ? QString() : QStringLiteral("\n\n") + why));
        }
        return false;
    }
    return true;
}

// Writes the debug text of a pass that ends before its end (where it is written otherwise).
void saveDebugText() {
    if (debug != 1) {
        return;
    }
    try {
        const fw::TextOutputStreamPtr out =
            fw::TextOutputStream::Create(dataFile(QStringLiteral("debug.log")));
        out->Write(debugLog);
        out->Close();
    } catch (const std::exception&) {
        // A folder that cannot take the debug text has no other place for it.
    }
}

// While files are being written, a message of a later turn first waits for them (and shows
// their failure), so that the messages come in the order of the turns.
class FilesBeforeMessages {
public:
    explicit FilesBeforeMessages(bool on) : on_(on) {
        if (on_) {
            fw::setMessageHook([] { finishMonitorFiles(); });
        }
    }
    ~FilesBeforeMessages() {
        if (on_) {
            fw::setMessageHook({});
        }
    }
    FilesBeforeMessages(const FilesBeforeMessages&) = delete;
    FilesBeforeMessages& operator=(const FilesBeforeMessages&) = delete;

private:
    bool on_;
};

} // namespace

void runPass(bool handOverRead) {
    // The pass's files share one folder: it is synced where the desktop or the log comes to
    // rely on them, and at the end, not after every file.
    const fw::DeferredFolderSync folderSync;
    try {
        if (handOverRead) {
            loadSettingsFile();
        } else {
            loadSettings();
        }
        GetMonitorInfo();
        // A monitor cap that is not a positive number leaves no monitor to compose for.
        if (monitorCap < 1 || MonitorCount < 1) {
            fw::MsgBox(QStringLiteral("No wallpapers available for one or more monitors"));
            return;
        }
        for (size_t n = 1; n <= static_cast<size_t>(MonitorCount); ++n) {
            if (!pictureSizeAllowed(ADDesktopWidth[n], ADDesktopHeight[n])) {
                // A forced size left at 0 x 0 is a setting the user can mend: the debug text
                // says which.
                debugLine(QStringLiteral("Monitor %1 size cannot be used: %2 x %3")
                              .arg(n)
                              .arg(ADDesktopWidth[n])
                              .arg(ADDesktopHeight[n]));
                saveDebugText();
                requirePictureSize(ADDesktopWidth[n], ADDesktopHeight[n]);
            }
        }
        MultiPaper = false;
        try {
            settleUnshownNote();
        } catch (const fw::RuntimeException& e) {
            debugLine(QStringLiteral("Log not settled: ") + e.Message());
        }
        loadLastMacFiles();
        previousMacFile = lastMacFile;
        debugLine(QStringLiteral("Initial checks performed ok, cycle can begin"));
        const int fullWidth = desktopFullWidth;
        const int fullHeight = desktopFullheight;

        if (!fw::textEquals(forcedMode, QStringLiteral("UPDATE"))) {
            reserveWallpaper();
        }
        // The insets' pictures decode beside the monitors' own, to be drawn in their turn.
        const InsetDecodes insets(chkZiv1 ? plannedInsetPictures(MonitorCount)
                                          : std::vector<InsetPicture>{});
        {
            const PictureDecodes decodes(MonitorCount);
            for (int n = 1; n <= MonitorCount; ++n) {
                if (!openPicture(n)) {
                    return;
                }
            }
        }
        debugLine(QStringLiteral("All wallpaper images loaded successfully"));

        if (!chkMultiIgnore && !spanningDecision()) {
            return;
        }

        compositeImage = nullptr;
        bool made = false;
        try {
            requirePictureSize(fullWidth, fullHeight);
            // A spread's pieces are their own desktop files: nothing is drawn on this base,
            // so it is not made. Otherwise each monitor's chain replaces it before drawing:
            // it is made to see that it can be, and never written.
            compositeImage =
                MultiPaper
                    ? nullptr
                    : fw::Picture::fromImage(fw::newZeroedPictureImage(fullWidth, fullHeight));
            made = MultiPaper || compositeImage;
        } catch (const fw::RuntimeException&) {
            // A size beyond what a picture may hold is the same failure as no memory, told below.
        }
        if (!made) {
            fw::MsgBox(QStringLiteral("Could not create wallpaper image, insufficient memory?"));
            releasePictures();
            return;
        }
        debugLine(QStringLiteral("Full size composite base created"));

        PictureOffsets offsets;
        // A monitor's turn draws on its own picture only, so its files are written while the
        // next turns run; their failures still come in order.
        const bool overlapped = !chkZiv1;
        const FilesBeforeMessages inOrder(overlapped);
        try {
            for (int n = 1; n <= MonitorCount; ++n) {
                composeMonitor(n, offsets);
                // A spread's turns add no line of their own after it.
                beginMonitorFiles(n, overlapped && !MultiPaper);
                if (!overlapped) {
                    finishMonitorFiles();
                }
            }
            // Meanwhile the desktop takes the pieces, to show them once they are recorded.
            if (overlapped && !fw::textEquals(forcedMode, QStringLiteral("UPDATE"))) {
                prepareWallpaper(imageStore);
            }
        } catch (...) {
            finishMonitorFiles();
            throw;
        }
        finishMonitorFiles();
        endPass();
    } catch (const std::exception&) {
        if (!SLProcWarnings) {
            fw::MsgBox(QStringLiteral("An error occured while trying to change wallpapers"));
        }
    }
}

namespace {

// A change that cannot take the data folder is still a change the user asked for: it ends as
// a failed pass does, with the pass's message and a line in the debug text.
void lockFailed(const QString& why) {
    try {
        loadSettings();
    } catch (const std::exception&) {
        // Without settings the message is shown: better told twice than not at all.
    }
    debugLine(QStringLiteral("Cannot begin the cycle: ") + why);
    saveDebugText();
    if (!SLProcWarnings) {
        fw::MsgBox(QStringLiteral("An error occured while trying to change wallpapers"));
    }
}

// While a box waits for a person, another pass may run; afterwards this one takes the folder
// back and starts from the list that pass left.
class LockedWhileNobodyWaits {
public:
    explicit LockedWhileNobodyWaits(PassLock& lock) {
        fw::setModalWaitHooks([&lock] { lock.release(); },
                              [this, &lock] {
                                  if (lost_) {
                                      return;
                                  }
                                  if (!lock.reacquire(testseams::passLockWaitMs())) {
                                      lost_ = true;
                                      throw fw::RuntimeException(
                                          QStringLiteral("another pass kept the data folder"));
                                  }
                                  previousMacFile = readLastMacFiles();
                              });
    }
    ~LockedWhileNobodyWaits() { fw::setModalWaitHooks({}, {}); }
    LockedWhileNobodyWaits(const LockedWhileNobodyWaits&) = delete;
    LockedWhileNobodyWaits& operator=(const LockedWhileNobodyWaits&) = delete;

private:
    bool lost_ = false;
};

} // namespace

void performWallpaper() {
    const fw::FolderItemPtr folder = preferenceLocation ? dataFolderItem() : nullptr;
    // Without a data folder there is nothing another pass could be writing.
    if (!folder || !folder->Directory()) {
        runPass();
        return;
    }
    // The network is waited on before the data folder is taken: a slow server costs no other
    // change its turn.
    const bool handOverRead = fetchRemotePictures();
    QString why;
    const std::unique_ptr<PassLock> lock =
        PassLock::acquire(folder->Child(QLatin1String(kPassLockName))->path().carried(),
                          testseams::passLockWaitMs(), 100, &why);
    if (!lock) {
        dropFetchedPictures();
        lockFailed(why);
        return;
    }
    const LockedWhileNobodyWaits waits(*lock);
    runPass(handOverRead);
    dropFetchedPictures();
    releaseDesktopNames();
}

} // namespace slproc::Module1
