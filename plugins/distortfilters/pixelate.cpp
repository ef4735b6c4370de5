/*
 * Paints square cells of one colour into a new 32-bit picture, with an optional grid and mask.
 * Pixelate locks the source, the result and the mask in turn, then computes each pixel directly
 * from its coordinates, so no state passes from one cell to the next. Failures return nil, and the
 * local views and the NewPicture clean up behind them.
 */
#include "plugins/distortfilters/pixelate.h"

#include "plugins/common/epixels.h"

namespace slplugin {

extern "C" SkyloomPicture* Pixelate(SkyloomPicture* src, std::int32_t pixelSize,
                                    std::uint8_t renderGrid, std::uint32_t gridColor,
                                    SkyloomPicture* mask, SkyloomObject* progress) {
    try {
        // The cell arithmetic divides by the size, and a size below 1 means nothing.
        if (!src || pixelSize < 1) {
            return nullptr;
        }
        const Rgb grid = colourArgument(gridColor);
        EBitmap source;
        if (!LockEPixels(src, source)) {
            return nullptr;
        }
        const SkyloomOnProgressFn proc = GetProgressProc(progress);
        if (source.depth() != 32) {
            return nullptr;
        }
        const int width = source.width();
        const int height = source.height();
        NewPicture picture(width, height, 32);
        // Declared after picture, so on an early return it is destroyed first and the pixels are
        // unlocked before the picture is released.
        EBitmap result;
        if (!LockNewResult(picture, result, width, height, 32)) {
            return nullptr;
        }
        EBitmap maskView;
        if (mask) {
            if (!LockEPixels(mask, maskView)) {
                return nullptr;
            }
            if (!maskFits(maskView, source)) {
                // A mask that doesn't fit still gets the closing progress call, unlike one that
                // can't be locked; its lock is given back before that call.
                UnlockEPixels(maskView);
                return finishUnwritten(result, picture, height, proc, progress);
            }
        }
        const int s = pixelSize;
        for (int y = 0; y < height; ++y) {
            const int ry = y % s;
            for (int x = 0; x < width; ++x) {
                const int rx = x % s;
                std::uint8_t* out = result.colour(x, y);
                // With s = 4, columns 3, 7, 11 and the same rows are grid. With s = 1 the
                // remainder is always 0, which equals s - 1, so the grid covers the whole picture.
                if (renderGrid != 0 && (rx == s - 1 || ry == s - 1)) {
                    out[0] = grid.r;
                    out[1] = grid.g;
                    out[2] = grid.b;
                } else {
                    // Subtracting the remainders gives the cell's top-left pixel: for s = 4, (10,
                    // 6) has remainders 2 and 2 and reads (8, 4). Cells cut off at the right or
                    // bottom edge work too, since this corner is never beyond the pixel itself.
                    const std::uint8_t* cell = source.colour(x - rx, y - ry);
                    out[0] = cell[0];
                    out[1] = cell[1];
                    out[2] = cell[2];
                }
                if (mask) {
                    // Runs after the grid is drawn, so the mask fades grid lines as well as cells.
                    mixMask(out, source.colour(x, y), maskView.colour(x, y));
                }
            }
            if (y % 20 == 0) {
                reportProgress(proc, progress, y, height);
            }
        }
        UnlockEPixels(maskView);
        // Progress comes before the source is unlocked, as in the other distort filter.
        SkyloomPicture* done = FinishPictureManipulation(result, picture, height, proc, progress);
        UnlockEPixels(source);
        return done;
    } catch (...) {
        return nullptr;
    }
}

} // namespace slplugin
