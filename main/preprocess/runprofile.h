#pragma once
// The effects profile a pre-processing run renders with, read once from the profile file at the
// start of the run, so nothing that runs while the run lets events through can change it midway.
// Each member is named after the effects editor control that holds the same profile line.

#include <QColor>
#include <QString>
#include <QStringList>

namespace skyloom::preprocess {

struct RunProfile {
    // Resizing and position (lines 1 to 11, 68).
    bool rdoResizeNone = false;
    bool rdoResizeStretch = false;
    bool rdoResizeAspect = false;
    bool rdoResizeLarger = false;
    bool rdoResizeAspectFill = false;
    bool chkIgnoreResize = false;
    QString spnIgnoreResize;
    bool chkResizeMax = false;
    QString spnResizeMaxWidth;
    QString spnResizeMaxHeight;
    bool chkResizeTaskbar = false;
    QString cboPosition;
    // Background (lines 12 to 22, 72 to 74).
    bool rdoBackgroundPlain = false;
    QColor colBackground = QColor(0, 0, 0);
    bool rdoBackgroundAuto = false;
    bool rdoBackgroundGradient = false;
    bool rdoBackgroundImage = false;
    QString cboBackgroundImage;
    QString spnBackgroundRed;
    QString spnBackgroundGreen;
    QString spnBackgroundBlue;
    QColor colBackTint = QColor(255, 255, 255);
    // Main picture effects (lines 23 to 27, 75 to 77).
    bool chkImageProcess = false;
    QString cboImageProcess;
    QString spnImageProcessRed;
    QString spnImageProcessGreen;
    QString spnImageProcessBlue;
    QColor colImageTint = QColor(255, 255, 255);
    // Border band (lines 28 to 37, 69 to 71).
    bool chkImageBorder = false;
    QString cboImageBorder;
    QString spnImageBorderRed;
    QString spnImageBorderGreen;
    QString spnImageBorderBlue;
    QString spnImageBorderSizeTop;
    QString spnImageBorderSizeBottom;
    QString spnImageBorderSizeLeft;
    QString spnImageBorderSizeRight;
    bool chkImageBorderRepos = false;
    QColor colBorderTint = QColor(255, 255, 255);
    // Frame (lines 38 to 44, 80, 81).
    bool chkDrawBorder = false;
    QString spnBorderSize;
    QColor colBorder = QColor(0, 0, 0);
    bool chkBorderLeftRight = false;
    bool chkBorderTopBottom = false;
    bool chkBorderRight = false;
    bool chkBorderBottom = false;
};

// The profile of a profile file's 126 lines (lines 1 to 126, missing ones empty), read as the
// effects editor reads them: "True" ticks, a colour is three lines each kept within 0 to 255.
RunProfile runProfileFromLines(const QStringList& lines);

// The stored profile "<name>.cfg" of the data folder's effects folder; an empty profile (nothing
// ticked, empty texts) when the file is missing or cannot be read.
RunProfile readRunProfile(const QString& name);

} // namespace skyloom::preprocess
