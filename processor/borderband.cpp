#include "processor/borderband.h"

#include "processor/filters/borderfilters.h"
#include "processor/overlays.h"
#include "processor/overlaystate.h"

#include "platform/conversions.h"

namespace slproc {

BandSizes borderBandSizes(const QString& left, const QString& right, const QString& top,
                          const QString& bottom, bool overscale, const QString& margin) {
    const auto size = [&](const QString& text) {
        const int value = fw::truncToInt(fw::Val(text));
        return overscale ? fw::truncToInt(value + fw::Val(margin)) : value;
    };
    return {size(left), size(right), size(top), size(bottom)};
}

BandSizes profileBandSizes() {
    using namespace Module1;
    return borderBandSizes(spnImageBorderSizeLeft, spnImageBorderSizeRight, spnImageBorderSizeTop,
                           spnImageBorderSizeBottom, chkMultiOverscale, txtMultiOverscale);
}

BandEffects::BandEffects(fw::PicturePtr& picture, BandSizes band)
    : picture_(picture), band_(band) {}

void BandEffects::applyEffect(const EffectCall& call) {
    const int l = band_.left, r = band_.right, t = band_.top, b = band_.bottom;
    switch (call.effect) {
    case Effect::Grayscale:
        Filters::grayscaleBorder(QString(), l, r, t, b, picture_);
        break;
    case Effect::Sepia:
        Filters::SepiaBorder(call.value, l, r, t, b, picture_);
        break;
    case Effect::ZoomBlur:
        Filters::blurBorder(call.value, 1, l, r, t, b, picture_);
        break;
    case Effect::RadialBlur:
        Filters::RadialBlurBorder(call.value, 1, l, r, t, b, picture_);
        break;
    case Effect::RandomHFlip:
        break;
    case Effect::Pixelate:
        Filters::PixelateBorder(call.value, l, r, t, b, picture_);
        break;
    case Effect::EdgeDetect:
        Filters::edgeDetectBorder(l, r, t, b, picture_);
        break;
    case Effect::OilPaint:
        Filters::oilPaintBorder(call.value, l, r, t, b, picture_);
        break;
    case Effect::Sharpen:
        Filters::SharpenBorder(l, r, t, b, picture_);
        break;
    case Effect::Smooth:
        Filters::smoothBorder(call.value, l, r, t, b, picture_);
        break;
    case Effect::Emboss:
        Filters::embossBorder(l, r, t, b, picture_);
        break;
    case Effect::InverseColour:
        Filters::inverseBorder(l, r, t, b, picture_);
        break;
    case Effect::MeanRemoval:
        Filters::meanBorder(l, r, t, b, picture_);
        break;
    case Effect::GaussianBlur:
        Filters::gaussianBorder(call.value, l, r, t, b, picture_);
        break;
    }
}

void BandEffects::shiftLevels(const QString& red, const QString& green, const QString& blue) {
    Filters::imageTintBorder(red, green, blue, band_.left, band_.right, band_.top, band_.bottom,
                             picture_);
}

void BandEffects::tintColour(const QColor& tint) {
    Filters::imageColorAdjustBorder(tint, band_.left, band_.right, band_.top, band_.bottom,
                                    picture_);
}

} // namespace slproc

namespace slproc::Module1 {

void processImageBorder(int monitor) {
    fw::PicturePtr picture = monitorPicture(monitor);
    BandEffects effects(picture, profileBandSizes());
    EffectChain chain;
    chain.list = cboImageBorder;
    chain.red = spnImageBorderRed;
    chain.green = spnImageBorderGreen;
    chain.blue = spnImageBorderBlue;
    chain.tint = colBorderTint;
    chain.shiftAndTint = chkImageBorder;
    chain.rules.randomFlip = false;
    runEffectChain(chain, effects);
    imageStore[static_cast<std::size_t>(monitor)] = picture;
}

} // namespace slproc::Module1
