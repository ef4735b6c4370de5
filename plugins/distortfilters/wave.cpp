/*
 * Builds a new 32-bit picture by looking up, for each target pixel, a displaced source pixel. Wave
 * checks and locks the source, then WaveCode prepares the result and mask and walks the rows,
 * using waveCoordinate to turn displaced positions into indexes. Positions outside the source take
 * the background colour, and the mask is mixed in last.
 */
#include "plugins/distortfilters/wave.h"

#include <cmath>

namespace slplugin {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPerPixel = 0.0078125; // 1 / 128

} // namespace

bool waveCoordinate(double value, int& out) {
    const double t = std::trunc(value);
    // Tested before the cast, because converting a double outside the int range is undefined.
    // Truncation means -0.5 becomes 0 and still counts as inside, while -1.0 stays outside; out is
    // left alone on failure.
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) { // also false for NaN
        return false;
    }
    out = static_cast<int>(t);
    return true;
}

SkyloomPicture* WaveCode(const EBitmap& src, double waves, Rgb back, SkyloomPicture* mask,
                         SkyloomOnProgressFn proc, SkyloomObject* progress) {
    const int width = src.width();
    const int height = src.height();
    NewPicture picture(width, height, 32);
    EBitmap result;
    if (!LockNewResult(picture, result, width, height, 32)) {
        return nullptr;
    }
    EBitmap maskView;
    if (mask) {
        if (!LockEPixels(mask, maskView)) {
            return nullptr;
        }
        if (!maskFits(maskView, src)) {
            UnlockEPixels(maskView);
            return finishUnwritten(result, picture, height, proc, progress);
        }
    }
    for (int y = 0; y < height; ++y) {
        // Depends only on the row, so it is computed once per row. With waves = 10, row 32 is a
        // quarter period, the sine is 1 and the row reads 10 pixels further right.
        const double dx = waves * std::sin(y * kTwoPi * kPerPixel);
        for (int x = 0; x < width; ++x) {
            // Column 0 has cosine 1, so with waves = 10 the pixel (0, 32) reads the source at (10,
            // 42), or takes the background when the source has no such pixel.
            const double dy = std::cos(x * kTwoPi * kPerPixel) * waves;
            int sx = 0;
            int sy = 0;
            std::uint8_t* out = result.colour(x, y);
            // The bounds are tested only after both conversions succeed, so an infinite or NaN
            // waves ends in the background colour instead of a bad index.
            if (waveCoordinate(x + dx, sx) && waveCoordinate(y + dy, sy) && sx >= 0 && sx < width &&
                sy >= 0 && sy < height) {
                const std::uint8_t* s = src.colour(sx, sy);
                out[0] = s[0];
                out[1] = s[1];
                out[2] = s[2];
            } else {
                out[0] = back.r;
                out[1] = back.g;
                out[2] = back.b;
            }
            if (mask) {
                // Mixes with the undisplaced source pixel at (x, y), so the picture stays in place
                // where the mask is bright.
                mixMask(out, src.colour(x, y), maskView.colour(x, y));
            }
        }
        if (y % 40 == 0) {
            reportProgress(proc, progress, y, height);
        }
    }
    UnlockEPixels(maskView);
    return FinishPictureManipulation(result, picture, height, proc, progress);
}

extern "C" SkyloomPicture* Wave(SkyloomPicture* src, double waves, std::uint32_t backColor,
                                SkyloomPicture* mask, SkyloomObject* progress) {
    try {
        const Rgb back = colourArgument(backColor);
        if (!src) {
            return nullptr;
        }
        EBitmap source;
        if (!LockEPixels(src, source)) {
            return nullptr;
        }
        const SkyloomOnProgressFn proc = GetProgressProc(progress);
        // The result is made with depth 32 and pixels are copied channel by channel, so other
        // source depths are refused here; the view's destructor unlocks the source.
        if (source.depth() != 32) {
            return nullptr;
        }
        // The source stays locked until the result is finished; the view unlocks it last.
        return WaveCode(source, waves, back, mask, proc, progress);
    } catch (...) {
        return nullptr;
    }
}

} // namespace slplugin
