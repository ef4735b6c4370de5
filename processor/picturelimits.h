#pragma once
// The largest picture the pass makes or opens. Every size the pass allocates a picture at is
// checked here first, and every picture file's header before it is decoded, so that no
// content of a data file (a forced screen size, a profile's resize box, an inset's box, a
// picture whose header claims 60000 x 60000) can make the pass take the machine's memory.
//
// The limits: a side of at most kMaxPictureSide pixels (the scaler's limit) and at most
// kMaxPicturePixels pixels, 512 MiB at four bytes a pixel. That holds a 16384 x 8192 panorama
// and a composite of three 8K monitors side by side; the few pictures a pass holds at once
// (the picture, its background, the composite, one scaled copy) stay near 2 GiB at worst.

#include <QSize>
#include <QString>

namespace slproc {

inline constexpr int kMaxPictureSide = 32767;
inline constexpr long long kMaxPicturePixels = 1LL << 27;

// Whether a picture of width x height may be made: both sides 1 to kMaxPictureSide and the
// area at most kMaxPicturePixels.
bool pictureSizeAllowed(long long width, long long height);

// Whether a picture file may be decoded: true when its header gives an allowed size or no
// size at all (then the opener decides); false for a header that claims a larger picture.
bool pictureFileAllowed(const QString& path);

} // namespace slproc

namespace slproc::Module1 {

// Throws the pass's error (fw::OutOfBoundsException) unless pictureSizeAllowed(width, height).
void requirePictureSize(long long width, long long height);

} // namespace slproc::Module1
