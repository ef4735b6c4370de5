#pragma once
// The picture file types that the main window's picture list accepts when files are dropped on
// it: six registered types, one extension each, recognised by their extension alone (letter case
// ignored). Built once at program start, before the application object.

#include "platform/core/filetypes.h"

#include <QString>

namespace skyloom::FileTypes1 {

// Bitmap (bmp), PNG (png), Jpg (jpg), Jpeg (jpeg), Tif (tif), Tiff (tiff); empty until
// _Initialize has run.
extern fw::FileTypePtr pBitmap;
extern fw::FileTypePtr pPNG;
extern fw::FileTypePtr pJpg;
extern fw::FileTypePtr pJpeg;
extern fw::FileTypePtr pTif;
extern fw::FileTypePtr pTiff;

// Makes the six types and registers each under its name. Running it again changes nothing.
void _Initialize();

// "Bitmap;PNG;Jpg;Jpeg;Tif;Tiff;": the names in that order, each followed by ";".
QString All();

} // namespace skyloom::FileTypes1
