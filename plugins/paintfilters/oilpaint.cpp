#include "plugins/paintfilters/oilpaint.h"

#include "plugins/common/epixels.h"

#include <algorithm>
#include <vector>

namespace slplugin {
namespace {

struct Level {
    std::uint8_t count = 0; // a brush holds at most 121 pixels
    std::uint32_t red = 0, green = 0, blue = 0;
};

} // namespace

int oilPaintLevel(int r, int g, int b, int smoothness) {
    const int intensity = static_cast<int>(r * 0.3 + g * 0.59 + b * 0.11);
    return static_cast<int>(intensity * (smoothness / 255.0));
}

extern "C" SkyloomPicture* OilPaintFilter(SkyloomPicture* p, std::int32_t brushSize,
                                          std::int32_t smoothness, SkyloomPicture* mask,
                                          SkyloomObject* progress) {
    try {
        if (!p || brushSize < 1 || brushSize > 5 || smoothness < 10 || smoothness > 255) {
            return nullptr;
        }
        const SkyloomOnProgressFn proc = GetProgressProc(progress);
        EBitmap src;
        if (!LockEPixels(p, src)) {
            return nullptr;
        }
        const int width = src.width();
        const int height = src.height();
        if (width <= 1 || height <= 1 || (src.depth() != 24 && src.depth() != 32)) {
            return nullptr;
        }
        NewPicture picture(width, height, src.depth());
        EBitmap result;
        if (!picture.get() || !LockEPixels(picture.get(), result) || result.width() != width ||
            result.height() != height || result.depth() != src.depth()) {
            return nullptr;
        }
        EBitmap maskView;
        if (mask && (!LockEPixels(mask, maskView) || !maskFits(maskView, src))) {
            UnlockEPixels(maskView);
            UnlockEPixels(src);
            return finishUnwritten(result, picture, height, proc, progress);
        }
        std::vector<Level> levels(static_cast<std::size_t>(smoothness) + 1);
        const int b = brushSize;
        for (int y = 0; y < height; ++y) {
            const int top = std::max(0, y - b);
            const int bottom = std::min(height - 1, y + b);
            for (int x = 0; x < width; ++x) {
                const int left = std::max(0, x - b);
                const int right = std::min(width - 1, x + b);
                for (int by = top; by <= bottom; ++by) {
                    const std::uint8_t* px = src.colour(left, by);
                    for (int bx = left; bx <= right; ++bx, px += src.bytesPerPixel()) {
                        Level& l = levels[oilPaintLevel(px[0], px[1], px[2], smoothness)];
                        if (l.count == 0) {
                            l.red = px[0];
                            l.green = px[1];
                            l.blue = px[2];
                        } else {
                            l.red += px[0];
                            l.green += px[1];
                            l.blue += px[2];
                        }
                        ++l.count;
                    }
                }
                // Lowest level wins among equal counts; the counts are cleared in the same scan.
                Level chosen = levels[0];
                for (Level& l : levels) {
                    if (l.count > chosen.count) {
                        chosen = l;
                    }
                    l.count = 0;
                }
                std::uint8_t* out = result.colour(x, y);
                out[0] = static_cast<std::uint8_t>(chosen.red / chosen.count);
                out[1] = static_cast<std::uint8_t>(chosen.green / chosen.count);
                out[2] = static_cast<std::uint8_t>(chosen.blue / chosen.count);
                if (mask) {
                    mixMask(out, src.colour(x, y), maskView.colour(x, y));
                }
            }
            if (y % 40 == 0) {
                reportProgress(proc, progress, y, height);
            }
        }
        UnlockEPixels(maskView);
        UnlockEPixels(src);
        return FinishPictureManipulation(result, picture, height, proc, progress);
    } catch (...) {
        return nullptr;
    }
}

} // namespace slplugin
