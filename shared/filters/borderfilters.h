#pragma once
// The border-band members of the picture filter module: each applies one filter to the band
// along a picture's four edges and leaves the inside as it was.
//
// Band sizes are passed in the order left, right, top, bottom. Every member takes its own
// arguments first, then the four sizes, then the picture by reference. Values are brought into
// the filters' ranges as the whole-picture twins do (filterranges.h); when an operation makes
// no picture the picture stays as it was. A nil picture raises fw::NilObjectException.

#include "platform/pictures/picture.h"

#include <QColor>
#include <QString>

namespace Filters {

// Pixel (x, y) of a width x height picture lies in the band when x < left, x > width - 1 -
// right, y < top or y > height - 1 - bottom. A size of 0 or less gives no band on its side;
// when left + right >= width or top + bottom >= height the whole picture is band.
bool inBorderBand(int x, int y, int width, int height, int left, int right, int top, int bottom);

// A new width x height mask: black over the band, white over the inside.
fw::PicturePtr bandMask(int width, int height, int left, int right, int top, int bottom);
// The band mask of the picture's size; fw::NilObjectException for a nil picture.
fw::PicturePtr bandMaskFor(const fw::PicturePtr& picture, int left, int right, int top, int bottom);

void grayscaleBorder(const QString& unused, int left, int right, int top, int bottom,
                     fw::PicturePtr& picture);
void imageTintBorder(const QString& red, const QString& green, const QString& blue, int left,
                     int right, int top, int bottom, fw::PicturePtr& picture);
void SepiaBorder(int value, int left, int right, int top, int bottom, fw::PicturePtr& picture);
void blurBorder(int unused1, int unused2, int left, int right, int top, int bottom,
                fw::PicturePtr& picture);
void RadialBlurBorder(int unused1, int unused2, int left, int right, int top, int bottom,
                      fw::PicturePtr& picture);
void PixelateBorder(int size, int left, int right, int top, int bottom, fw::PicturePtr& picture);
void edgeDetectBorder(int left, int right, int top, int bottom, fw::PicturePtr& picture);
void oilPaintBorder(int brushSize, int left, int right, int top, int bottom,
                    fw::PicturePtr& picture);
void SharpenBorder(int left, int right, int top, int bottom, fw::PicturePtr& picture);
void smoothBorder(int weight, int left, int right, int top, int bottom, fw::PicturePtr& picture);
void embossBorder(int left, int right, int top, int bottom, fw::PicturePtr& picture);
void inverseBorder(int left, int right, int top, int bottom, fw::PicturePtr& picture);
void meanBorder(int left, int right, int top, int bottom, fw::PicturePtr& picture);
void gaussianBorder(int radius, int left, int right, int top, int bottom, fw::PicturePtr& picture);

// Greys each band pixel with the weights 120/255 and tints it with the colour, in place:
// grey = trunc(R w + G w + B w), then each channel trunc(grey x tint / 255) limited to 255.
// Inside pixels are neither read nor written.
void imageColorAdjustBorder(const QColor& colour, int left, int right, int top, int bottom,
                            fw::PicturePtr& picture);

} // namespace Filters
