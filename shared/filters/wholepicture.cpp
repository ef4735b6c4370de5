/*
 * Applies one effect to a whole picture per function, mostly by limiting the arguments, calling
 * the platform's effect and passing its result to keepResult, which ignores a null one. FlipH and
 * cropImage bypass that helper: the first alters the existing picture, the second builds a new
 * canvas. No state is kept between calls, so filters can be chained in any order.
 */
#include "shared/filters/filterranges.h"
#include "shared/filters/filterresult.h"
#include "shared/filters/filters.h"

#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/pictures/effects.h"
#include "platform/pictures/graphics.h"

#include <memory>

namespace Filters {

// Truncation comes before the limit: "12.9" gives 12, "300" gives 255 and "-300" gives -255.
int shiftLevel(const QString& text) {
    return std::clamp(fw::truncToInt(fw::Val(text)), -kLevelLimit, kLevelLimit);
}

void grayscalePicture(const QString& /*unused*/, fw::PicturePtr& picture) {
    keepResult(picture, fw::GrayscaleEffect::Apply(picture, fw::GrayscaleEffect::kLuminance));
}

void SepiaPicture(int strength, fw::PicturePtr& picture) {
    keepResult(picture, fw::SepiaEffect::Apply(picture, sepiaStrength(strength)));
}

// Shares its fixed settings with RadialBlurPicture; only the last argument tells the two apart.
void blurPicture(int /*unused1*/, int /*unused2*/, fw::PicturePtr& picture) {
    keepResult(picture, fw::MotionBlur(picture, 4, 0.0, 1, fw::kZoomBlur));
}

void RadialBlurPicture(int /*unused1*/, int /*unused2*/, fw::PicturePtr& picture) {
    keepResult(picture, fw::MotionBlur(picture, 4, 0.0, 1, fw::kRadialBlur));
}

// There is no new picture to store here, so other holders of the same picture see it mirrored too.
void FlipH(fw::PicturePtr& picture) {
    fw::FlipEffect::ApplyInPlaceHorizontal(picture);
}

void edgeDetectPicture(fw::PicturePtr& picture) {
    keepResult(picture, fw::ConvolutionEffect::EdgeDetect(picture));
}

void SharpenPicture(fw::PicturePtr& picture) {
    keepResult(picture, fw::ConvolutionEffect::Sharpen(picture));
}

void smoothPicture(int weight, fw::PicturePtr& picture) {
    keepResult(picture, fw::ConvolutionEffect::Smooth(picture, weight));
}

void embossPicture(fw::PicturePtr& picture) {
    keepResult(picture, fw::ConvolutionEffect::Emboss(picture));
}

void inversePicture(fw::PicturePtr& picture) {
    keepResult(picture, fw::InvertEffect::Apply(picture));
}

void meanPicture(fw::PicturePtr& picture) {
    keepResult(picture, fw::ConvolutionEffect::MeanRemoval(picture));
}

void GaussianPicture(int radius, fw::PicturePtr& picture) {
    const int r = gaussianRadius(radius);
    const fw::GaussianBlur blur(r);
    keepResult(picture, blur.ApplyEffect(picture));
}

void ImageTint(const QString& red, const QString& green, const QString& blue,
               fw::PicturePtr& picture) {
    keepResult(picture, fw::ColorFilterEffect::Apply(picture, shiftLevel(red), shiftLevel(green),
                                                     shiftLevel(blue)));
}

void imageColorAdjust(const QColor& colour, fw::PicturePtr& picture) {
    keepResult(picture, fw::TintPicture(picture, QColor(kTintGrey, kTintGrey, kTintGrey), colour));
}

// A null picture throws before the canvas is made. The source reference points into the caller's
// picture, so that pointer is replaced only after drawing.
void cropImage(fw::PicturePtr& picture, int width, int height) {
    const fw::Picture& source = fw::deref(picture, "cropImage: no picture");
    auto canvas = std::make_shared<fw::Picture>(width, height);
    // A source 160 wide on a canvas of 100 gives 50 - 80 = -30, losing 30 columns on each side.
    const int x = fw::truncToInt(width / 2.0 - source.Width() / 2.0);
    const int y = fw::truncToInt(height / 2.0 - source.Height() / 2.0);
    canvas->graphics().DrawPicture(source, x, y);
    picture = std::move(canvas);
}

} // namespace Filters
