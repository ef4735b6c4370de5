// Picture effects on a full-HD picture.

#include "platform/pictures/effects.h"

#include <benchmark/benchmark.h>

#include <QRgb>
#include <random>

namespace {

// Times several picture effects on one shared 1920 x 1080 picture of random noise. Each benchmark
// hands the picture from fullHd() to an effect and passes the result to DoNotOptimize, so the
// compiler cannot drop the call. The two plain blur and smooth cases also report pixels per
// second; the others report time only.
fw::PicturePtr noisyPicture(int w, int h) {
    auto pic = fw::Picture::create(w, h);
    // A fixed seed repeats the same number sequence, so runs of one build work on the same pixels.
    std::mt19937 random(42);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(pic->image().scanLine(y));
        for (int x = 0; x < w; ++x) {
            row[x] = qRgb(random() & 0xff, random() & 0xff, random() & 0xff);
        }
    }
    return pic;
}

// The static is filled on the first call and lives until exit; later calls return the same
// picture.
const fw::PicturePtr& fullHd() {
    static const fw::PicturePtr pic = noisyPicture(1920, 1080);
    return pic;
}

void BM_GaussianBlur(benchmark::State& state) {
    // Built outside the loop, so only applying the blur is timed; range(0) is 5 or 20, from the
    // registration below.
    const fw::GaussianBlur blur(static_cast<double>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(blur.ApplyEffect(fullHd()));
    }
    // One item is one pixel, 2,073,600 per iteration; keep these numbers equal to the size in
    // fullHd().
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_GaussianBlur)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_Smooth(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(fw::ConvolutionEffect::Smooth(fullHd(), 4));
    }
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_Smooth)->Unit(benchmark::kMillisecond);

void BM_SmoothMasked(benchmark::State& state) {
    // The mask matches the picture's size and is filled before the loop, outside the timing.
    auto mask = fw::Picture::create(1920, 1080);
    mask->image().fill(Qt::black);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fw::ConvolutionEffect::Smooth(fullHd(), 4, mask));
    }
}
BENCHMARK(BM_SmoothMasked)->Unit(benchmark::kMillisecond);

void BM_ZoomBlur(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(fw::MotionBlur(fullHd(), 4, 0.0, 1, fw::kZoomBlur));
    }
}
BENCHMARK(BM_ZoomBlur)->Unit(benchmark::kMillisecond);

void BM_RadialBlur(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(fw::MotionBlur(fullHd(), 4, 0.0, 1, fw::kRadialBlur));
    }
}
BENCHMARK(BM_RadialBlur)->Unit(benchmark::kMillisecond);

// The shared cost of every effect: un-premultiplying, one pass, premultiplying.
void BM_Invert(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(fw::InvertEffect::Apply(fullHd()));
    }
}
BENCHMARK(BM_Invert)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
