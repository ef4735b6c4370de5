/*
 * Builds a new picture from the source, pixel by pixel, copying green and blue and replacing red
 * only where the mask's red byte is 0. The entry point checks the arguments, locks source and
 * mask, then creates and locks the result; redEyeRed decides on each marked pixel from its own
 * three values. A refused argument, a failed lock or an exception gives null.
 */
#include "plugins/paintfilters/redeye.h"

#include "plugins/common/epixels.h"

#include <algorithm>

namespace slplugin {
namespace {

constexpr double kRedWeight = 0.5133333;
constexpr double kBlueWeight = 0.1933333;
constexpr double kDivisor = 1.0266666;

} // namespace

// A larger threshold lets more pixels through: at 255 every pixel passes, and below -130 none
// does, because rw is at most 130. With r 200, g 60, b 50 and threshold 0, rw is 102 and bw is 9,
// both tests hold, and the red becomes 69 / 1.0266666, truncated to 67.
std::uint8_t redEyeRed(int r, int g, int b, int threshold) {
    const int rw = static_cast<int>(r * kRedWeight);
    const int bw = static_cast<int>(b * kBlueWeight);
    if (rw >= g - threshold && rw >= bw - threshold) {
        // Above 255 only for thresholds of 84 or more; the byte can't hold more.
        return static_cast<std::uint8_t>(std::min(255, static_cast<int>((bw + g) / kDivisor)));
    }
    return static_cast<std::uint8_t>(r);
}

extern "C" SkyloomPicture* RedEyeReduction(SkyloomPicture* p, std::int32_t threshold,
                                           SkyloomPicture* mask, SkyloomObject* progress) {
    try {
        // The mask is required here, whereas RankOrderFilter also runs without one.
        if (threshold < -255 || threshold > 255 || !p || !mask) {
            return nullptr;
        }
        const SkyloomOnProgressFn proc = GetProgressProc(progress);
        EBitmap src;
        if (!LockEPixels(p, src) || (src.depth() != 24 && src.depth() != 32)) {
            return nullptr;
        }
        EBitmap maskView;
        if (!LockEPixels(mask, maskView) || !maskFits(maskView, src)) {
            return nullptr;
        }
        const int width = src.width();
        const int height = src.height();
        NewPicture picture(width, height, src.depth());
        EBitmap result;
        if (!LockNewResult(picture, result, width, height, src.depth())) {
            return nullptr;
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* s = src.colour(x, y);
                std::uint8_t* out = result.colour(x, y);
                // The mask works as a switch, not a blend: any red byte other than 0 keeps the
                // source red, and its green and blue are not read.
                out[0] =
                    maskView.colour(x, y)[0] != 0 ? s[0] : redEyeRed(s[0], s[1], s[2], threshold);
                out[1] = s[1];
                out[2] = s[2];
            }
            if (y % 20 == 0) {
                reportProgress(proc, progress, y, height);
            }
        }
        UnlockEPixels(src);
        UnlockEPixels(maskView);
        return FinishPictureManipulation(result, picture, height, proc, progress);
    } catch (...) {
        return nullptr;
    }
}

} // namespace slplugin
