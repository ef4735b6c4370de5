#include "plugins/paintfilters/rankorder.h"

#include "plugins/common/epixels.h"

#include <algorithm>
#include <utility>

namespace slplugin {
namespace {

// Each routine writes red, green, blue of one result pixel from the window that starts at the
// source pixel `start` (its red byte) and extends right and down.

void calculateMin(const std::uint8_t* start, int bpp, int rowBytes, std::uint8_t* out, int columns,
                  int rows) {
    std::uint8_t m[3] = {255, 255, 255};
    for (int j = 0; j < rows; ++j) {
        const std::uint8_t* px = start + std::intptr_t{j} * rowBytes;
        for (int i = 0; i < columns; ++i, px += bpp) {
            for (int c = 0; c < 3; ++c) {
                m[c] = std::min(m[c], px[c]);
            }
        }
    }
    std::copy_n(m, 3, out);
}

void calculateMax(const std::uint8_t* start, int bpp, int rowBytes, std::uint8_t* out, int columns,
                  int rows) {
    std::uint8_t m[3] = {0, 0, 0};
    for (int j = 0; j < rows; ++j) {
        const std::uint8_t* px = start + std::intptr_t{j} * rowBytes;
        for (int i = 0; i < columns; ++i, px += bpp) {
            for (int c = 0; c < 3; ++c) {
                m[c] = std::max(m[c], px[c]);
            }
        }
    }
    std::copy_n(m, 3, out);
}

// The inner pixels cover nearly the whole picture, so their window is written out.
template <typename Pick>
void calculate3X3(const std::uint8_t* s, int bpp, int rowBytes, std::uint8_t* out, Pick pick) {
    const std::uint8_t* r0 = s;
    const std::uint8_t* r1 = s + rowBytes;
    const std::uint8_t* r2 = s + 2 * std::intptr_t{rowBytes};
    const int b2 = 2 * bpp;
    for (int c = 0; c < 3; ++c) {
        out[c] = pick({r0[c], r0[bpp + c], r0[b2 + c], r1[c], r1[bpp + c], r1[b2 + c], r2[c],
                       r2[bpp + c], r2[b2 + c]});
    }
}

void calculateMin3X3(const std::uint8_t* s, int bpp, int rowBytes, std::uint8_t* out) {
    calculate3X3(s, bpp, rowBytes, out,
                 [](std::initializer_list<std::uint8_t> v) { return std::min(v); });
}

void calculateMax3X3(const std::uint8_t* s, int bpp, int rowBytes, std::uint8_t* out) {
    calculate3X3(s, bpp, rowBytes, out,
                 [](std::initializer_list<std::uint8_t> v) { return std::max(v); });
}

void calculateMedian(const std::uint8_t* start, int bpp, int rowBytes, std::uint8_t* out,
                     int columns, int rows, int position) {
    std::uint8_t buffers[3][9];
    int n = 0;
    for (int j = 0; j < rows; ++j) {
        const std::uint8_t* px = start + std::intptr_t{j} * rowBytes;
        for (int i = 0; i < columns; ++i, px += bpp, ++n) {
            for (int c = 0; c < 3; ++c) {
                buffers[c][n] = px[c];
            }
        }
    }
    for (int c = 0; c < 3; ++c) {
        bubblesort_char(buffers[c], n);
        out[c] = buffers[c][position];
    }
}

void filterPixel(std::int32_t method, const EBitmap& src, int x, int y, std::uint8_t* out) {
    const int x0 = std::max(0, x - 1);
    const int y0 = std::max(0, y - 1);
    const int columns = std::min(src.width() - 1, x + 1) - x0 + 1;
    const int rows = std::min(src.height() - 1, y + 1) - y0 + 1;
    const std::uint8_t* start = src.colour(x0, y0);
    const int bpp = src.bytesPerPixel();
    const bool inner = columns == 3 && rows == 3;
    switch (method) {
    case kRankMinimum:
        inner ? calculateMin3X3(start, bpp, src.rowBytes(), out)
              : calculateMin(start, bpp, src.rowBytes(), out, columns, rows);
        break;
    case kRankMaximum:
        inner ? calculateMax3X3(start, bpp, src.rowBytes(), out)
              : calculateMax(start, bpp, src.rowBytes(), out, columns, rows);
        break;
    default:
        calculateMedian(start, bpp, src.rowBytes(), out, columns, rows,
                        medianPosition(columns * rows));
        break;
    }
}

} // namespace

void bubblesort_char(std::uint8_t* bytes, int count) {
    for (int end = count - 1; end > 0; --end) {
        for (int i = 0; i < end; ++i) {
            if (bytes[i + 1] < bytes[i]) {
                std::swap(bytes[i], bytes[i + 1]);
            }
        }
    }
}

extern "C" SkyloomPicture* RankOrderFilter(SkyloomPicture* p, std::int32_t method,
                                           SkyloomPicture* mask, SkyloomObject* progress) {
    try {
        if (!p) {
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
        if (method != kRankMinimum && method != kRankMaximum && method != kRankMedian) {
            UnlockEPixels(src);
            return finishUnwritten(result, picture, height, proc, progress);
        }
        EBitmap maskView;
        if (mask && (!LockEPixels(mask, maskView) || !maskFits(maskView, src))) {
            UnlockEPixels(maskView);
            UnlockEPixels(src);
            return finishUnwritten(result, picture, height, proc, progress);
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* out = result.colour(x, y);
                filterPixel(method, src, x, y, out);
                if (mask) {
                    mixMask(out, src.colour(x, y), maskView.colour(x, y));
                }
            }
            if (y >= 1 && y <= height - 2 && y % 20 == 0) {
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
