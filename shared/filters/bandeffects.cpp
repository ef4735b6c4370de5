/*
 * Turns the profile's size texts into four band sizes and carries out effect calls on that band.
 * Each call is passed to the matching border filter with the same sizes and the same picture
 * reference, so every filter works on the result of the one before.
 */
#include "shared/filters/bandeffects.h"

#include "shared/filters/borderfilters.h"

#include "platform/core/conversions.h"

namespace Filters {

BandSizes borderBandSizes(const QString& left, const QString& right, const QString& top,
                          const QString& bottom, bool overscale, const QString& margin) {
    // The size is truncated before the margin is added, then the sum is truncated again: "10.7"
    // with margin "2.5" becomes 10, then 12.5, then 12. Adding first would give 13.
    const auto size = [&](const QString& text) {
        const int value = fw::truncToInt(fw::Val(text));
        return overscale ? fw::truncToInt(value + fw::Val(margin)) : value;
    };
    return {size(left), size(right), size(top), size(bottom)};
}

// Keeps a reference to the caller's pointer, which must outlive this object; a filter that swaps
// the picture swaps it for the caller too.
BandEffects::BandEffects(fw::PicturePtr& picture, BandSizes band)
    : picture_(picture), band_(band) {}

void BandEffects::applyEffect(const EffectCall& call) {
    const int l = band_.left, r = band_.right, t = band_.top, b = band_.bottom;
    switch (call.effect) {
    case Effect::Grayscale:
        grayscaleBorder(QString(), l, r, t, b, picture_);
        break;
    case Effect::Sepia:
        SepiaBorder(call.value, l, r, t, b, picture_);
        break;
    case Effect::ZoomBlur:
        // The entry's number is passed on for both blurs, but the band filters ignore it.
        blurBorder(call.value, 1, l, r, t, b, picture_);
        break;
    case Effect::RadialBlur:
        RadialBlurBorder(call.value, 1, l, r, t, b, picture_);
        break;
    // An explicit no-op, so a flip call that does reach this sink leaves the picture alone.
    case Effect::RandomHFlip:
        break;
    case Effect::Pixelate:
        PixelateBorder(call.value, l, r, t, b, picture_);
        break;
    case Effect::EdgeDetect:
        edgeDetectBorder(l, r, t, b, picture_);
        break;
    case Effect::OilPaint:
        oilPaintBorder(call.value, l, r, t, b, picture_);
        break;
    case Effect::Sharpen:
        SharpenBorder(l, r, t, b, picture_);
        break;
    case Effect::Smooth:
        smoothBorder(call.value, l, r, t, b, picture_);
        break;
    case Effect::Emboss:
        embossBorder(l, r, t, b, picture_);
        break;
    case Effect::InverseColour:
        inverseBorder(l, r, t, b, picture_);
        break;
    case Effect::MeanRemoval:
        meanBorder(l, r, t, b, picture_);
        break;
    case Effect::GaussianBlur:
        gaussianBorder(call.value, l, r, t, b, picture_);
        break;
    }
}

void BandEffects::shiftLevels(const QString& red, const QString& green, const QString& blue) {
    imageTintBorder(red, green, blue, band_.left, band_.right, band_.top, band_.bottom, picture_);
}

void BandEffects::tintColour(const QColor& tint) {
    imageColorAdjustBorder(tint, band_.left, band_.right, band_.top, band_.bottom, picture_);
}

} // namespace Filters
