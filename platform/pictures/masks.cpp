/*
 * Converts between alpha in the pixels and a separate grey mask, where grey is 255 minus alpha.
 * Combining makes the mask first and then flattens a copy of the picture. Folding back reverses
 * the mapping by scaling each premultiplied pixel by 255 minus the mask's grey.
 */
#include "platform/pictures/masks.h"

namespace fw {

namespace {

// Multiplies a premultiplied pixel by an opacity of 0..255.
inline QRgb withOpacity(QRgb p, uint opacity) {
    // Adding 127 rounds to the nearest: 200 at opacity 128 is 25727 / 255 = 100. All four channels
    // shrink alike, so the pixel stays premultiplied.
    auto mul = [opacity](uint c) {
        return (c * opacity + 127) / 255;
    };
    return qRgba(mul(qRed(p)), mul(qGreen(p)), mul(qBlue(p)), mul(qAlpha(p)));
}

} // namespace

PicturePtr maskFromAlpha(const Picture& picture) {
    auto mask = Picture::create(picture.Width(), picture.Height());
    if (!mask) {
        return nullptr;
    }
    const QImage& source = picture.image();
    QImage& out = mask->image();
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int grey = 255 - qAlpha(in[x]);
            row[x] = qRgb(grey, grey, grey);
        }
    }
    return mask;
}

PicturePtr combinePictureWithMask(const Picture& picture) {
    auto mask = maskFromAlpha(picture);
    auto result = mask ? Picture::fromImage(picture.image().copy()) : nullptr;
    if (!result) {
        return nullptr;
    }
    // Opaque pixels must carry the unpremultiplied colours.
    QImage& out = result->image();
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // A fully transparent pixel unpremultiplies to 0 and so ends up opaque black; the
            // mask's white there is what hides it.
            row[x] = qUnpremultiply(row[x]) | 0xFF000000u;
        }
    }
    result->setMask(std::move(mask));
    return result;
}

QImage maskedImage(const Picture& picture, const QRect& area) {
    QImage piece = picture.image().copy(area);
    if (!picture.Mask() || piece.isNull()) {
        return piece;
    }
    QImage mask = picture.Mask()->image();
    // The loop below uses picture coordinates on the mask, so both must have one size.
    if (mask.size() != picture.image().size()) {
        mask = mask.scaled(picture.image().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (mask.format() != Picture::kFormat) {
        mask = mask.convertToFormat(Picture::kFormat);
    }
    if (mask.isNull()) {
        return piece;
    }
    for (int y = 0; y < piece.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(piece.scanLine(y));
        // The piece starts at (0, 0) but the mask covers the whole picture, hence the shift by
        // area's corner.
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(area.y() + y)) + area.x();
        for (int x = 0; x < piece.width(); ++x) {
            out[x] = withOpacity(out[x], 255 - qGray(m[x]));
        }
    }
    return piece;
}

} // namespace fw
