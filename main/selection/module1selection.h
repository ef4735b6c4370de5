#pragma once
// The main program's monitor survey and picture choice, on its module state and windows.
// The rules and the work on explicit state are in screensurvey.h, pictureselection.h,
// singlepicture.h, mosaictiles.h and picturetests.h; these functions bind them to Module1, the
// main window, the preferences window and the effects profiles.
//
// Debug rows and message-list lines go through selectionreports.h.

#include <QString>

namespace skyloom::Module1 {

// The screen survey (main thread). An empty mode surveys the monitors of the framework layer
// (fw::screens()) into MonitorCount, the AD... tables, the start sizes, the full desktop size
// and TaskBarHeight; rebuilds frmSkyloom.lstSystemInfo; enables the effects slot of every
// monitor; ticks and disables frmPreferences.chkMultiIgnore for one monitor; sets
// frmPreferences.txtMultiMonWidth; loads the profile "Monitor 1" into the effects editor. A
// non-empty mode only counts the monitors.
void GetMonitorInfo(const QString& mode);

// One picture per monitor into Papers and lastCategories, at random or in list order (the
// change cycle calls one of them, after setting remoteWallpaper to 0). The mode is not used.
void selectRandomPapers(const QString& mode);
void selectSequentialPapers(const QString& mode);

// Deletes the obsolete categories/usedList.rsd when it exists (the order buttons call it).
void clearPreviousLog();

// The path, "wrongAspect", or "" for a path that names no possible file, for monitor's
// orientation (ADAspect). Raises fw::NilObjectException for a file that is not a picture.
QString checkOrientation(const QString& path, int monitor);
// True only for a local file that exists.
bool checkFileExists(const QString& path);

// A random picture of a category (see selection::selectRandomPaper); web pictures are copied
// to process/flrPaper<suffix>.jpg.
QString selectRandomPaper(const QString& category, const QString& suffix);
// Downloads a web picture into the data folder's flickrpreview.jpg (removed first) and gives
// its path, or "" when the download did not complete (with the message box "Couldn't download
// photo, please try again later. Service may be under maintenance" while
// frmPreferences.chkDisplayError is ticked).
QString downloadFlickrPreview(const QString& address);

// The mosaic tiles of a monitor into process/Mozaic <n>.cfg (see selection::getRandomTile).
void getRandomTile(int monitor);

} // namespace skyloom::Module1
