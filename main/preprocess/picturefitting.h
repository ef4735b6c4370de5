#pragma once
// The main program's picture fitting: a picture brought to a target size, replacing the
// caller's picture. "Use high quality scaling" (frmPreferences.chkHighQuality) is read at each
// call and picks the bilinear scaler over plain scaled drawing.

#include <QSize>

#include "platform/pictures/picture.h"

namespace skyloom::preprocess {

// A new picture of exactly size made from source: the bilinear scaler when highQuality, else
// the whole source drawn scaled from the top-left corner into a new picture. Throws
// fw::NilObjectException for an absent source; the scaler's nil result (a size it cannot make)
// is given as it is.
fw::PicturePtr renderFitted(const fw::PicturePtr& source, QSize size, bool highQuality);

} // namespace skyloom::preprocess

namespace skyloom::Module1 {

// picture fitted into width x height keeping its proportions (see preprocess::fittedSize).
// Throws fw::NilObjectException for an absent picture, which then stays as it was.
void ImageScalePassed(int width, int height, fw::PicturePtr& picture);
// picture stretched to exactly width x height.
void ImageStretch1Passed(int width, int height, fw::PicturePtr& picture);

} // namespace skyloom::Module1
