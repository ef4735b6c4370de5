#pragma once
// Routines of the pass that the composition calls; they are defined with the pass.

#include "platform/folderitem.h"

#include <QColor>
#include <QString>

namespace slproc::Module1 {

void loadEffects(const QString& name);
fw::FolderItemPtr downloadFlickrImage(const QString& url, int n);
void ImageScale(int width, int height, int monitor);
void ImageStretch(int monitor, int width, int height);
QColor getAverageColor(int monitor);
void drawGradient(int monitor);
void drawBackgroundImage(int monitor, bool fullSize);

} // namespace slproc::Module1
