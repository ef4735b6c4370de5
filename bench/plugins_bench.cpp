// The oil-paint, rank-order and pixelate plug-in filters on a full-HD picture, called through the
// registry.

#include "platform/pictures/filterplugins.h"
#include "platform/pictures/pluginregistry.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRgb>
#include <random>

namespace {

// Measures three plug-in filters on one shared picture of random pixels, with the brush size,
// method or cell size as the benchmark argument. The picture and the plug-in registry are function
// statics, so they are made at first use and serve all later runs. The generator has a fixed seed,
// which keeps the content from changing between runs of the same build. A filter that returns
// nothing ends its benchmark with an error instead of a time.
fw::PicturePtr noisyPicture(int w, int h) {
    auto pic = fw::Picture::create(w, h);
    std::mt19937 random(7);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(pic->image().scanLine(y));
        for (int x = 0; x < w; ++x) {
            row[x] = qRgb(random() & 0xff, random() & 0xff, random() & 0xff);
        }
    }
    return pic;
}

const fw::PicturePtr& fullHd() {
    static const fw::PicturePtr pic = noisyPicture(1920, 1080);
    return pic;
}

const fw::PluginRegistry& registry() {
    static fw::PluginRegistry loaded;
    // Initialising this static is what loads the plug-ins, and it happens once however often
    // registry() is called.
    static const bool once =
        loaded.load(fw::Path::fromCarried(QStringLiteral(SKYLOOM_BIN_DIR))) > 0;
    (void)once;
    return loaded;
}

void BM_OilPaint(benchmark::State& state) {
    const int brush = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto result = fw::plugins::OilPaintFilter(registry(), fullHd(), brush, 50);
        if (!result) {
            // SkipWithError only marks the run as failed; the loop has to be left by hand.
            state.SkipWithError("PaintFilters not loaded");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    // Counting pixels as items makes the report show pixels per second; one iteration is 2,073,600
    // items.
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_OilPaint)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_RankOrder(benchmark::State& state) {
    const int method = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto result = fw::plugins::RankOrderFilter(registry(), fullHd(), method);
        if (!result) {
            state.SkipWithError("PaintFilters not loaded");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_RankOrder)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Pixelate(benchmark::State& state) {
    const int cell = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto result = fw::plugins::Pixelate(registry(), fullHd(), cell, false, Qt::black);
        if (!result) {
            state.SkipWithError("DistortFilters not loaded");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_Pixelate)->Arg(2)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
