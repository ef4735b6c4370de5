#pragma once
// The plug-ins' pixel form of a picture and back: depth 32 as the bytes A, R, G, B and depth 24
// as R, G, B, both un-premultiplied, row y at base + y * rowBytes.

#include <QImage>
#include <cstdint>

namespace fw {

// Writes `image` (Picture::kFormat) into `base`, un-premultiplied; depth is 24 or 32 and
// rowBytes at least width * depth / 8. The bytes past each row's last pixel are set to 0.
void toNativePixels(const QImage& image, int depth, std::uint8_t* base, qsizetype rowBytes);

// Writes what toNativePixels writes for an opaque white picture of width x height, without
// reading one.
void whiteNativePixels(int width, int height, int depth, std::uint8_t* base, qsizetype rowBytes);

// Writes the pixels at `base` back into `image` (Picture::kFormat, of the pixels' size),
// premultiplied; depth 24 pixels become opaque.
void fromNativePixels(const std::uint8_t* base, qsizetype rowBytes, int depth, QImage& image);

} // namespace fw
