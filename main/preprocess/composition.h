#pragma once
// The main program's composition of one pre-processed picture, on the per-monitor working
// slots: Module1::imageStore(m) holds the working picture and Module1::background(m) the canvas.
// The profile's values come from the run's profile (runprofile.h); the filters and chains are
// the shared ones that the processing program runs too.

#include "main/preprocess/runprofile.h"
#include "platform/pictures/picture.h"

#include <QColor>

namespace skyloom::Module1 {

// Every routine raises fw::OutOfBoundsException for a monitor outside 0 to 10 and
// fw::NilObjectException when a slot it needs holds no picture.

// imageStore(monitor) and background(monitor) as held (they may be empty).
fw::PicturePtr& imageSlot(int monitor);
fw::PicturePtr& backgroundSlot(int monitor);

// The mean colour of the working picture; black without one. A failure shows
// "Exception: Monitor: <m> (getAverageColor)" and gives black.
QColor getAverageColor(int monitor);
// Paints the canvas with the gradient from the colour of the working picture's top band to that
// of its bottom band.
void drawGradient(int monitor);
// The canvas becomes the working picture stretched to the canvas's size (bilinear when
// highQuality, else plain scaled drawing into the canvas), run through the background's effect
// list, levels and tint.
void drawBackgroundImage(int monitor, const preprocess::RunProfile& profile, bool highQuality);

// The main picture's effect list, levels and tint.
void processImage(int monitor, const preprocess::RunProfile& profile);
// The border band's effect list and, while "Image bordering" is ticked, its levels and tint.
void processImageBorder(int monitor, const preprocess::RunProfile& profile);
// The profile's frame in the colour, drawn into the working picture.
void drawBorder(int monitor, const QColor& colour, const preprocess::RunProfile& profile);

// The working picture drawn at its size, centred, on a new width x height picture.
void cropImage(int monitor, int width, int height);

} // namespace skyloom::Module1
