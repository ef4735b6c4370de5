#pragma once
// Picture effects: grayscale, colour shift, sepia, inversion, mirroring, 3x3 convolutions,
// Gaussian, motion, zoom and radial blur, masked blending, scaling and tinting.
//
// Rules shared by every operation here:
// - The source is never changed (FlipEffect excepted, which works in place). The result is a new
//   picture of the source's size (ScaleEffect excepted), without a mask of its own.
// - A nil source, an argument outside what an operation accepts, a mask of a size other than
//   the source's, or a result too large for memory gives nil. Nothing here throws.
// - A mask is nil (the whole picture) or a picture of the source's size: where it is black the
//   effect applies, where it is white the source's pixel is kept byte for byte, and a grey pixel
//   mixes the two in proportion to its brightness.
// - The alpha of every pixel is kept. Colour arithmetic runs on un-premultiplied values, each
//   channel limited to 0..255; for opaque pictures this is exact.

#include "platform/pictures/picture.h"

#include <QColor>
#include <QPoint>
#include <QSize>
#include <functional>
#include <optional>

namespace fw {

class GrayscaleEffect {
public:
    // The grey value of each type, from un-premultiplied red, green and blue.
    static constexpr int kAverage = 0;   // (R + G + B) / 3
    static constexpr int kLightness = 1; // (max + min) / 2
    static constexpr int kRec709 = 2;    // 0.2126 R + 0.7152 G + 0.0722 B
    static constexpr int kLuminance = 3; // 0.299 R + 0.587 G + 0.114 B, the photographic default

    // Any other type gives nil.
    static PicturePtr Apply(const PicturePtr& src, int grayscaleType = kLuminance,
                            const PicturePtr& mask = nullptr);
};

class ColorFilterEffect {
public:
    // Adds red, green and blue to their channels. Values beyond -255..255 act as -255 or 255.
    static PicturePtr Apply(const PicturePtr& src, int red, int green, int blue,
                            const PicturePtr& mask = nullptr);
};

class SepiaEffect {
public:
    static constexpr int kMinValue = 10;
    static constexpr int kMaxValue = 55;

    // Brown toning of the luminance grey Y: (Y + 2v, Y + v, Y). The value v is limited to
    // kMinValue..kMaxValue.
    static PicturePtr Apply(const PicturePtr& src, int value, const PicturePtr& mask = nullptr);
};

class InvertEffect {
public:
    // Every channel c becomes 255 - c.
    static PicturePtr Apply(const PicturePtr& src, const PicturePtr& mask = nullptr);
};

class FlipEffect {
public:
    // Mirrors the picture left to right in place, its own mask too when that has its size.
    // A nil picture is left alone.
    static void ApplyInPlaceHorizontal(const PicturePtr& src);
};

// 3x3 convolutions. Pixels beyond the edge repeat the edge pixel; results round to the nearest
// integer and are limited to 0..255.
class ConvolutionEffect {
public:
    // All nine weights 1 except the centre's, which is weight; divided by weight + 8. The weight
    // -8 would divide by zero and divides by 1 instead (the sum of the eight neighbours minus
    // eight times the centre). Weights beyond +-2^20 act as +-2^20, which gives the same result.
    static PicturePtr Smooth(const PicturePtr& src, int weight, const PicturePtr& mask = nullptr);
    // Centre 5, the four direct neighbours -1.
    static PicturePtr Sharpen(const PicturePtr& src, const PicturePtr& mask = nullptr);
    // Laplacian: centre 8, all eight neighbours -1; flat areas become black.
    static PicturePtr EdgeDetect(const PicturePtr& src, const PicturePtr& mask = nullptr);
    // Centre 9, all eight neighbours -1.
    static PicturePtr MeanRemoval(const PicturePtr& src, const PicturePtr& mask = nullptr);
    // Rows (-1 -1 0), (-1 0 1), (0 1 1) plus 128; flat areas become mid grey.
    static PicturePtr Emboss(const PicturePtr& src, const PicturePtr& mask = nullptr);
};

// Separable Gaussian blur: the kernel reaches Radius pixels to each side with a standard deviation
// of Radius / 2. A radius of 0 or less gives a copy; radii above kMaxRadius act as kMaxRadius.
class GaussianBlur {
public:
    static constexpr double kMaxRadius = 100;

    explicit GaussianBlur(double radius = 0) : Radius(radius) {}

    double Radius;

    PicturePtr ApplyEffect(const PicturePtr& src, const PicturePtr& mask = nullptr) const;
};

enum MotionBlurType : int { kLinearBlur = 0, kRadialBlur = 1, kZoomBlur = 2 };

// Called now and then with the fraction done, 0..1.
using EffectProgress = std::function<void(double)>;

// The average of repetitions + 1 samples of the source spread evenly on both sides of each pixel:
// - kLinearBlur: along the direction angle (degrees, 0 to the right, counter-clockwise), distance
//   pixels apart;
// - kRadialBlur: on the circle about the picture's centre, distance degrees apart;
// - kZoomBlur: on the line to the picture's centre, distance percent of the way to it apart.
// angle has no effect on the radial and zoom blur. Samples between pixels are bilinear, samples
// beyond the edge repeat the edge. repetitions 0 or distance 0 give a copy; repetitions above 64
// act as 64, distances above 10000 as 10000; a negative repetitions or distance, an angle or
// distance that is not finite, or another blurType give nil.
PicturePtr MotionBlur(const PicturePtr& src, int repetitions, double angle, double distance,
                      int blurType, const PicturePtr& mask = nullptr,
                      const EffectProgress& progress = nullptr);

class BlendEffect {
public:
    // The source with fillPicture blended in at opacity (limited to 0..1) where fillMask is black,
    // the rest unchanged. The fill picture is placed with its top-left corner at location
    // (default (0, 0)) and scaled to size first when one is given; parts beyond the source are
    // dropped; the fill picture's own transparency weakens it further. fillMask is nil (the whole
    // fill picture) or a picture of the fill picture's own size, scaled along with it; a mask of
    // another size gives nil, as does a nil fill picture or an empty size.
    static PicturePtr Apply(const PicturePtr& src, const PicturePtr& fillPicture, double opacity,
                            const PicturePtr& fillMask = nullptr,
                            const std::optional<QPoint>& location = std::nullopt,
                            const std::optional<QSize>& size = std::nullopt);
};

class ScaleEffect {
public:
    static constexpr int kMaxSide = 32767;

    // A new picture of exactly dstWidth x dstHeight, the proportions not kept: bilinear when
    // enlarging, averaging the covered pixels when shrinking. A size below 1 or above kMaxSide,
    // an empty source or a picture that cannot be made give nil.
    static PicturePtr BilinearScale(const PicturePtr& src, int dstWidth, int dstHeight);
};

// Greys each pixel with the weights base / 255 per channel, grey = R br/255 + G bg/255 + B bb/255
// (in doubles, dropping the fraction), then tints it: each channel becomes the integer part of
// grey x tint / 255, limited to 255. With the base RGB(120, 120, 120) white reaches 360, so a tint
// channel above 180 brightens light pixels to 255.
PicturePtr TintPicture(const PicturePtr& src, const QColor& base, const QColor& tint);

} // namespace fw
