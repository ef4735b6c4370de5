#pragma once
// The effects library window's picture, drawn here: made on first use and kept for the run.

#include "platform/pictures/picture.h"

namespace skyloom::pictures {

// What the preview shows before a profile is chosen, 360 x 232: a desktop picture with the
// decorations a profile adds (a border band, a caption, a small calendar).
fw::PicturePtr SL6EffectsSplash();

} // namespace skyloom::pictures
