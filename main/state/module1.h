#pragma once
// The main program's module state: the globals that its parts share by name, with no accessors
// and no locks (the program's threads are cooperative). Every global takes its start value once,
// when the program starts, before any window or the application's open handler runs; nothing
// resets them.

#include "main/state/formats/statefiles.h"
#include "platform/core/folderitem.h"
#include "platform/pictures/effects.h"
#include "platform/pictures/picture.h"
#include "shared/formats/monitors.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace skyloom {

// The program's thread classes and the metadata reader, held here by reference only.
class WallpaperChanger;
class categoryBackgroundUpdate;
class categoryListing;
class ImageMetaData;

} // namespace skyloom

namespace skyloom::Module1 {

// Per-monitor arrays: index n belongs to monitor n (1 to 10); index 0 to none. There is no
// element 11: at() outside 0 to 10 raises std::out_of_range.
constexpr int kSlots = formats::kMonitorCount + 1;
template <typename T> using PerMonitor = std::array<T, kSlots>;

// Where a folder chooser first opens: the first of the desktop, pictures and home folders that
// isFolder finds (a fresh home often has no Desktop), else home.
QString chooserStartFolder(const QString& desktop, const QString& pictures, const QString& home,
                           const std::function<bool(const QString&)>& isFolder);
// chooserStartFolder for the account's XDG user folders, as an absolute path.
QString startFolderPath();

// --- Desktop geometry, filled by the screen survey -----------------------------------------
inline int MonitorCount = 0;
inline PerMonitor<int> ADDesktopWidth{};
inline PerMonitor<int> ADDesktopHeight{};
inline PerMonitor<int> ADDesktopX{};
inline PerMonitor<int> ADDesktopY{};
// Each monitor's size as first found after start (a survey sets an element only while it is 0).
inline PerMonitor<int> DesktopWidthStart{};
inline PerMonitor<int> DesktopHeightStart{};
// "L" when a monitor is wider than high, else "P".
inline PerMonitor<QString> ADAspect{};
inline int desktopFullWidth = 0;
inline int desktopFullheight = 0;
// Height of the main screen minus the height that windows may use on it.
inline int TaskBarHeight = 0;
inline QString macVersion = QStringLiteral("high");

// --- Chosen pictures and history (paths or "http://" addresses) -----------------------------
inline PerMonitor<QString> Papers{};
inline PerMonitor<QString> lastCategories{};
// Each monitor's shown pictures, each entry followed by selection::kHistorySeparator.
inline PerMonitor<QString> preUsedPapers{};
inline PerMonitor<QString> lastPaperFile{};
// "" means no forced picture for the next change.
inline PerMonitor<QString> forcedWallpapers{};
inline PerMonitor<QString> forcedfiles{};
inline int remoteWallpaper = 0;
inline int cyclesepnum = 1;
inline int MultiPaper = 0;

// --- Working pictures of the main program's own rendering -----------------------------------
inline PerMonitor<fw::PicturePtr> imageStore{};
inline PerMonitor<fw::PicturePtr> background{};
inline std::shared_ptr<fw::GaussianBlur> blurEffect;

// --- Threads, queues and the change request -------------------------------------------------
inline std::shared_ptr<WallpaperChanger> changeThread;
inline std::shared_ptr<categoryBackgroundUpdate> catThread;
inline std::shared_ptr<categoryListing> catListing;
// Worker actions, each a name and a value joined by kActionSeparator; appended at the end.
inline QStringList threadProcess;
inline QString threadSafeAction;
inline QString threadSafeActionValue;
// "FORCE" for a forced change, "" for a scheduled one.
inline QString forcedMode;
inline int attemptCount = 0;

inline const QString kActionSeparator = QStringLiteral("|");

// --- Category state -------------------------------------------------------------------------
// The records of categories/categories.lst, one per element.
inline QStringList categoryList;
// Category to update at the next run of the update thread; "force" means all.
inline QString catUpdate;
inline QString categoryUpdate;
// Minutes to the next automatic category update.
inline int catUpdateTimer = 999999999;
// While true, storing a category field does nothing (on every thread).
inline bool noSettingUpdate = false;
// Holds noSettingUpdate true for its scope and gives back the value it found, also when the
// scope is left by an exception: one failure must not leave category saving off for the run.
class SettingUpdatesHeld {
public:
    SettingUpdatesHeld() : previous_(std::exchange(noSettingUpdate, true)) {}
    ~SettingUpdatesHeld() { noSettingUpdate = previous_; }
    SettingUpdatesHeld(const SettingUpdatesHeld&) = delete;
    SettingUpdatesHeld& operator=(const SettingUpdatesHeld&) = delete;

private:
    bool previous_;
};
inline int CategoryCount = 0;
inline std::array<std::array<QString, 9>, 101> CategoryData{};
inline std::shared_ptr<ImageMetaData> tagwell;

// --- Paths, folders and lists ---------------------------------------------------------------
// The folder that holds the data folder "Skyloom" (the user's Documents folder); nil until the
// application's open handler sets it.
inline fw::FolderItemPtr preferenceLocation;
inline QString previousFolderPath = startFolderPath();
// Folder of the application last chosen in "Open with..." (settings line 48).
inline QString imageBrowsePath;
// Accepted picture extensions; the application's open handler replaces the whole list.
inline QStringList supportedFormats = QStringList(8, QString());
// Multi-monitor exclusions joined by kExclusionSeparator.
inline QString exclusions;

using statefiles::kExclusionSeparator;

// --- Window sizes, counters and flags -------------------------------------------------------
inline int previewWidth = 0;
inline int previewHeight = 0;
inline int CoreCount = 1;
inline bool ftpDone = false;
inline bool ftpError = false;
inline int fail = 0;
inline int activePaperNum = 1;
inline PerMonitor<int> lastPapers{};

// --- Functions ------------------------------------------------------------------------------

// True exactly for "True" in any letter case; false for every other text: "1", "" and " True"
// included (no trimming).
bool Bool(const QString& text);

// The CPU reading of the main window's CPU label: always 0.0, it measures nothing.
double CPUUsage2();

} // namespace skyloom::Module1
