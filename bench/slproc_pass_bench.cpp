// One whole SLProc pass for two 1920 x 1080 monitors from two 24-megapixel JPEGs with the
// default effects profiles, against the decoding and encoding it cannot avoid.
#include "platform/pictures/codecs.h"
#include "platform/pictures/picture.h"
#include "tests/support/xserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the SLProc program as a child process and, for comparison, the bare decoding and encoding
// done in this process. Both benchmarks share one Setup object, which builds a temporary home
// folder with settings, effects profiles, two pictures and the hand-over file that names them. The
// whole pass also needs a virtual X server, so startDisplay must succeed before runPass is called.
// The gap between the two times is what SLProc spends beyond the codecs.
const QString kProgram = QStringLiteral(SKYLOOM_BIN_DIR "/SLProc");

// A temporary HOME with the change handed over, built once.
class Setup {
public:
    Setup() {
        data_ = home_.path() + "/Documents/Skyloom";
        // The folders must exist before the first call of write, because opening a file does not
        // create its folder.
        QDir().mkpath(data_ + "/process");
        QDir().mkpath(data_ + "/effects");
        QDir().mkpath(home_.path() + "/.config");
        const QDir defaults(QStringLiteral(SKYLOOM_BIN_DIR "/effects"));
        for (const QString& name : defaults.entryList(QDir::Files)) {
            QFile::copy(defaults.filePath(name), data_ + "/effects/" + name);
        }
        // Two forced monitors of 1920 x 1080; warnings off so nothing waits or prints.
        QByteArray settings;
        // A settings line holds the value before the key, as in "1920=Key73". Numbers without a
        // case of their own get "False".
        for (int n = 1; n <= 97; ++n) {
            QByteArray value = "False";
            if (n == 45 || n == 70 || n == 93) {
                value = "True";
            } else if (n == 68) {
                value = "Larger than 75% of desktop size";
            } else if (n == 73 || n == 75) {
                value = "1920";
            } else if (n == 74 || n == 76) {
                value = "1080";
            }
            settings += value + "=Key" + QByteArray::number(n) + "\n";
        }
        write("settings.cfg", settings);
        write("process/method.cfg", "FORCE\n");
        QByteArray handOver = "10\n";
        for (int i = 1; i <= 2; ++i) {
            QImage image(6000, 4000, QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    // The formula gives smooth ramps with fine detail on top, and i makes the two
                    // pictures differ in blue. At x = 3000, y = 100 red is 127 ^ 36 = 91 and green
                    // is 6, while blue is 28 in the first picture and 56 in the second.
                    row[x] = qRgb((x * 255 / 6000) ^ (y & 63), (y * 255 / 4000), (x + y) * i & 255);
                }
            }
            const QString path = home_.path() + QStringLiteral("/picture%1.jpg").arg(i);
            image.save(path, "JPEG", 90);
            pictures_ << path;
            handOver += path.toUtf8() + "\n";
        }
        // The paths follow the first line in the order of pictures_, one to a line.
        write("process/wallpaper.cfg", handOver);
    }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(data_ + "/" + name);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    const QStringList& pictures() const { return pictures_; }
    const QString& data() const { return data_; }

    // Two monitors need an X server with two heads (stacked; the forced sizes place them).
    bool startDisplay() {
        QString error;
        // Calling this again replaces the server held before. On failure the pointer is null, and
        // runPass must not be called then, since it reads the display name from it.
        display_ = testsupport::XServer::startXvfb(
            &error, {"+xinerama", "-screen", "0", "1920x1080x24", "-screen", "1", "1920x1080x24"});
        return display_ != nullptr;
    }

    bool runPass() const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP"}) {
            env.remove(QLatin1String(name));
        }
        // The child sees the virtual server instead of the user's display, and the temporary home
        // instead of the user's own settings. Qt itself draws offscreen, while DISPLAY still names
        // the server for code that asks X directly.
        env.insert("DISPLAY", display_->display());
        env.insert("HOME", home_.path());
        env.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(kProgram, {});
        return p.waitForFinished(600000) && p.exitCode() == 0 &&
               QDir(data_).entryList({"skyloom2_*.jpg"}, QDir::Files).size() == 1;
    }

private:
    // Declared before display_, so it is destroyed after it: the server has stopped by the time
    // the folder is removed.
    QTemporaryDir home_;
    std::unique_ptr<testsupport::XServer> display_;
    QString data_;
    QStringList pictures_;
};

Setup& setup() {
    static Setup instance;
    return instance;
}

void BM_WholePass(benchmark::State& state) {
    // This first call of setup() may build the pictures, and the server starts here too; both
    // happen before the loop and stay out of the timing.
    if (!setup().startDisplay()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    for (auto _ : state) {
        if (!setup().runPass()) {
            state.SkipWithError("SLProc did not write both desktop files");
            return;
        }
    }
}
// Wall-clock time is needed because the work is done in another process, whose CPU time is not
// counted for this one.
BENCHMARK(BM_WholePass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What any pass must do: decode both pictures at full size, encode two previews
// (quality 60) and two desktop files (default quality) of 1920 x 1080.
void BM_DecodeAndEncodeOnly(benchmark::State& state) {
    // Calling setup() here keeps its building out of the timed loop, also when this benchmark runs
    // alone.
    const QString out = setup().data() + "/bench.jpg";
    for (auto _ : state) {
        for (const QString& path : setup().pictures()) {
            const fw::PicturePtr picture = fw::OpenAsPicture(fw::Path::fromCarried(path));
            benchmark::DoNotOptimize(picture);
            // A corner cut out at monitor size stands in for the finished desktop, so no scaling
            // is timed.
            fw::Picture monitor(QImage(picture->image().copy(0, 0, 1920, 1080)));
            fw::saveJPEG(monitor, fw::Path::fromCarried(out), 60);
            // The same file is overwritten each time; with two pictures an iteration makes four
            // encodings.
            fw::saveJPEG(monitor, fw::Path::fromCarried(out));
        }
    }
    // Removes the output so that it does not stay in the data folder SLProc works in.
    QFile::remove(out);
}
BENCHMARK(BM_DecodeAndEncodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
