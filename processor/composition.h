#pragma once
// Fitting, spreading, mosaic and alternative-background routines of the composition.

#include "platform/pictures/picture.h"

#include <QRect>

namespace slproc::Module1 {

// Fitting a picture handed over by reference; the picture is replaced only once the new
// one is complete.
void ImageScalePassed(int width, int height, fw::PicturePtr& picture);
void ImageStretch1Passed(int width, int height, fw::PicturePtr& picture);
void ImageOverscalePassed(int width, int height, fw::PicturePtr& picture);
void ImageOverscaleMulti(int width, int height, fw::PicturePtr& picture);
void imageProportionalFill(int width, int height, fw::PicturePtr& picture);
// Drawn over a canvas, a picture without a mask that is opaque where it covers the canvas
// leaves only its own pixels, so a copy or the picture itself stands for the drawing.
// opaquePart: the part of the picture at area (inside it) as its own picture, when opaque
// there; nullptr otherwise. opaqueWhole: whether the whole picture is opaque, without a mask.
fw::PicturePtr opaquePart(const fw::Picture& picture, QRect area);
bool opaqueWhole(const fw::Picture& picture);
// imageStore(monitor) becomes a width x height picture tiled with its former content.
void tileImage(int monitor, int width, int height);

// Spreading imageStore(1) over all monitors. Each returns false when the spread picture
// could not be made (after its message): the pass then ends early.
bool multiPaperCut(int width);
bool multiPaperCutGrid(int width, int height);

// The monitor's tile mosaic from process/Mozaic <n>.cfg into imageStore(monitor).
void createTileImage(int monitor);
// The alternative background from process/background<n>.cfg into background(monitor).
void loadBackgroundInfo(int monitor);

} // namespace slproc::Module1
