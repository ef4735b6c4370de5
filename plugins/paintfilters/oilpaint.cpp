#include "plugins/paintfilters/oilpaint.h"

#include "plugins/common/epixels.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace slplugin {
namespace {

// The brush's histogram of levels, kept up to date as the brush slides along a row: per level
// the count and the sums of red, green and blue. The three sums share one 64-bit word, 16 bits
// each; a brush of 121 pixels sums to at most 30855 per channel, so no field carries or
// borrows into the next.
class LevelHistogram {
public:
    static constexpr int kLevels = 256;
    static constexpr int kMaxCount = 121; // an 11 x 11 brush

    // Division by a count n as multiplication by ceil(2^32 / n) and a shift: for a sum s below
    // 2^16 the error s * (inverse * n - 2^32) / 2^32 stays below 1 / n, so the quotient is exact.
    static constexpr std::array<std::uint64_t, kMaxCount + 1> kInverse = [] {
        std::array<std::uint64_t, kMaxCount + 1> inverse{};
        for (std::uint64_t n = 1; n <= kMaxCount; ++n) {
            inverse[n] = ((std::uint64_t{1} << 32) + n - 1) / n;
        }
        return inverse;
    }();

    explicit LevelHistogram(int smoothness) : chunks_((smoothness + 1 + 15) / 16) {}

    void clear() {
        counts_.fill(0);
        sums_.fill(0);
        best_ = 0;
        stale_ = false;
    }

    static std::uint64_t pack(const std::uint8_t* rgb) {
        return std::uint64_t{rgb[0]} << 32 | std::uint64_t{rgb[1]} << 16 | rgb[2];
    }

    void add(int level, std::uint64_t rgb) {
        const std::uint8_t n = ++counts_[level];
        sums_[level] += rgb;
        // The most common level, the lowest among equal counts, stays known while only adding.
        if (!stale_ && (n > counts_[best_] || (n == counts_[best_] && level < best_))) {
            best_ = level;
        }
    }

    // Taking a pixel from any level but the most common one leaves that level the winner.
    void remove(int level, std::uint64_t rgb) {
        --counts_[level];
        sums_[level] -= rgb;
        stale_ = stale_ || level == best_;
    }

    // The most common level, the lowest among equal counts.
    int best() {
        if (stale_) {
            std::uint8_t top = 0;
            for (int c = 0; c < chunks_; ++c) {
                const std::uint8_t* chunk = counts_.data() + 16 * c;
                for (int i = 0; i < 16; ++i) {
                    top = std::max(top, chunk[i]);
                }
            }
            const void* first = std::memchr(counts_.data(), top, std::size_t{16} * chunks_);
            best_ = static_cast<int>(static_cast<const std::uint8_t*>(first) - counts_.data());
            stale_ = false;
        }
        return best_;
    }

    // Red, green, blue of that level's average colour, truncated.
    void average(int level, std::uint8_t* out) const {
        const std::uint64_t inverse = kInverse[counts_[level]];
        const std::uint64_t s = sums_[level];
        out[0] = static_cast<std::uint8_t>(((s >> 32 & 0xffff) * inverse) >> 32);
        out[1] = static_cast<std::uint8_t>(((s >> 16 & 0xffff) * inverse) >> 32);
        out[2] = static_cast<std::uint8_t>(((s & 0xffff) * inverse) >> 32);
    }

private:
    int chunks_; // blocks of 16 counts that hold levels 0..smoothness; the rest stay 0
    int best_ = 0;
    bool stale_ = false;
    std::array<std::uint8_t, kLevels> counts_{};
    std::array<std::uint64_t, kLevels> sums_{};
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
        if (!LockNewResult(picture, result, width, height, src.depth())) {
            return nullptr;
        }
        EBitmap maskView;
        if (mask && (!LockEPixels(mask, maskView) || !maskFits(maskView, src))) {
            UnlockEPixels(maskView);
            UnlockEPixels(src);
            return finishUnwritten(result, picture, height, proc, progress);
        }
        const int bpp = src.bytesPerPixel();

        // Every source pixel's level, worked out once instead of once per brush holding it.
        std::vector<std::uint8_t> levels(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* px = src.colour(0, y);
            std::uint8_t* out = levels.data() + static_cast<std::size_t>(y) * width;
            for (int x = 0; x < width; ++x, px += bpp) {
                out[x] = static_cast<std::uint8_t>(oilPaintLevel(px[0], px[1], px[2], smoothness));
            }
        }
        auto levelRow = [&](int y) {
            return levels.data() + static_cast<std::size_t>(y) * width;
        };

        LevelHistogram histogram(smoothness);
        const int b = brushSize;
        for (int y = 0; y < height; ++y) {
            const int top = std::max(0, y - b);
            const int bottom = std::min(height - 1, y + b);
            // The brush column x of rows top..bottom, added or taken away.
            auto addColumn = [&](int x) {
                for (int by = top; by <= bottom; ++by) {
                    histogram.add(levelRow(by)[x], LevelHistogram::pack(src.colour(x, by)));
                }
            };
            auto removeColumn = [&](int x) {
                for (int by = top; by <= bottom; ++by) {
                    histogram.remove(levelRow(by)[x], LevelHistogram::pack(src.colour(x, by)));
                }
            };
            histogram.clear();
            for (int x = 0; x <= std::min(width - 1, b); ++x) {
                addColumn(x);
            }
            for (int x = 0; x < width; ++x) {
                if (x > 0) {
                    // Taken away first, so the winner needs a new scan only when it lost pixels.
                    if (x - b - 1 >= 0) {
                        removeColumn(x - b - 1);
                    }
                    if (x + b < width) {
                        addColumn(x + b);
                    }
                }
                std::uint8_t* out = result.colour(x, y);
                histogram.average(histogram.best(), out);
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
