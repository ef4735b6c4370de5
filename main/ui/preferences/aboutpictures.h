#pragma once
// The about box's pictures, drawn here: each is made on first use and kept for the run.

#include "platform/pictures/picture.h"

namespace skyloom::pictures {

// The application's logo beside the product's name, 85 x 77.
fw::PicturePtr Logoapp();
// The link mark left of "Product Information", 16 x 16.
fw::PicturePtr Hyperlink();

} // namespace skyloom::pictures
