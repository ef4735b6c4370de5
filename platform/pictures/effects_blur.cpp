// Gaussian blur (two separable passes) and the motion, radial and zoom blurs.

#include "platform/pictures/effects.h"
#include "platform/pictures/effects_pixels.h"

#include <cmath>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fw {

using namespace effects_detail;

namespace {

PicturePtr plainCopy(const PicturePtr& src, const PicturePtr& mask) {
    auto in = prepare(src, mask);
    if (!in) {
        return nullptr;
    }
    return finish(in->straight, *in);
}

std::vector<float> gaussianKernel(double radius, int reach) {
    const double sigma = radius / 2;
    std::vector<float> k(2 * static_cast<size_t>(reach) + 1);
    double total = 0;
    for (int i = -reach; i <= reach; ++i) {
        const double v = std::exp(-(i * i) / (2 * sigma * sigma));
        k[i + reach] = static_cast<float>(v);
        total += v;
    }
    for (float& v : k) {
        v = static_cast<float>(v / total);
    }
    return k;
}

// dst[x] += weight * src[x] for x < count.
void addScaled(float* __restrict dst, const float* __restrict src, float weight, int count) {
    for (int x = 0; x < count; ++x) {
        dst[x] += weight * src[x];
    }
}

// dst[x] += sum over t of k[t] * src[x + t * step], the horizontal kernel along a padded line.
void addWeightedRows(float* dst, const float* src, int step, const std::vector<float>& k,
                     int count) {
    for (size_t t = 0; t < k.size(); ++t) {
        addScaled(dst, src + t * step, k[t], count);
    }
}

PicturePtr gaussian(double radius, const PicturePtr& src, const PicturePtr& mask) {
    if (!(radius > 0)) {
        return plainCopy(src, mask);
    }
    radius = std::min(radius, GaussianBlur::kMaxRadius);
    return withNewStraight(src, mask, [&](const EffectInput& in, QImage& out) {
        const int w = out.width(), h = out.height();
        const int reach = static_cast<int>(std::ceil(radius));
        const std::vector<float> k = gaussianKernel(radius, reach);
        const int taps = static_cast<int>(k.size());

        // Horizontal pass into three planes of floats, then the vertical pass; both as sums of
        // shifted rows scaled by one weight, loops the compiler can vectorise.
        const size_t n = static_cast<size_t>(w) * h;
        std::vector<float> planes(3 * n, 0.0f);
        const size_t line = static_cast<size_t>(w) + 2 * reach;
        std::vector<float> lines(3 * line);
        for (int y = 0; y < h; ++y) {
            const QRgb* row = rowOf(in.straight, y);
            float* const lr = lines.data();
            float* const lg = lr + line;
            float* const lb = lg + line;
            for (size_t i = 0; i < line; ++i) {
                const QRgb p = row[std::clamp(static_cast<int>(i) - reach, 0, w - 1)];
                lr[i] = static_cast<float>(qRed(p));
                lg[i] = static_cast<float>(qGreen(p));
                lb[i] = static_cast<float>(qBlue(p));
            }
            const size_t at = static_cast<size_t>(y) * w;
            for (int c = 0; c < 3; ++c) {
                addWeightedRows(planes.data() + c * n + at, lines.data() + c * line, 1, k, w);
            }
        }

        std::vector<float> acc(3 * static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            std::fill(acc.begin(), acc.end(), 0.0f);
            for (int t = 0; t < taps; ++t) {
                const size_t at = static_cast<size_t>(std::clamp(y + t - reach, 0, h - 1)) * w;
                for (int c = 0; c < 3; ++c) {
                    addScaled(acc.data() + c * w, planes.data() + c * n + at, k[t], w);
                }
            }
            const QRgb* alpha = rowOf(in.straight, y);
            QRgb* o = rowOf(out, y);
            const float* ar = acc.data();
            const float* ag = ar + w;
            const float* ab = ag + w;
            for (int x = 0; x < w; ++x) {
                o[x] = packStraight(static_cast<int>(ar[x] + 0.5f), static_cast<int>(ag[x] + 0.5f),
                                    static_cast<int>(ab[x] + 0.5f), qAlpha(alpha[x]));
            }
        }
    });
}

constexpr int kMaxRepetitions = 64;
constexpr double kMaxDistance = 10000; // keeps every sample position finite

// One sample position per repetition, as an affine map of the pixel's offset from the centre:
// source = centre + (m00 dx + m01 dy + tx, m10 dx + m11 dy + ty).
struct SampleMap {
    float m00, m01, m10, m11, tx, ty;
};

std::vector<SampleMap> sampleMaps(int repetitions, double angle, double distance, int blurType) {
    std::vector<SampleMap> maps;
    for (int s = 0; s <= repetitions; ++s) {
        const double step = s - repetitions / 2.0; // samples spread on both sides
        switch (blurType) {
        case kLinearBlur: {
            const double a = angle * std::numbers::pi / 180;
            maps.push_back({1, 0, 0, 1, static_cast<float>(step * distance * std::cos(a)),
                            static_cast<float>(-step * distance * std::sin(a))});
            break;
        }
        case kRadialBlur: {
            const double a = step * distance * std::numbers::pi / 180;
            const auto c = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
            maps.push_back({c, -sn, sn, c, 0, 0});
            break;
        }
        default: {
            const auto f = static_cast<float>(1 + step * distance / 100);
            maps.push_back({f, 0, 0, f, 0, 0});
            break;
        }
        }
    }
    return maps;
}

// The source with its last column and row repeated once more, so each sample's four
// neighbours are two pairs of adjacent pixels, x0 + 1 and y0 + 1 standing for the clamped
// min(x0 + 1, w - 1) and min(y0 + 1, h - 1).
struct PaddedSource {
    explicit PaddedSource(const QImage& straight)
        : stride(straight.width() + 1),
          pixels(static_cast<std::size_t>(stride) * (straight.height() + 1)) {
        const int w = straight.width(), h = straight.height();
        for (int y = 0; y <= h; ++y) {
            const QRgb* in = rowOf(straight, std::min(y, h - 1));
            QRgb* out = pixels.data() + static_cast<std::size_t>(y) * stride;
            std::copy(in, in + w, out);
            out[w] = in[w - 1];
        }
    }
    const QRgb* at(int x, int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * stride + x;
    }

