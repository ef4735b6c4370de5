#pragma once
// What the application shell calls of windows and services that are built elsewhere: the
// about box, the new-category and import windows, the pre-processing window, the ZiV guide box,
// the picture preview, the current-wallpapers panel, the monitor previews, the picture-in-picture
// profile list, the excluded applications and the status item's click actions. The part that
// builds each one installs it at start-up; until then each entry does what its comment says,
// which is never to pretend the other part's work was done.

#include <QString>
#include <functional>

namespace skyloom::outside {

struct Neighbours {
    // frmAbout made visible, built first when there is none (about::showAbout, installed at
    // start-up). Unset: a line on standard error names the missing window.
    std::function<void()> showAbout;
    // frmNewCategory shown (not waited for); the store's dialogs install it at start-up.
    // Unset: nothing is shown.
    std::function<void()> showNewCategory;
    // frmImportCategories, frmImportXMP and frmPreProcess shown (not modal).
    // Unset: a line on standard error names the missing window.
    std::function<void()> showImportCategories;
    std::function<void()> showImportXMP;
    std::function<void()> showPreProcess;
    // frmZiv closed (the picture-in-picture guide box). Unset: there is no such box to close.
    std::function<void()> closeZivGuideBox;
    // frmPreview hidden when it exists (never built for it). Unset: there is no preview window
    // to hide.
    std::function<void()> hidePreview;
    // Module1.previewSelected: the picture of the selected row of frmSkyloom.lstWallFiles shown
    // in frmPreview (the window hidden when none is selected). Unset: a line on standard error
    // names the missing preview.
    std::function<void()> previewSelected;
    // Whether frmPreview is visible. Unset: there is no preview window, so it never is.
    std::function<bool()> previewVisible;
    // AdvMenu_CurrentWallpaper made visible (not moved, not focused). Unset: a line on standard
    // error names the missing panel.
    std::function<void()> showCurrentWallpapers;
    // Module1.updatePreviews: the effect slots from the latest rendered pictures. Unset: the
    // slots keep their pictures.
    std::function<void()> updatePreviews;
    // Module1.loadPips: the picture-in-picture profile names into frmSkyloom.lstPips. Unset: the
    // list stays as it is.
    std::function<void()> loadPips;
    // Module1.loadAppExclusions and Module1.saveAppExclusions (appExclusions.cfg). Unset: nothing
    // is read or written.
    std::function<void()> loadAppExclusions;
    std::function<void()> saveAppExclusions;
    // Two actions of the status item's clicks: Module1.ToggleSkyloom (cycling on or off) and
    // Module1.showTrayMenu (the status menu). Unset: a line on standard error names the missing
    // part.
    std::function<void()> toggleSkyloom;
    std::function<void()> showTrayMenu;
    // Module1.loadLog (the change-log list frmPreferences.lstLog from wallpaper.log) and
    // Module1.saveLogFile (wallpaper.log rewritten without the entries deleted from that list).
    // Unset: the list stays as it is and the file is not rewritten.
    std::function<void()> loadLog;
    std::function<void()> saveLogFile;
    // Opens a web address in the default browser. Unset: QDesktopServices.
    std::function<void(const QString& url)> openWebAddress;
    // Opens a file with its default application. Unset: fw::FolderItem::Launch.
    std::function<void(const QString& path)> openFile;
};

// The one set of entries.
Neighbours& neighbours();

// Opens a file or folder with its default application through openFile (Launch when unset).
void openWithDefault(const QString& path);

// Opens the help page help/skyloom.htm beside the program through openWithDefault; nothing
// happens when the page is missing.
void openHelpPage();

// Calls an entry, or reports on standard error that `what` is not part of this build.
void callOrReport(const std::function<void()>& entry, const char* what);

} // namespace skyloom::outside
