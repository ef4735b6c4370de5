#pragma once
// The picture filter module both programs link: one operation per picture filter, each on a
// whole picture. Each filter replaces the picture it is handed by reference with the filtered
// picture (FlipH mirrors in place); none depends on either program's module state.
//
// Values outside what a filter takes are brought into its range first (filterranges.h), and
// when an operation makes no picture the caller's picture stays as it was, so no value of an
// effect list can end the pass. A nil picture stays nil.

#include "platform/pictures/picture.h"

#include <QColor>
#include <QString>

namespace Filters {

// Zoom blur and radial blur; the two integers have no effect.
void blurPicture(int unused1, int unused2, fw::PicturePtr& picture);
void RadialBlurPicture(int unused1, int unused2, fw::PicturePtr& picture);
// The picture drawn at its own size, centred, on a new width x height picture; a larger
// picture loses equal parts on both sides, a smaller one leaves the canvas's white around it.
// Throws fw::NilObjectException for a nil picture, fw::OutOfBoundsException for a negative size.
void cropImage(fw::PicturePtr& picture, int width, int height);
void edgeDetectPicture(fw::PicturePtr& picture);
void embossPicture(fw::PicturePtr& picture);
// Mirrored left to right in place.
void FlipH(fw::PicturePtr& picture);
// Radius limited to the palette's 1..20.
void GaussianPicture(int radius, fw::PicturePtr& picture);
// Luminance grey; the text has no effect.
void grayscalePicture(const QString& unused, fw::PicturePtr& picture);
// Greyed with the weights of RGB(120, 120, 120) and tinted with the colour, each channel
// limited to 0..255.
void imageColorAdjust(const QColor& colour, fw::PicturePtr& picture);
// Colour shift by three level texts: each text's number (none is 0), limited to -255..255.
void ImageTint(const QString& red, const QString& green, const QString& blue,
               fw::PicturePtr& picture);
void inversePicture(fw::PicturePtr& picture);
void meanPicture(fw::PicturePtr& picture);
// OilPaintFilter of PaintFilters: brush limited to 1..5, smoothness 50.
void oilPaintPicture(int brushSize, fw::PicturePtr& picture);
// Pixelate of DistortFilters without grid: block size at least 2. Any failure of the
// plug-in leaves the picture as it was.
void PixelatePicture(int blockSize, fw::PicturePtr& picture);
// Strength limited to 10..55.
void SepiaPicture(int strength, fw::PicturePtr& picture);
void SharpenPicture(fw::PicturePtr& picture);
// Centre weight as given (the convolution never divides by zero).
void smoothPicture(int weight, fw::PicturePtr& picture);

} // namespace Filters
