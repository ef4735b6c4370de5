// Decoding a 24-megapixel JPEG to fit a 1920 x 1080 screen, with and without the codec's
// scaled decoding. The rate counter is megapixels of the source per second.
#include "platform/pictures/codecs.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Writes one synthetic JPEG to a temporary folder, then times four ways of opening it. The four
// benchmarks differ only in the two flags they give decode(): whether the screen size is passed to
// the codec, and whether the result is then scaled to the screen. main must set g_sourcePath and
// write the file before the benchmarks run, because decode() reads that path on each iteration.
constexpr int kSourceWidth = 6000;
constexpr int kSourceHeight = 4000;
const QSize kScreen(1920, 1080);

QString g_sourcePath;

// A gradient with noise, so the codec has real detail to decode.
bool writeSource(const QString& path) {
    fw::Picture pic(kSourceWidth, kSourceHeight);
    QImage& image = pic.image();
    quint32 state = 1;
    for (int y = 0; y < kSourceHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSourceWidth; ++x) {
            // A linear congruential step that relies on unsigned wrap-around at 32 bits; starting
            // from 1, it gives the same noise on each run.
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 26); // 0..63
            // Red peaks at 191 + 63 = 254 and blue at 127 + 63 = 190, so no channel wraps.
            row[x] = qRgb((x * 192 / kSourceWidth + noise) & 255,
                          (y * 192 / kSourceHeight + noise) & 255, (x + y) * 128 / 10000 + noise);
        }
    }
    return fw::saveJPEG(pic, fw::Path::fromCarried(path), 90);
}

// Each iteration counts as 24 megapixels whatever size was decoded, which keeps the scaled and
// full-size rates comparable.
void reportRate(benchmark::State& state, QSize decoded) {
    state.counters["source_MPix/s"] =
        benchmark::Counter(double(kSourceWidth) * kSourceHeight / 1e6 * double(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["decoded_w"] = decoded.width();
    state.counters["decoded_h"] = decoded.height();
}

// Opens the source, for the whole screen or at full size, and fits it to the screen if asked.
void decode(benchmark::State& state, bool scaledDecoding, bool fit) {
    fw::PictureOpenOptions options;
    if (scaledDecoding) {
        options.targetSize = kScreen;
    }
    QSize decoded;
    for (auto _ : state) {
        auto pic = fw::openPicture(fw::Path::fromCarried(g_sourcePath), options);
        // Returning here skips reportRate, so a failed run gets no rate.
        if (!pic) {
            state.SkipWithError("the source did not open");
            return;
        }
        // Kept from the last iteration, to show in the counters what size the codec delivered.
        decoded = pic->image().size();
        if (fit) {
            // A full-size 6000 x 4000 picture becomes 1620 x 1080, as the height is the tighter
            // limit.
            QImage fitted =
                pic->image().scaled(kScreen, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            benchmark::DoNotOptimize(fitted.constBits());
        }
    }
    reportRate(state, decoded);
}

void BM_DecodeFullSizeThenFit(benchmark::State& state) {
    decode(state, false, true);
}
void BM_DecodeScaledThenFit(benchmark::State& state) {
    decode(state, true, true);
}
void BM_DecodeFullSizeOnly(benchmark::State& state) {
    decode(state, false, false);
}
void BM_DecodeScaledOnly(benchmark::State& state) {
    decode(state, true, false);
}

// Wall-clock time also becomes the base of the rate counter.
BENCHMARK(BM_DecodeFullSizeThenFit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeScaledThenFit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeFullSizeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeScaledOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The folder is deleted when dir goes out of scope, so it has to outlive the benchmark runs.
    QTemporaryDir dir;
    g_sourcePath = dir.filePath(QStringLiteral("source.jpg"));
    if (!dir.isValid() || !writeSource(g_sourcePath)) {
        std::fprintf(stderr, "could not write the source picture\n");
        return 1;
    }
    // Initialize removes the flags it knows from argv; whatever is left is reported and ends the
    // program.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
