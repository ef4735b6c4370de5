// 3x3 convolutions on un-premultiplied rows, the edge repeated beyond the picture.

#include "platform/pictures/effects.h"
#include "platform/pictures/effects_pixels.h"

#include <utility>
#include <vector>

namespace fw {

using namespace effects_detail;

namespace {

// The image with a one-pixel border repeating its edge, so the inner loops need no tests.
std::vector<QRgb> padded(const QImage& image) {
    const int w = image.width(), h = image.height(), stride = w + 2;
    // The cast comes before the product, so a large picture does not overflow int. A 4 x 3 image
    // takes 6 * 5 = 30 entries.
    std::vector<QRgb> out(static_cast<size_t>(stride) * (h + 2));
    for (int y = -1; y <= h; ++y) {
        // Rows -1 and h are clamped to the first and last row, which also fills the corners. This
        // needs at least one row; withNewStraight does not call fill for a null image.
        const QRgb* src = rowOf(image, std::clamp(y, 0, h - 1));
        QRgb* dst = out.data() + static_cast<size_t>(y + 1) * stride;
        // A row 5, 7, 9 is stored as 5, 5, 7, 9, 9.
        dst[0] = src[0];
        std::copy(src, src + w, dst + 1);
        dst[w + 1] = src[w - 1];
    }
    return out;
}

// Kernels are passed as template arguments by reference, so their weights are known at compile
// time. The offset is added to r, g and b before they are limited to 0..255.
struct Kernel {
    int k[9]; // rows top to bottom
    int offset;
};

// Weights sum to 1, so flat areas keep their colour. A centre of 100 among neighbours of 90
// becomes 500 - 360 = 140.
constexpr Kernel kSharpen{{0, -1, 0, -1, 5, -1, 0, -1, 0}, 0};
// Weights sum to 0, so flat areas turn black and only differences from the neighbours remain.
constexpr Kernel kEdgeDetect{{-1, -1, -1, -1, 8, -1, -1, -1, -1}, 0};
constexpr Kernel kMeanRemoval{{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 0};
// The weights cancel out on flat areas, leaving the offset, a middle grey of 128. If columns are
// uniform, a left one of 50 and a right one of 60 give 128 - 100 + 120 = 148.
constexpr Kernel kEmboss{{-1, -1, 0, -1, 0, 1, 0, 1, 1}, 128};

// A zero weight compiles to nothing, so kSharpen reads five pixels instead of nine.
template <int W> inline void tap(QRgb p, int& r, int& g, int& b) {
    if constexpr (W != 0) {
        r += W * qRed(p);
        g += W * qGreen(p);
        b += W * qBlue(p);
    }
}

// Unrolls the nine taps at compile time: I / 3 picks the row and I % 3 the column. I = 5 is row 1,
// column 2, the right neighbour of the centre.
template <const Kernel& K, size_t... I>
inline void sum3x3(const QRgb* const (&rows)[3], int x, int& r, int& g, int& b,
                   std::index_sequence<I...>) {
    (tap<K.k[I]>(rows[I / 3][x + static_cast<int>(I % 3)], r, g, b), ...);
}

// Divisor 1: every kernel here sums to 0 or 1.
template <const Kernel& K> PicturePtr convolve(const PicturePtr& src, const PicturePtr& mask) {
    return withNewStraight(src, mask, [&](const EffectInput& in, QImage& out) {
        const int w = out.width(), h = out.height();
        const size_t stride = static_cast<size_t>(w) + 2;
        // Sums read from this copy and results go to out, so no pixel is computed from an already
        // filtered neighbour.
        const std::vector<QRgb> pad = padded(in.straight);
        for (int y = 0; y < h; ++y) {
            // rows[i][x] is the pixel at (x - 1, y - 1 + i).
            const QRgb* const rows[3] = {pad.data() + y * stride, pad.data() + (y + 1) * stride,
                                         pad.data() + (y + 2) * stride};
            QRgb* o = rowOf(out, y);
            for (int x = 0; x < w; ++x) {
                int r = K.offset, g = K.offset, b = K.offset;
                sum3x3<K>(rows, x, r, g, b, std::make_index_sequence<9>());
                // Column x + 1 of the middle row is the centre pixel, whose alpha is kept. The
                // sums can leave 0..255 and are limited here.
                o[x] = packStraight(r, g, b, qAlpha(rows[1][x + 1]));
            }
        }
    });
}

constexpr int kMaxSmoothWeight = 1 << 20;

PicturePtr smooth(const PicturePtr& src, int weight, const PicturePtr& mask) {
    return withNewStraight(src, mask, [&](const EffectInput& in, QImage& out) {
        // Beyond 2^20 the neighbours can no longer move the rounded result; the bound keeps the
        // sums within int.
        const int cw = std::clamp(weight, -kMaxSmoothWeight, kMaxSmoothWeight);
        // The centre weighs cw and the eight neighbours 1 each, so dividing by cw + 8 keeps flat
        // areas unchanged, even when it is negative. A weight of -8 would divide by zero, so the
        // sum is then used undivided.
        const int divisor = cw + 8 == 0 ? 1 : cw + 8;
        const double inverse = 1.0 / divisor;
        // With weight 4, a centre of 100 and neighbours of 40, the box sum is 420, the extra 3 *
        // 100 makes 720, and 720 / 12 gives 60.
        const int extra = cw - 1; // the box sum holds the centre once already

        const int w = out.width(), h = out.height();
        const size_t stride = static_cast<size_t>(w) + 2;
        const std::vector<QRgb> pad = padded(in.straight);
        // Allocated once and refilled for each row. They include the two border columns.
        std::vector<int> colR(stride), colG(stride), colB(stride);
        // Rounds to nearest; negative sums clamp to 0 either way.
        auto scaled = [inverse](int sum) {
            return clamp255(static_cast<int>(sum * inverse + 0.5));
        };
        for (int y = 0; y < h; ++y) {
            const QRgb* r0 = pad.data() + y * stride;
            const QRgb* r1 = r0 + stride;
            const QRgb* r2 = r1 + stride;
            // Column sums of three rows, then three columns: the 3x3 box sum.
            for (size_t x = 0; x < stride; ++x) {
                colR[x] = qRed(r0[x]) + qRed(r1[x]) + qRed(r2[x]);
                colG[x] = qGreen(r0[x]) + qGreen(r1[x]) + qGreen(r2[x]);
                colB[x] = qBlue(r0[x]) + qBlue(r1[x]) + qBlue(r2[x]);
            }
            QRgb* o = rowOf(out, y);
            for (int x = 0; x < w; ++x) {
                const QRgb c = r1[x + 1];
                // Because of the border, entries x to x + 2 are the picture's columns x - 1 to x +
                // 1. Each column sum is shared by neighbouring pixels instead of being added up
                // again.
                const int sr = colR[x] + colR[x + 1] + colR[x + 2] + extra * qRed(c);
                const int sg = colG[x] + colG[x + 1] + colG[x + 2] + extra * qGreen(c);
                const int sb = colB[x] + colB[x + 1] + colB[x + 2] + extra * qBlue(c);
                o[x] = qRgba(scaled(sr), scaled(sg), scaled(sb), qAlpha(c));
            }
        }
    });
}

} // namespace

// The work buffers are allocated inside guarded, so running out of memory gives nil.
PicturePtr ConvolutionEffect::Smooth(const PicturePtr& src, int weight, const PicturePtr& mask) {
    return guarded([&] { return smooth(src, weight, mask); });
}

PicturePtr ConvolutionEffect::Sharpen(const PicturePtr& src, const PicturePtr& mask) {
    return guarded([&] { return convolve<kSharpen>(src, mask); });
}

PicturePtr ConvolutionEffect::EdgeDetect(const PicturePtr& src, const PicturePtr& mask) {
    return guarded([&] { return convolve<kEdgeDetect>(src, mask); });
}

PicturePtr ConvolutionEffect::MeanRemoval(const PicturePtr& src, const PicturePtr& mask) {
    return guarded([&] { return convolve<kMeanRemoval>(src, mask); });
}

PicturePtr ConvolutionEffect::Emboss(const PicturePtr& src, const PicturePtr& mask) {
    return guarded([&] { return convolve<kEmboss>(src, mask); });
}

} // namespace fw
