#pragma once
// The main window's pictures, drawn here: each is made on first use and kept for the run.

#include "platform/pictures/picture.h"

#include <functional>

class QFont;
class QPainter;

namespace skyloom::pictures {

// A width x height picture drawn by draw with antialiasing, over white or, when clear, over
// transparent pixels; null when it cannot be made. The program's drawn pictures are all made so.
fw::PicturePtr drawn(int width, int height, const std::function<void(QPainter&)>& draw,
                     bool clear = false);
// The sans-serif face the drawn pictures write in, `pixels` high.
QFont sans(int pixels, bool bold);

// An empty effects slot (no monitor there), 133 x 100.
fw::PicturePtr noMonitor();
// The slot of a picture spread across all monitors, 133 x 100.
fw::PicturePtr multi();
// The start picture of the General page, 619 x 260.
fw::PicturePtr SL6Splash();
// The Flickr mark of the Flickr sub-tab, 183 x 34.
fw::PicturePtr flickryahoologo();
// The 500px mark of the 500px sub-tab, 105 x 51.
fw::PicturePtr px();

} // namespace skyloom::pictures
