/*
 * Restricts picture filters to a frame along the edges. Most functions build a mask of the
 * picture's size, run a platform effect through it and hand the outcome to keepResult, which
 * settles what the caller's pointer holds. The colour tint instead tests each pixel against the
 * band and writes into the picture itself. Mask and pixel test express the same band, so their
 * edge arithmetic must stay in step.
 */
#include "shared/filters/borderfilters.h"

#include "shared/filters/filterranges.h"
#include "shared/filters/filterresult.h"

#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/pictures/effects.h"
#include "platform/pictures/graphics.h"

#include <QImage>
#include <algorithm>

namespace Filters {

bool inBorderBand(int x, int y, int width, int height, int left, int right, int top, int bottom) {
    // In 64 bits so that huge sizes cannot overflow the edge arithmetic.
    const qint64 lastX = qint64(width) - 1 - right;
    const qint64 lastY = qint64(height) - 1 - bottom;
    // Width 100 with right 10 gives lastX 89, so columns 90 to 99 are band. A size of 0 puts lastX
    // on the last column, and no x passes it.
    return x < left || x > lastX || y < top || y > lastY;
}

fw::PicturePtr bandMask(int width, int height, int left, int right, int top, int bottom) {
    auto mask = std::make_shared<fw::Picture>(width, height);
    fw::Graphics& g = mask->graphics();
    g.ForeColor = QColor(0, 0, 0);
    // Starts as all band; the inside is then painted over it, so skipping that step leaves the
    // whole picture as band.
    g.FillRect(0, 0, width, height);
    // Widened to 64 bits before subtracting, since the sizes come from profile texts and may be
    // huge.
    const qint64 insideW = qint64(width) - left - right;
    const qint64 insideH = qint64(height) - top - bottom;
    // When opposite sizes meet or overlap there is no inside left to paint white.
    if (insideW > 0 && insideH > 0) {
        // The inside clipped to the picture; negative sizes reach past the edge.
        const int x0 = std::max(left, 0);
        const int y0 = std::max(top, 0);
        // The right and bottom edges are exclusive. For 100 x 80 with left 10, right 20, top 5 and
        // bottom 5 the white area starts at (10, 5), ends before (80, 75) and measures 70 x 70.
        const int x1 = int(std::min<qint64>(width, qint64(width) - right));
        const int y1 = int(std::min<qint64>(height, qint64(height) - bottom));
        g.ForeColor = QColor(255, 255, 255);
        g.FillRect(x0, y0, x1 - x0, y1 - y0);
    }
    return mask;
}

fw::PicturePtr bandMaskFor(const fw::PicturePtr& picture, int left, int right, int top,
                           int bottom) {
    // A nil picture raises here, before any filter runs, because the callers build the mask first.
    const fw::Picture& p = fw::deref(picture, "border band: no picture");
    return bandMask(p.Width(), p.Height(), left, right, top, bottom);
}

void grayscaleBorder(const QString& /*unused*/, int left, int right, int top, int bottom,
                     fw::PicturePtr& picture) {
    const auto mask = bandMaskFor(picture, left, right, top, bottom);
    // The effect reads the current picture and the mask limits it to the band; keepResult leaves
    // the picture as it was when no result was made. The other masked filters follow the same
    // pattern.
    keepResult(picture, fw::GrayscaleEffect::Apply(picture, fw::GrayscaleEffect::kLuminance, mask));
}

void imageTintBorder(const QString& red, const QString& green, const QString& blue, int left,
                     int right, int top, int bottom, fw::PicturePtr& picture) {
    // The three level texts are turned into numbers first; the mask plays no part in that.
    const int r = shiftLevel(red);
    const int g = shiftLevel(green);
    const int b = shiftLevel(blue);
    const auto mask = bandMaskFor(picture, left, right, top, bottom);
    keepResult(picture, fw::ColorFilterEffect::Apply(picture, r, g, b, mask));
}

void SepiaBorder(int value, int left, int right, int top, int bottom, fw::PicturePtr& picture) {
    const auto mask = bandMaskFor(picture, left, right, top, bottom);
    keepResult(picture, fw::SepiaEffect::Apply(picture, sepiaStrength(value), mask));
}

void blurBorder(int /*unused1*/, int /*unused2*/, int left, int right, int top, int bottom,
                fw::PicturePtr& picture) {
    const auto mask = bandMaskFor(picture, left, right, top, bottom);
    // The strength is fixed: "Zoom Blur:20" and "Zoom Blur:4" give the same band.
    keepResult(picture, fw::MotionBlur(picture, 4, 0.0, 1, fw::kZoomBlur, mask));
}

void RadialBlurBorder(int /*unused1*/, int /*unused2*/, int left, int right, int top, int bottom,
                      fw::PicturePtr& picture) {
    const auto mask = bandMaskFor(picture, left, right, top, bottom);
    // Same fixed settings as the zoom blur; only the blur kind differs.
    keepResult(picture, fw::MotionBlur(picture, 4, 0.0, 1, fw::kRadialBlur, mask));
}

void edgeDetectBorder(int left, int right, int top, int bottom, fw::PicturePtr& picture) {
    const auto mask = bandMaskFor(picture, left, right, top, bottom);
    keepResult(picture, fw::ConvolutionEffect::EdgeDetect(picture, mask));
}

void SharpenBorder(int left, int right, int top, int bottom, fw::PicturePtr& picture) {
    const auto mask = bandMaskFor(picture, left, right, top, bottom);
    keepResult(picture, fw::ConvolutionEffect::Sharpen(picture, mask));
}

void smoothBorder(int weight, int left, int right, int top, int bottom, fw::PicturePtr& picture) {
    const auto mask = bandMaskFor(picture, left, right, top, bottom);
    // The weight is passed on as given, unlike the sepia and Gaussian values, which are first
    // brought into range.
    keepResult(picture, fw::ConvolutionEffect::Smooth(picture, weight, mask));
}

void embossBorder(int left, int right, int top, int bottom, fw::PicturePtr& picture) {
    const auto mask = bandMaskFor(picture, left, right, top, bottom);
    keepResult(picture, fw::ConvolutionEffect::Emboss(picture, mask));
}

void inverseBorder(int left, int right, int top, int bottom, fw::PicturePtr& picture) {
    const auto mask = bandMaskFor(picture, left, right, top, bottom);
    keepResult(picture, fw::InvertEffect::Apply(picture, mask));
}

void meanBorder(int left, int right, int top, int bottom, fw::PicturePtr& picture) {
    const auto mask = bandMaskFor(picture, left, right, top, bottom);
    keepResult(picture, fw::ConvolutionEffect::MeanRemoval(picture, mask));
}

void gaussianBorder(int radius, int left, int right, int top, int bottom, fw::PicturePtr& picture) {
    const auto mask = bandMaskFor(picture, left, right, top, bottom);
    // The blur object holds only the radius, so it is made afresh for each call.
    const fw::GaussianBlur blur(gaussianRadius(radius));
    keepResult(picture, blur.ApplyEffect(picture, mask));
}

void imageColorAdjustBorder(const QColor& colour, int left, int right, int top, int bottom,
                            fw::PicturePtr& picture) {
    // Works on the picture object itself, so whoever else shares that object sees the tint as
    // well.
    QImage& image = fw::deref(picture, "border band: no picture").image();
    const double tr = colour.red() / 255.0;
    const double tg = colour.green() / 255.0;
    const double tb = colour.blue() / 255.0;
    // One weight serves all three channels. They sum to more than 1, so the grey can exceed 255.
    const double w = kTintGrey / 255.0;
    const int width = image.width();
    const int height = image.height();
    const auto channel = [](double v) {
        // Only an upper limit is needed, as neither grey nor tint can be negative. It comes after
        // the tint: white gives a grey near 360, which a tint channel of 128 brings down to 180;
        // limiting the grey first would give 128.
        return std::min(fw::truncToInt(v), 255);
    };
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Inside pixels are skipped before any conversion, so they keep their exact stored
            // values.
            if (!inBorderBand(x, y, width, height, left, right, top, bottom)) {
                continue;
            }
            // Pixels are stored premultiplied; the tint needs the real channel values, and the
            // result is multiplied back with the unchanged alpha.
            const QRgb p = qUnpremultiply(row[x]);
            // For a pixel of 100, 100, 100 the sum is 141.2 and the grey 141; a tint channel of
            // 128 then gives 70.
            const int grey = fw::truncToInt((w * qRed(p) + w * qGreen(p)) + w * qBlue(p));
            row[x] = qPremultiply(
                qRgba(channel(grey * tr), channel(grey * tg), channel(grey * tb), qAlpha(p)));
        }
    }
}

} // namespace Filters
