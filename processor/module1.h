#pragma once
// The processing program's module state. Every global takes its start value once, when the
// program starts; readers and the pass overwrite them, nothing resets them.

#include "platform/core/folderitem.h"
#include "platform/pictures/picture.h"
#include "shared/formats/monitors.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <array>

namespace slproc::Module1 {

// Per-monitor arrays: index n belongs to monitor n (1 to 10); index 0 to none.
constexpr int kSlots = formats::kMonitorCount + 1;
template <typename T> using PerMonitor = std::array<T, kSlots>;

// Data folder and the change
inline fw::FolderItemPtr preferenceLocation; // holds the data folder "Skyloom" (Documents)
inline PerMonitor<QString> Papers{};
inline QString forcedMode = QStringLiteral("FORCE");
inline int monitorCap = formats::kMonitorCount;

// Screens
inline int MonitorCount = 0;
inline QString macVersion = QStringLiteral("high");
inline QString layoutMode = QStringLiteral("Horizontal");
inline PerMonitor<int> ADDesktopWidth{};
inline PerMonitor<int> ADDesktopHeight{};
inline PerMonitor<int> ADDesktopX{};
inline PerMonitor<int> ADDesktopY{};
inline int desktopFullWidth = 0;
inline int desktopFullheight = 0;
inline int TaskBarHeight = 0;

// Settings
inline bool chkHighQuality = false;
inline bool chkUserAccount = false;
inline bool chkZiv1 = false;
inline QString cboZivFont;
inline QString spnZivFontSize;
inline QColor colZivTextCol{0, 0, 0};
inline bool chkZivShadow = false;
inline QColor colZiVShadowCol{0, 0, 0};
inline bool chkZivCaptions = false;
inline bool chkScalemode = false;
inline bool chkMultiIgnore = false;
inline bool chkDisplayComment = false;
inline bool chkFullBorder = false;
inline bool chkDisplayError = true;
inline QString cboMultiCheck = QString::fromLatin1(formats::kDefaultMultiCheck);
inline bool SLProcWarnings = false;
inline bool chkForceScreens = false;
inline PerMonitor<int> monitorWidth{};
inline PerMonitor<int> monitorHeight{};
inline bool chkLogActive = true;

// Profile values: resizing and positioning
inline bool rdoResizeNone = false;
inline bool rdoResizeStretch = false;
inline bool rdoResizeAspect = false;
inline bool rdoResizeLarger = false;
inline bool rdoResizeAspectFill = false;
inline bool rdoTileImage = false;
inline bool chkIgnoreResize = false;
inline bool chkResizeMax = false;
inline bool chkResizeTaskbar = false;
inline bool chkResizeSmall = false;
inline bool chkMultiOverscale = false;
inline QString spnIgnoreResize;
inline QString spnResizeMaxWidth;
inline QString spnResizeMaxHeight;
inline QString cboPosition;
inline QString spnTaskBarSize;
inline QString txtMultiOverscale = QStringLiteral("0");
inline int spnResizeSmallX = 0;
inline int spnResizeSmallY = 0;
inline int spnResizeSmallAmount = 0;
inline int txtAbsX = 0;
inline int txtAbsY = 0;

// Profile values: background
inline bool rdoBackgroundPlain = false;
inline bool rdoBackgroundAuto = false;
inline bool rdoBackgroundGradient = false;
inline bool rdoBackgroundImage = false;
inline bool chkAltBackground = false;
inline QString cboBackgroundImage; // an effect list
inline QString spnBackgroundRed;
inline QString spnBackgroundGreen;
inline QString spnBackgroundBlue;
inline QString cboBackgroundCategory;
inline QColor colBackground{0, 0, 0};
inline QColor colBackTint{0, 0, 0};

// Profile values: image processing and mosaic
inline bool chkImageProcess = false;
inline bool chkTileImage = false;
inline bool chkTileBorder = false;
inline bool chkTileLarge = false;
inline QString cboImageProcess; // an effect list
inline QString spnImageProcessRed;
inline QString spnImageProcessGreen;
inline QString spnImageProcessBlue;
inline QString spnTileWide;
inline QString spnTileHigh;
inline QString cboTileMethod;
inline QColor colimagetint{0, 0, 0};
inline QColor colTileBorder{0, 0, 0};

// Profile values: border
inline bool chkImageBorder = false;
inline bool chkImageBorderRepos = false;
inline bool chkDrawBorder = false;
inline bool chkBorderLeftRight = false;
inline bool chkBorderTopBottom = false;
inline bool chkBorderRight = false;
inline bool chkBorderBottom = false;
inline QString cboImageBorder; // an effect list
inline QString spnImageBorderRed;
inline QString spnImageBorderGreen;
inline QString spnImageBorderBlue;
inline QString spnImageBorderSizeTop;
inline QString spnImageBorderSizeBottom;
inline QString spnImageBorderSizeLeft;
inline QString spnImageBorderSizeRight;
inline QString spnBorderSize;
inline QColor colBorder{0, 0, 0};
inline QColor colBorderTint{0, 0, 0};

// Profile values: information display (caption)
inline bool chkDisplayFilename = false;
inline bool chkDisplayDate = false;
inline bool chkDisplayShadow = false;
inline QString cboDisplayPosition;
inline QString cboFont;
inline QString spnFontSize;
inline int spnCapOffset = 0;
inline QColor colDisplayColour{0, 0, 0};
inline QColor colDisplayShadow{0, 0, 0};

// Profile values: calendar
inline bool chkCalDisplay = false;
inline bool chkCalDropShadow = false;
inline bool chkCalendarMonday = false;
inline bool chkCalBackTint = false;
inline QString cboCalFont;
inline QString spnCalFontSize;
inline QString spnCalX;
inline QString spnCalY;
inline QString spnCalSpacing;
inline int spnCalTintSpacing = 0;
inline float spnCalTintOpacity = 0;
inline QColor colCalText{0, 0, 0};
inline QColor colCalShadowCol{0, 0, 0};
inline QColor colCalCurrentDay{0, 0, 0};
inline QColor colCalTintCol{0, 0, 0};

// Working state of the pass
inline PerMonitor<fw::PicturePtr> imageStore{};
inline PerMonitor<fw::PicturePtr> background{};
inline fw::PicturePtr compositeImage;
// The size of a monitor's black canvas not yet made (see beginMonitorFiles).
inline QSize canvasSize;
inline bool MultiPaper = false;
inline int offsetX = 0;
inline int offsetY = 0;
inline PerMonitor<QString> imageComment{};
inline PerMonitor<QString> lastMacFile{};
inline int debug = 1;
inline QString debugLog;

// The desktop files of the previous pass, as macfiles.lst named them at the start.
inline PerMonitor<QString> previousMacFile{};
// Per monitor: whether this pass wrote its desktop file and whether the desktop shows it.
inline PerMonitor<bool> desktopFileWritten{};
inline PerMonitor<bool> desktopFileShown{};
// Per monitor: the digest of the desktop file this pass wrote (see fileDigest).
inline PerMonitor<QByteArray> desktopFileDigest{};
// Per monitor: the picture its desktop file holds, handed to the desktop in memory.
inline PerMonitor<fw::PicturePtr> desktopPicture{};

} // namespace slproc::Module1

namespace slproc::Module1 {

// Appends one message to debugLog, ending it with LF then CR (the bytes debug.log keeps).
void addDebug(const QString& message);
// addDebug when debugging is on (debug == 1); every pass step's line goes through here.
void debugLine(const QString& text);

// The data folder <preferenceLocation>/Skyloom; throws the nil-object error when
// preferenceLocation is not set.
fw::FolderItemPtr dataFolderItem();
// A file or folder of the data folder, found whatever its letter case (a new one takes the
// spelling given); a path below a sub-folder is given as folder and name.
fw::FolderItemPtr dataFile(const QString& name);
fw::FolderItemPtr dataFile(const QString& folder, const QString& name);

} // namespace slproc::Module1
