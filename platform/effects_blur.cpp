// Gaussian blur (two separable passes) and the motion, radial and zoom blurs.

#include "platform/effects.h"
#include "platform/effects_pixels.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace fw {

using namespace effects_detail;

namespace {

// Serves for a blur of zero strength: the unchanged pixels go through the same prepare and finish
// steps, and null comes back when prepare gives nothing.
PicturePtr plainCopy(const PicturePtr& src, const PicturePtr& mask) {
    auto in = prepare(src, mask);
    if (!in) {
        return nullptr;
    }
    return finish(in->straight, *in);
}

// Weights for the offsets -reach to reach, stored at index i + reach. With radius 2 and reach 2,
// sigma is 1, the raw weights are 0.135, 0.607, 1, 0.607, 0.135 and their total is 2.484, so the
// middle one becomes 0.403.
std::vector<float> gaussianKernel(double radius, int reach) {
    const double sigma = radius / 2;
    std::vector<float> k(2 * static_cast<size_t>(reach) + 1);
    double total = 0;
    for (int i = -reach; i <= reach; ++i) {
        const double v = std::exp(-(i * i) / (2 * sigma * sigma));
        k[i + reach] = static_cast<float>(v);
        total += v;
    }
    // Dividing by the total makes the weights add up to 1, so an area of one colour keeps its
    // brightness although the curve is cut off at reach.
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

// Blurs rows first and then columns, which costs two runs of 2 * reach + 1 weights per pixel
// instead of their square. The negated test also sends a NaN radius to the plain copy.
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
        // Each line is padded by reach pixels on both sides, so the kernel needs no edge test:
        // with w 100 and reach 3 it holds 106 values, and pixel 0 sits at index 3.
        const size_t line = static_cast<size_t>(w) + 2 * reach;
        std::vector<float> lines(3 * line);
        for (int y = 0; y < h; ++y) {
            const QRgb* row = rowOf(in.straight, y);
            float* const lr = lines.data();
            float* const lg = lr + line;
            float* const lb = lg + line;
            for (size_t i = 0; i < line; ++i) {
                // Positions outside the row repeat its first or last pixel, so the borders do not
                // darken.
                const QRgb p = row[std::clamp(static_cast<int>(i) - reach, 0, w - 1)];
                lr[i] = static_cast<float>(qRed(p));
                lg[i] = static_cast<float>(qGreen(p));
                lb[i] = static_cast<float>(qBlue(p));
            }
            const size_t at = static_cast<size_t>(y) * w;
            for (int c = 0; c < 3; ++c) {
                // Reading from the start of the padded line centres the kernel: weight t for pixel
                // x meets index x + t, which is pixel x + t - reach.
                addWeightedRows(planes.data() + c * n + at, lines.data() + c * line, 1, k, w);
            }
        }

        std::vector<float> acc(3 * static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            std::fill(acc.begin(), acc.end(), 0.0f);
            for (int t = 0; t < taps; ++t) {
                // Rows above or below the picture are replaced by the nearest edge row, as in the
                // horizontal pass.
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
                // Colours are rounded by adding 0.5 before the cut to int, and alpha comes from
                // the source pixel, so the blur spreads colour but not coverage.
                o[x] = packStraight(static_cast<int>(ar[x] + 0.5f), static_cast<int>(ag[x] + 0.5f),
                                    static_cast<int>(ab[x] + 0.5f), qAlpha(alpha[x]));
            }
        }
    });
}

// Bounds the work to at most 65 samples for each pixel, since sampleMaps() makes one more than the
// repetitions.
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
        // Two repetitions give steps -1, 0 and 1; three give -1.5, -0.5, 0.5 and 1.5, with no
        // sample on the pixel itself.
        const double step = s - repetitions / 2.0; // samples spread on both sides
        switch (blurType) {
        case kLinearBlur: {
            const double a = angle * std::numbers::pi / 180;
            // The sine is negated because rows count downwards, so a positive step at 90 degrees
            // goes up.
            maps.push_back({1, 0, 0, 1, static_cast<float>(step * distance * std::cos(a)),
                            static_cast<float>(-step * distance * std::sin(a))});
            break;
        }
        case kRadialBlur: {
            // Here the distance is the degrees of rotation about the centre per step; the angle
            // argument plays no part.
            const double a = step * distance * std::numbers::pi / 180;
            const auto c = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
            maps.push_back({c, -sn, sn, c, 0, 0});
            break;
        }
        default: {
            // The distance is a percentage per step: distance 10 with two repetitions scales by
            // 0.9, 1 and 1.1.
            const auto f = static_cast<float>(1 + step * distance / 100);
            maps.push_back({f, 0, 0, f, 0, 0});
            break;
        }
        }
    }
    return maps;
}

PicturePtr motionBlur(const PicturePtr& src, int repetitions, double angle, double distance,
                      int blurType, const PicturePtr& mask, const EffectProgress& progress) {
    // Only the three known types pass, because sampleMaps() treats whatever is left as a zoom.
    if (blurType != kLinearBlur && blurType != kRadialBlur && blurType != kZoomBlur) {
        return nullptr;
    }
    // The negated comparison catches NaN as well as negative distances.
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
        // The centre lies between pixels for even sizes: a width of 4 gives 1.5.
        const float cx = (w - 1) / 2.0f, cy = (h - 1) / 2.0f;
        const float maxX = static_cast<float>(w - 1), maxY = static_cast<float>(h - 1);
        std::vector<const QRgb*> rows(h);
        for (int y = 0; y < h; ++y) {
            rows[y] = rowOf(in.straight, y);
        }
        for (int y = 0; y < h; ++y) {
            const float dy = y - cy;
            QRgb* o = rowOf(out, y);
            for (int x = 0; x < w; ++x) {
                const float dx = x - cx;
                float r = 0, g = 0, b = 0;
                for (const SampleMap& m : maps) {
                    // Clamping before the cut to int keeps the indices inside the picture and
                    // extends the edge pixels outwards.
                    const float sx = std::clamp(cx + m.m00 * dx + m.m01 * dy + m.tx, 0.0f, maxX);
                    const float sy = std::clamp(cy + m.m10 * dx + m.m11 * dy + m.ty, 0.0f, maxY);
                    const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
                    // The second neighbour is held at the last pixel, where its weight is 0
                    // anyway. At sx 2.25, columns 2 and 3 count 0.75 and 0.25.
                    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
                    const float fx = sx - x0, fy = sy - y0;
                    const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy);
                    const float w01 = (1 - fx) * fy, w11 = fx * fy;
                    const QRgb p00 = rows[y0][x0], p10 = rows[y0][x1];
                    const QRgb p01 = rows[y1][x0], p11 = rows[y1][x1];
                    r += w00 * qRed(p00) + w10 * qRed(p10) + w01 * qRed(p01) + w11 * qRed(p11);
                    g += w00 * qGreen(p00) + w10 * qGreen(p10) + w01 * qGreen(p01) +
                         w11 * qGreen(p11);
                    b += w00 * qBlue(p00) + w10 * qBlue(p10) + w01 * qBlue(p01) + w11 * qBlue(p11);
                }
                o[x] = packStraight(static_cast<int>(r * share + 0.5f),
                                    static_cast<int>(g * share + 0.5f),
                                    static_cast<int>(b * share + 0.5f), qAlpha(rows[y][x]));
            }
            // Reports after every 64 rows and after the last: a height of 100 gives 0.64 and then
            // 1.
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
