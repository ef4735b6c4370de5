// Scaling to an exact size.

#include "platform/pictures/effects.h"
#include "platform/pictures/effects_pixels.h"

namespace fw {

using namespace effects_detail;

PicturePtr ScaleEffect::BilinearScale(const PicturePtr& src, int dstWidth, int dstHeight) {
    if (!src || src->image().isNull() || dstWidth < 1 || dstHeight < 1 || dstWidth > kMaxSide ||
        dstHeight > kMaxSide) {
        return nullptr;
    }
    return guarded([&]() -> PicturePtr {
        // Qt's smooth scaling interpolates bilinearly when enlarging and averages the covered
        // source pixels when shrinking, on premultiplied values, so edges do not bleed colour.
        QImage scaled =
            inPictureFormat(src->image())
                .scaled(dstWidth, dstHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.isNull() || scaled.width() != dstWidth || scaled.height() != dstHeight) {
            return nullptr;
        }
        return Picture::fromImage(std::move(scaled));
    });
}

} // namespace fw
