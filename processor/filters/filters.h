#pragma once
// The picture filter module both programs link. Each filter replaces the picture it is
// handed by reference; none depends on either program's module state.

#include "platform/picture.h"

#include <QColor>
#include <QString>

namespace Filters {

void blurPicture(int unused1, int unused2, fw::PicturePtr& picture);
void RadialBlurPicture(int unused1, int unused2, fw::PicturePtr& picture);
// The picture drawn at its own size, centred, on a new width x height picture.
void cropImage(fw::PicturePtr& picture, int width, int height);
void edgeDetectPicture(fw::PicturePtr& picture);
void embossPicture(fw::PicturePtr& picture);
void FlipH(fw::PicturePtr& picture);
void GaussianPicture(int radius, fw::PicturePtr& picture);
void grayscalePicture(const QString& unused, fw::PicturePtr& picture);
void imageColorAdjust(const QColor& colour, fw::PicturePtr& picture);
void ImageTint(const QString& red, const QString& green, const QString& blue,
               fw::PicturePtr& picture);
void inversePicture(fw::PicturePtr& picture);
void meanPicture(fw::PicturePtr& picture);
void oilPaintPicture(int brushSize, fw::PicturePtr& picture);
void PixelatePicture(int blockSize, fw::PicturePtr& picture);
void SepiaPicture(int strength, fw::PicturePtr& picture);
void SharpenPicture(fw::PicturePtr& picture);
void smoothPicture(int weight, fw::PicturePtr& picture);

} // namespace Filters