    qsizetype stride;
    std::vector<QRgb> pixels;
};

// Rows are done in pieces short enough for their tables and sums to stay in the cache; the
// sample loop takes four pixels at a time.
constexpr int kPiece = 64;
constexpr int kLanes = 4;

// Where one sample map reads along a piece of an output row, and the per-channel sums.
struct PieceTables {
    int x0[kPiece], y0[kPiece];
    float w00[kPiece], w10[kPiece], w01[kPiece], w11[kPiece];
    float r[kPiece], g[kPiece], b[kPiece];
};

// Fills the sample tables for n pixels of the output row at dy (dxs[i] their offsets from the
// centre), with the operations of a single pixel's sample in their order, a loop the compiler
// vectorises.
void sampleRow(const SampleMap& m, const float* dxs, float dy, float cx, float cy, float maxX,
               float maxY, int n, PieceTables& t) {
    for (int i = 0; i < n; ++i) {
        const float dx = dxs[i];
        const float sx = std::clamp(cx + m.m00 * dx + m.m01 * dy + m.tx, 0.0f, maxX);
        const float sy = std::clamp(cy + m.m10 * dx + m.m11 * dy + m.ty, 0.0f, maxY);
        const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
        t.x0[i] = x0;
        t.y0[i] = y0;
        const float fx = sx - x0, fy = sy - y0;
        t.w00[i] = (1 - fx) * (1 - fy);
        t.w10[i] = fx * (1 - fy);
        t.w01[i] = (1 - fx) * fy;
        t.w11[i] = fx * fy;
    }
}

#if defined(__SSE2__)
// Four pixels' channel (shift 16 red, 8 green, 0 blue) as floats.
template <int Shift> inline __m128 channelOf(__m128i pixels) {
    return _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(pixels, Shift), _mm_set1_epi32(0xff)));
}

// sum += w00 p00 + w10 p10 + w01 p01 + w11 p11 for one channel of four pixels, in the order
// of a single pixel's sum.
template <int Shift> inline void addChannel(float* sum, const __m128 w[4], const __m128i p[4]) {
    const __m128 s = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(w[0], channelOf<Shift>(p[0])),
                                                      _mm_mul_ps(w[1], channelOf<Shift>(p[1]))),
                                           _mm_mul_ps(w[2], channelOf<Shift>(p[2]))),
                                _mm_mul_ps(w[3], channelOf<Shift>(p[3])));
    _mm_storeu_ps(sum, _mm_add_ps(_mm_loadu_ps(sum), s));
}

// The pixels at p[k] and p[k] + 1 for four k, as the vectors of the left and the right ones.
inline void pairsOf(const QRgb* const p[4], __m128i& left, __m128i& right) {
    const auto pair = [](const QRgb* q) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q));
    };
    const __m128 p01 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(p[0]), pair(p[1])));
    const __m128 p23 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(p[2]), pair(p[3])));
    left = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)));
    right = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1)));
}
#endif

