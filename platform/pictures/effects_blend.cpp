// Masked blending of a fill picture into a source.

#include "platform/pictures/effects.h"
#include "platform/pictures/effects_pixels.h"

#include <QRect>
#include <cmath>

namespace fw {

using namespace effects_detail;

namespace {

// An opaque pixel is the same in both forms, so only translucent ones pay for the division.
inline QRgb straightOf(QRgb premultiplied) {
    return qAlpha(premultiplied) == 255 ? premultiplied : qUnpremultiply(premultiplied);
}

// Weight 65536 lands exactly on to and 0 on from; adding 32768 rounds to nearest. From 200 to 100
// at 32768 the shifted sum is -49.5, floored to -50, giving 150.
inline int towards(int from, int to, int weight16) {
    return from + (((to - from) * weight16 + 32768) >> 16);
}

PicturePtr blend(const PicturePtr& src, const PicturePtr& fillPicture, double opacity,
                 const PicturePtr& fillMask, const std::optional<QPoint>& location,
                 const std::optional<QSize>& size) {
    auto in = prepare(src, nullptr);
    if (!in || !fillPicture) {
        return nullptr;
    }
    // Checked before any scaling: both images are later resized alike, so one offset fx indexes
    // them both.
    if (fillMask && (fillMask->Width() != fillPicture->Width() ||
                     fillMask->Height() != fillPicture->Height())) {
        return nullptr;
    }
    QImage fill = inPictureFormat(fillPicture->image());
    QImage mask = fillMask ? inPictureFormat(fillMask->image()) : QImage();
    if (size && *size != fill.size()) {
        if (size->isEmpty() || size->width() > ScaleEffect::kMaxSide ||
            size->height() > ScaleEffect::kMaxSide) {
            return nullptr;
        }
        // A null fill skips scaling and later gives an empty area, so the source comes back
        // unchanged.
        if (!fill.isNull()) {
            fill = fill.scaled(*size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (!mask.isNull()) {
                mask = mask.scaled(*size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
            if (fill.isNull() || (fillMask && mask.isNull())) {
                return nullptr;
            }
        }
    }
    // A deep copy of the stored premultiplied pixels: src stays untouched, and pixels the loop
    // skips keep their exact bytes.
    QImage out = in->source.copy();
    if (out.isNull()) {
        return Picture::create(src->Width(), src->Height());
    }
    // NaN and negative opacities blend nothing.
    const double level = opacity > 0 ? std::min(opacity, 1.0) : 0.0;
    // Fixed point with 65536 as full strength; opacity 0.5 becomes 32768.
    const int opacity16 = static_cast<int>(std::lround(level * 65536));
    const QPoint at = location.value_or(QPoint(0, 0));
    // Clipping here keeps every row and column index valid in both images. A 50-wide fill at x =
    // -10 covers columns 0 to 39 and is read from fx = 10.
    const QRect area = QRect(at, fill.size()).intersected(out.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* o = rowOf(out, y);
        const QRgb* f = rowOf(fill, y - at.y());
        const QRgb* m = mask.isNull() ? nullptr : rowOf(mask, y - at.y());
        for (int x = area.left(); x <= area.right(); ++x) {
            const int fx = x - at.x();
            int weight = opacity16;
            if (m) {
                const int keep = keepLevel(m[fx]);
                // White (255) brings the weight to 0 and black (0) leaves it as it was; 32768 with
                // a keep of 55 becomes 25700.
                weight =
                    static_cast<int>((static_cast<int64_t>(weight) * (255 - keep) + 127) / 255);
            }
            const int fa = qAlpha(f[fx]);
            if (fa != 255) {
                weight = (weight * fa + 127) / 255;
            }
            // Leaving early spares a translucent pixel the unpremultiply and premultiply round
            // trip, whose rounding could alter its colour.
            if (weight == 0) {
                continue;
            }
            const QRgb s = straightOf(o[x]);
            const QRgb fs = straightOf(f[fx]);
            // Colours mix un-premultiplied, and the alpha is the source's: the fill's alpha has
            // already gone into the weight.
            const QRgb mixed =
                qRgba(towards(qRed(s), qRed(fs), weight), towards(qGreen(s), qGreen(fs), weight),
                      towards(qBlue(s), qBlue(fs), weight), qAlpha(s));
            o[x] = qAlpha(s) == 255 ? mixed : qPremultiply(mixed);
        }
    }
    return Picture::fromImage(std::move(out));
}

} // namespace

PicturePtr BlendEffect::Apply(const PicturePtr& src, const PicturePtr& fillPicture, double opacity,
                              const PicturePtr& fillMask, const std::optional<QPoint>& location,
                              const std::optional<QSize>& size) {
    return guarded([&] { return blend(src, fillPicture, opacity, fillMask, location, size); });
}

} // namespace fw
