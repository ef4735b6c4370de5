#pragma once
// JPEG encoding with libjpeg-turbo straight from the pictures' 32-bit layout, so no
// conversion pass runs over the picture and no image plug-in is loaded. Internal to the codecs.

#include <QByteArray>
#include <QImage>

namespace fw::jpeg {

// The JPEG bytes of an image in Format_RGB32 (its alpha bytes are not read), at quality
// 0..100; empty when the image is of another format or the codec fails.
QByteArray encode(const QImage& image, int quality);

} // namespace fw::jpeg