// Adds the bilinear samples the tables describe to the sums, for n pixels (a multiple of
// kLanes; the tables hold valid positions up to there).
void addSamples(const PaddedSource& src, int n, PieceTables& t) {
#if defined(__SSE2__)
    const qsizetype stride = src.stride;
    for (int i = 0; i < n; i += kLanes) {
        const QRgb* top[kLanes];
        const QRgb* bottom[kLanes];
        for (int k = 0; k < kLanes; ++k) {
            top[k] = src.at(t.x0[i + k], t.y0[i + k]);
            bottom[k] = top[k] + stride;
        }
        __m128i p[4];
        pairsOf(top, p[0], p[1]);
        pairsOf(bottom, p[2], p[3]);
        const __m128 w[4] = {_mm_loadu_ps(t.w00 + i), _mm_loadu_ps(t.w10 + i),
                             _mm_loadu_ps(t.w01 + i), _mm_loadu_ps(t.w11 + i)};
        addChannel<16>(t.r + i, w, p);
        addChannel<8>(t.g + i, w, p);
        addChannel<0>(t.b + i, w, p);
    }
#else
    for (int i = 0; i < n; ++i) {
        const QRgb* q = src.at(t.x0[i], t.y0[i]);
        const QRgb p00 = q[0], p10 = q[1], p01 = q[src.stride], p11 = q[src.stride + 1];
        const float w00 = t.w00[i], w10 = t.w10[i], w01 = t.w01[i], w11 = t.w11[i];
        t.r[i] += w00 * qRed(p00) + w10 * qRed(p10) + w01 * qRed(p01) + w11 * qRed(p11);
        t.g[i] += w00 * qGreen(p00) + w10 * qGreen(p10) + w01 * qGreen(p01) + w11 * qGreen(p11);
        t.b[i] += w00 * qBlue(p00) + w10 * qBlue(p10) + w01 * qBlue(p01) + w11 * qBlue(p11);
    }
#endif
}

PicturePtr motionBlur(const PicturePtr& src, int repetitions, double angle, double distance,
                      int blurType, const PicturePtr& mask, const EffectProgress& progress) {
    if (blurType != kLinearBlur && blurType != kRadialBlur && blurType != kZoomBlur) {
        return nullptr;
    }
    if (repetitions < 0 || !(distance >= 0) || !std::isfinite(angle) || !std::isfinite(distance)) {
        return nullptr;
    }
    if (repetitions == 0 || distance == 0) {
        return plainCopy(src, mask);
    }
    return withNewStraight(src, mask, [&](const EffectInput& in, QImage& out) {
        const int w = out.width(), h = out.height();
        const std::vector<SampleMap> maps =
            sampleMaps(std::min(repetitions, kMaxRepetitions), angle,
                       std::min(distance, kMaxDistance), blurType);
        const float share = 1.0f / static_cast<float>(maps.size());
        const float cx = (w - 1) / 2.0f, cy = (h - 1) / 2.0f;
        const float maxX = static_cast<float>(w - 1), maxY = static_cast<float>(h - 1);
        const PaddedSource padded(in.straight);
        // Columns past the last one (up to a whole number of lanes) get clamped positions
        // inside the picture; their sums are dropped.
        std::vector<float> dxs(static_cast<std::size_t>(w) + kPiece);
        for (std::size_t x = 0; x < dxs.size(); ++x) {
            dxs[x] = static_cast<int>(x) - cx;
        }
        // Each output pixel adds its samples in the maps' order, as one pixel at a time would;
        // only the loops over the row and over the maps are swapped.
        PieceTables t;
        for (int y = 0; y < h; ++y) {
            const float dy = y - cy;
            QRgb* o = rowOf(out, y);
            const QRgb* alpha = rowOf(in.straight, y);
            for (int x = 0; x < w; x += kPiece) {
                const int n = std::min(kPiece, w - x);
                const int lanes = (n + kLanes - 1) / kLanes * kLanes;
                std::fill_n(t.r, lanes, 0.0f);
                std::fill_n(t.g, lanes, 0.0f);
                std::fill_n(t.b, lanes, 0.0f);
                for (const SampleMap& m : maps) {
                    sampleRow(m, dxs.data() + x, dy, cx, cy, maxX, maxY, lanes, t);
                    addSamples(padded, lanes, t);
                }
                for (int i = 0; i < n; ++i) {
                    o[x + i] =
                        packStraight(static_cast<int>(t.r[i] * share + 0.5f),
                                     static_cast<int>(t.g[i] * share + 0.5f),
                                     static_cast<int>(t.b[i] * share + 0.5f), qAlpha(alpha[x + i]));
                }
            }
            if (progress && (y % 64 == 63 || y == h - 1)) {
                progress(static_cast<double>(y + 1) / h);
            }
        }
    });
}

} // namespace

PicturePtr GaussianBlur::ApplyEffect(const PicturePtr& src, const PicturePtr& mask) const {
    return guarded([&] { return gaussian(Radius, src, mask); });
}

PicturePtr MotionBlur(const PicturePtr& src, int repetitions, double angle, double distance,
                      int blurType, const PicturePtr& mask, const EffectProgress& progress) {
    return guarded(
        [&] { return motionBlur(src, repetitions, angle, distance, blurType, mask, progress); });
}

} // namespace fw
