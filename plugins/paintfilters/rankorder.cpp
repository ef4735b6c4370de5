#include "plugins/paintfilters/rankorder.h"

#include "plugins/common/epixels.h"

#include <algorithm>
#include <utility>
#include <vector>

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

// ---- The inner pixels of a row at once. Each channel of three source rows lies in its own
// line; the windows are taken kLanes at a time in fixed-length loops, which the compiler turns
// into vector instructions.

constexpr int kLanes = 16;

// Red, green and blue of one source row, one line each, padded to whole blocks of windows.
class ChannelLines {
public:
    explicit ChannelLines(int width)
        : stride_((width + 2 * kLanes) / kLanes * kLanes), bytes_(3 * std::size_t(stride_), 0) {}

    const std::uint8_t* line(int c) const { return bytes_.data() + std::size_t(c) * stride_; }
    std::uint8_t* line(int c) { return bytes_.data() + std::size_t(c) * stride_; }

    void fill(const std::uint8_t* px, int bpp, int width) {
        std::uint8_t* r = line(0);
        std::uint8_t* g = line(1);
        std::uint8_t* b = line(2);
        for (int x = 0; x < width; ++x, px += bpp) {
            r[x] = px[0];
            g[x] = px[1];
            b[x] = px[2];
        }
    }

private:
    int stride_;
    std::vector<std::uint8_t> bytes_;
};

// a takes the smaller and b the larger value of each lane.
inline void sortLanes(std::uint8_t* __restrict a, std::uint8_t* __restrict b) {
    for (int k = 0; k < kLanes; ++k) {
        const std::uint8_t lo = std::min(a[k], b[k]);
        b[k] = std::max(a[k], b[k]);
        a[k] = lo;
    }
}

// out[i], for i < count, from the 3 x 3 window of columns i to i + 2 of rows r0, r1, r2 (one
// channel). count is a multiple of kLanes; the lines hold count + 2 values. Pick is std::min
// or std::max of two values.
template <typename Pick>
void innerExtreme(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
                  std::uint8_t* __restrict out, int count, Pick pick) {
    for (int i = 0; i < count; i += kLanes) {
        // The extreme of each column of three, then of three neighbouring columns.
        alignas(kLanes) std::uint8_t column[kLanes + 2];
        for (int k = 0; k < kLanes + 2; ++k) {
            column[k] = pick(pick(r0[i + k], r1[i + k]), r2[i + k]);
        }
        for (int k = 0; k < kLanes; ++k) {
            out[i + k] = pick(pick(column[k], column[k + 1]), column[k + 2]);
        }
    }
}

// Value 5 of the nine in ascending order, as bubblesort_char would leave it: a sorting network
// of 25 exchanges (each row of three, each column, then the cross terms).
void innerMedian(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
                 std::uint8_t* __restrict out, int count) {
    for (int i = 0; i < count; i += kLanes) {
        alignas(kLanes) std::uint8_t v[9][kLanes];
        for (int k = 0; k < kLanes; ++k) {
            v[0][k] = r0[i + k];
            v[1][k] = r0[i + k + 1];
            v[2][k] = r0[i + k + 2];
            v[3][k] = r1[i + k];
            v[4][k] = r1[i + k + 1];
            v[5][k] = r1[i + k + 2];
            v[6][k] = r2[i + k];
            v[7][k] = r2[i + k + 1];
            v[8][k] = r2[i + k + 2];
        }
        constexpr int kNetwork[25][2] = {{0, 1}, {3, 4}, {6, 7}, {1, 2}, {4, 5}, {7, 8}, {0, 1},
                                         {3, 4}, {6, 7}, {0, 3}, {3, 6}, {0, 3}, {1, 4}, {4, 7},
                                         {1, 4}, {2, 5}, {5, 8}, {2, 5}, {1, 3}, {5, 7}, {2, 6},
                                         {4, 6}, {2, 4}, {2, 3}, {5, 6}};
        [&]<std::size_t... n>(std::index_sequence<n...>) {
            (sortLanes(v[kNetwork[n][0]], v[kNetwork[n][1]]), ...);
        }
        (std::make_index_sequence<25>{});
        std::copy_n(v[5], kLanes, out + i);
    }
}

// Result pixels 1 to width - 2 of row y (1 to height - 2) from the channel lines of rows
// y - 1, y and y + 1.
void innerRow(std::int32_t method, const ChannelLines* const rows[3], ChannelLines& values,
              int width) {
    const int count = (width - 2 + kLanes - 1) / kLanes * kLanes;
    for (int c = 0; c < 3; ++c) {
        const std::uint8_t* r0 = rows[0]->line(c);
        const std::uint8_t* r1 = rows[1]->line(c);
        const std::uint8_t* r2 = rows[2]->line(c);
        std::uint8_t* out = values.line(c);
        switch (method) {
        case kRankMinimum:
            innerExtreme(r0, r1, r2, out, count,
                         [](std::uint8_t a, std::uint8_t b) { return std::min(a, b); });
            break;
        case kRankMaximum:
            innerExtreme(r0, r1, r2, out, count,
                         [](std::uint8_t a, std::uint8_t b) { return std::max(a, b); });
            break;
        default:
            innerMedian(r0, r1, r2, out, count);
            break;
        }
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
        if (!LockNewResult(picture, result, width, height, src.depth())) {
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
        auto write = [&](int x, int y, const std::uint8_t* value) {
            std::uint8_t* out = result.colour(x, y);
            std::copy_n(value, 3, out);
            if (mask) {
                mixMask(out, src.colour(x, y), maskView.colour(x, y));
            }
        };
        auto writeEdge = [&](int x, int y) {
            std::uint8_t value[3];
            filterPixel(method, src, x, y, value);
            write(x, y, value);
        };
        // Channel lines of rows y - 1, y and y + 1, reused as the rows move down.
        ChannelLines lines[3] = {ChannelLines(width), ChannelLines(width), ChannelLines(width)};
        ChannelLines values(width);
        const int bpp = src.bytesPerPixel();
        for (int y = 0; y < height; ++y) {
            if (y == 0 || y == height - 1) {
                for (int x = 0; x < width; ++x) {
                    writeEdge(x, y);
                }
            } else {
                if (y == 1) {
                    lines[0].fill(src.colour(0, 0), bpp, width);
                    lines[1].fill(src.colour(0, 1), bpp, width);
                }
                lines[(y + 1) % 3].fill(src.colour(0, y + 1), bpp, width);
                const ChannelLines* const rows[3] = {&lines[(y - 1) % 3], &lines[y % 3],
                                                     &lines[(y + 1) % 3]};
                innerRow(method, rows, values, width);
                writeEdge(0, y);
                for (int x = 1; x < width - 1; ++x) {
                    const std::uint8_t value[3] = {values.line(0)[x - 1], values.line(1)[x - 1],
                                                   values.line(2)[x - 1]};
                    write(x, y, value);
                }
                writeEdge(width - 1, y);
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
