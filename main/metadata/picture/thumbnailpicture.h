#pragma once
// The embedded thumbnail as a picture: decoded from its JPEG bytes in memory on first use and
// kept in the holder; a picture set here replaces the thumbnail's bytes.

#include "main/metadata/thumbnail.h"
#include "platform/pictures/picture.h"

namespace skyloom::thumbnailpicture {

// The decoded thumbnail (red and blue exchanged for a Photoshop 4 preview); nullptr when it
// has no bytes or they are no picture, in which case nothing is kept and a later call tries
// again.
fw::PicturePtr PIcture(ThumbnailHolder& thumbnail);
// Replaces the thumbnail's bytes by the JPEG encoding of picture and drops its directory;
// nullptr leaves it without bytes. A picture decoded before stays kept.
void setPIcture(ThumbnailHolder& thumbnail, const fw::PicturePtr& picture);
// A new opaque picture of the same size with red and blue exchanged in every pixel.
fw::PicturePtr FixPhotoShop4Preview(const fw::Picture& picture);

} // namespace skyloom::thumbnailpicture
