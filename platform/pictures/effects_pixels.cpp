/*
 * Brings an effect's input in and its result out. prepare keeps a premultiplied source for mixing
 * and an un-premultiplied one for the effect to read, and finish premultiplies the result, applies
 * the mask and wraps it as a picture. The same EffectInput has to reach finish, which reads its
 * source and mask again. Failed allocations in prepare and newStraight are thrown, for guarded to
 * turn into nil.
 */
#include "platform/pictures/effects_pixels.h"

namespace fw::effects_detail {

namespace {

inline int mixByte(int effect, int source, int keep) {
    // The 127 rounds to nearest: effect 200, source 100 and keep 64 give (38200 + 6400 + 127) /
    // 255 = 175.
    return (effect * (255 - keep) + source * keep + 127) / 255;
}

void applyMask(QImage& out, const QImage& source, const QImage& mask) {
    for (int y = 0; y < out.height(); ++y) {
        QRgb* o = rowOf(out, y);
        const QRgb* s = rowOf(source, y);
        const QRgb* m = rowOf(mask, y);
        for (int x = 0; x < out.width(); ++x) {
            const int keep = keepLevel(m[x]);
            if (keep == 0) {
                continue;
            }
            if (keep == 255) {
                o[x] = s[x];
                continue;
            }
            o[x] = qRgba(
                mixByte(qRed(o[x]), qRed(s[x]), keep), mixByte(qGreen(o[x]), qGreen(s[x]), keep),
                mixByte(qBlue(o[x]), qBlue(s[x]), keep), mixByte(qAlpha(o[x]), qAlpha(s[x]), keep));
        }
    }
}

} // namespace

std::optional<EffectInput> prepare(const PicturePtr& src, const PicturePtr& mask) {
    if (!src) {
        return std::nullopt;
    }
    EffectInput in;
    const QImage& image = src->image();
    // A picture with a null image is no error: the images stay null and finish returns an empty
    // picture.
    if (!image.isNull()) {
        in.source = inPictureFormat(image);
        in.straight = in.source.convertToFormat(QImage::Format_ARGB32);
        if (in.source.isNull() || in.straight.isNull()) {
            throw std::bad_alloc();
        }
    }
    if (mask) {
        if (mask->Width() != src->Width() || mask->Height() != src->Height()) {
            return std::nullopt;
        }
        const QImage& m = mask->image();
        if (!m.isNull()) {
            in.mask = inPictureFormat(m);
            if (in.mask.isNull()) {
                throw std::bad_alloc();
            }
        }
    }
    return in;
}

QImage newStraight(const EffectInput& in) {
    QImage out(in.straight.size(), QImage::Format_ARGB32);
    // A null image is expected for an empty input; only for a real size does it mean a failed
    // allocation.
    if (out.isNull() && !in.straight.isNull()) {
        throw std::bad_alloc();
    }
    return out;
}

PicturePtr finish(QImage straightResult, const EffectInput& in) {
    if (straightResult.isNull()) {
        return Picture::create(0, 0);
    }
    // Must come before applyMask, which mixes with the premultiplied source.
    QImage out = std::move(straightResult).convertToFormat(Picture::kFormat);
    if (out.isNull()) {
        return nullptr;
    }
    if (!in.mask.isNull()) {
        applyMask(out, in.source, in.mask);
    }
    return Picture::fromImage(std::move(out));
}

} // namespace fw::effects_detail
