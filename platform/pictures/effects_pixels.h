#pragma once
// Row-level helpers shared by the picture effects (not part of the framework's interface).

#include "platform/pictures/picture.h"

#include <QImage>
#include <QRgb>
#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <utility>

namespace fw::effects_detail {

// The images an effect works from.
struct EffectInput {
    QImage source;   // the source as it is (Picture::kFormat), the mask's "keep" side
    QImage straight; // un-premultiplied private copy (Format_ARGB32), what the effect reads
    QImage mask;     // null for no mask, else the source's size in Picture::kFormat
};

// Checks the source and the mask; nullopt for a nil source or a mask of another size.
std::optional<EffectInput> prepare(const PicturePtr& src, const PicturePtr& mask);

// Premultiplies the effect's un-premultiplied result, mixes it with the source where the mask
// is not black, and wraps it as a picture. A null result stands for an empty source.
PicturePtr finish(QImage straightResult, const EffectInput& in);

// A new un-premultiplied image of the input's size; throws std::bad_alloc when it cannot be made.
QImage newStraight(const EffectInput& in);

// How much of the source a mask pixel keeps: 0 (black, all effect) to 255 (white, all source).
inline int keepLevel(QRgb m) {
    return (qRed(m) * 77 + qGreen(m) * 150 + qBlue(m) * 29 + 128) >> 8;
}

// The image in Picture::kFormat, shared when it is in that format already; null when it cannot
// be converted.
inline QImage inPictureFormat(const QImage& image) {
    return image.format() == Picture::kFormat ? image : image.convertToFormat(Picture::kFormat);
}

inline int clamp255(int v) {
    return std::clamp(v, 0, 255);
}

inline QRgb packStraight(int r, int g, int b, int alpha) {
    return qRgba(clamp255(r), clamp255(g), clamp255(b), alpha);
}

inline QRgb* rowOf(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}
inline const QRgb* rowOf(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// Runs op(r, g, b) on every un-premultiplied pixel; op changes the channels it is given, which
// are limited to 0..255 afterwards.
template <typename Op> PicturePtr mapColours(const PicturePtr& src, const PicturePtr& mask, Op op) {
    auto in = prepare(src, mask);
    if (!in) {
        return nullptr;
    }
    QImage out = std::move(in->straight); // a private copy already
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = rowOf(out, y);
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = row[x];
            int r = qRed(p), g = qGreen(p), b = qBlue(p);
            op(r, g, b);
            row[x] = packStraight(r, g, b, qAlpha(p));
        }
    }
    return finish(std::move(out), *in);
}

// Runs fill(in, out) with a new un-premultiplied image of the input's size, which fill writes
// whole, and finishes the result. A nil source gives nil; an empty source an empty picture,
// without fill.
template <typename Fill>
PicturePtr withNewStraight(const PicturePtr& src, const PicturePtr& mask, Fill fill) {
    auto in = prepare(src, mask);
    if (!in) {
        return nullptr;
    }
    QImage out = newStraight(*in);
    if (!out.isNull()) {
        fill(std::as_const(*in), out);
    }
    return finish(std::move(out), *in);
}

// Turns a failed allocation (or a failure of a progress handler) inside an effect into a nil
// result.
template <typename F> PicturePtr guarded(F&& f) noexcept {
    try {
        return f();
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace fw::effects_detail
