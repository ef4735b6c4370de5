#pragma once
// The status item's pictures, drawn here, each made on first use and kept for the run.

#include "platform/pictures/picture.h"

namespace skyloom::pictures {

// The normal state: a sky with a cloud, 18 x 18.
fw::PicturePtr Skyloom2();
// The change in progress: the same in the evening's colours.
fw::PicturePtr Skyloom2active();
// The mask of both: black where the picture shows, white around its rounded corners.
fw::PicturePtr Skyloom2mk();

} // namespace skyloom::pictures
