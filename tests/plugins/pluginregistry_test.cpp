// The host side: loading from one folder only, typed calls through the registry, and the
// same pictures as direct calls of the plug-ins.

#include "platform/pictures/filterplugins.h"
#include "platform/pictures/pluginregistry.h"
#include "tests/plugins/fakehost.h"
#include "tests/plugins/pluginlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fw::PicturePtr;
using fw::PluginRegistry;
namespace filters = fw::plugins;

namespace {

// SKYLOOM_BIN_DIR must be a string literal, because it is joined to the slash at compile time.
QString builtFile(const QString& name) {
    return QStringLiteral(SKYLOOM_BIN_DIR "/") + name + QStringLiteral(".so");
}

// A folder holding copies of the built plug-ins, so the registry's instances are not the ones
// a fake host opens from the build folder.
struct PluginFolder {
    // Removes the folder and the copies in it when the struct is destroyed.
    QTemporaryDir dir;
    explicit PluginFolder(const QStringList& names = PluginRegistry::pluginNames()) {
        for (const QString& n : names) {
            // A copy that fails shows up later as a lower count from load.
            QFile::copy(builtFile(n), dir.filePath(n + QStringLiteral(".so")));
        }
    }
};

// The one formula behind both drawn and drawnFake, so hosted and direct calls start from equal
// pixels. At (7, 1), for example, red is (287 + 7) % 256 = 38, green 53 and blue 7.
QColor colourAt(int x, int y) {
    return QColor((x * 41 + y * 7) % 256, (y * 53) % 256, (x * y) % 256);
}

PicturePtr drawn(int w, int h, int depth = 32) {
    auto p = std::make_shared<fw::Picture>(w, h, depth);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p->setPixel(x, y, colourAt(x, y));
        }
    }
    return p;
}

SkyloomPicture* drawnFake(testhost::FakeHost& host, int w, int h, int depth = 32) {
    return host.picture(w, h, depth, [](int x, int y) {
        const QColor c = colourAt(x, y);
        return testhost::Rgb{static_cast<std::uint8_t>(c.red()),
                             static_cast<std::uint8_t>(c.green()),
                             static_cast<std::uint8_t>(c.blue())};
    });
}

void expectSamePixels(const PicturePtr& hosted, SkyloomPicture* direct) {
    // Null on either side is a failure, so two refused calls do not pass as the same picture. The
    // fatal checks leave only this helper, and the calling test goes on with its next comparison.
    ASSERT_TRUE(hosted);
    ASSERT_TRUE(direct);
    ASSERT_EQ(hosted->Width(), direct->width);
    ASSERT_EQ(hosted->Height(), direct->height);
    EXPECT_EQ(hosted->Depth(), direct->depth);
    for (int y = 0; y < direct->height; ++y) {
        for (int x = 0; x < direct->width; ++x) {
            const testhost::Rgb d = testhost::get(direct, x, y);
            // A QColor made from three channels has alpha 255, and the comparison includes alpha,
            // so the hosted pixel must be opaque as well as equal in colour.
            EXPECT_EQ(hosted->Pixel(x, y), QColor(d.r, d.g, d.b)) << x << "," << y;
        }
    }
}

struct RecordingHandler : fw::IProgressHandler {
    std::vector<std::pair<int, int>> calls;
    void OnProgress(int row, int height) override { calls.emplace_back(row, height); }
};

} // namespace

TEST(PluginRegistry, LoadsOnlyFromTheGivenFolder) {
    QTemporaryDir empty;
    PluginRegistry none;
    // load returns the number of plug-ins it loaded, not the number of methods they declare.
    EXPECT_EQ(none.load(fw::Path::fromCarried(empty.path())), 0);
    EXPECT_TRUE(none.declarations().isEmpty());
    // With nothing loaded every call is harmless and gives nil.
    const PicturePtr src = drawn(6, 6);
    EXPECT_EQ(filters::RankOrderFilter(none, src, 1), nullptr);
    EXPECT_EQ(filters::RedEyeReduction(none, src, 0, drawn(6, 6)), nullptr);
    EXPECT_EQ(filters::OilPaintFilter(none, src, 2, 50), nullptr);
    EXPECT_EQ(filters::Wave(none, src, 3.0, Qt::black), nullptr);
    EXPECT_EQ(filters::Pixelate(none, src, 2, false, Qt::black), nullptr);

    PluginFolder folder;
    PluginRegistry registry;
    EXPECT_EQ(registry.load(fw::Path::fromCarried(folder.dir.path())), 2);
    for (const fw::Path& loaded : registry.loadedFiles()) {
        const QString file = loaded.carried();
        // The closing slash matters: without it, a sibling folder whose name merely starts the
        // same would match too.
        EXPECT_TRUE(file.startsWith(QDir(folder.dir.path()).absolutePath() + QLatin1Char('/')))
            << file.toStdString();
    }
    // Three methods come from PaintFilters and two from DistortFilters.
    EXPECT_EQ(registry.declarations().size(), 5);
    EXPECT_EQ(registry.declarationsNamed(QStringLiteral("OilPaintFilter")),
              QStringList{QStringLiteral(
                  "OilPaintFilter(p as Picture,brushSize as Integer,smoothness as Integer,mask as "
                  "Picture,progress as IProgressHandler) as Picture")});
    EXPECT_NE(registry.method(QStringLiteral(
                  "Pixelate(src as Picture,pixelSize as Integer,renderGrid as Boolean,gridColor as "
                  "Color,mask as Picture,progress as IProgressHandler) as Picture")),
              nullptr);
    // A call binds by the exact declaration only.
    EXPECT_EQ(registry.method(QStringLiteral("Pixelate")), nullptr);
}

TEST(PluginRegistry, AMissingOrBrokenPluginIsSkipped) {
    // Only DistortFilters is copied, which leaves the name PaintFilters.so free for the junk file.
    PluginFolder folder({QStringLiteral("DistortFilters")});
    QFile junk(folder.dir.filePath(QStringLiteral("PaintFilters.so")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    // Closing flushes the text to disk before load tries to open the file.
    junk.close();
    PluginRegistry registry;
    // The unreadable file is left out of the count and does not stop the other plug-in from
    // loading, so below OilPaintFilter gives null while Pixelate still works.
    EXPECT_EQ(registry.load(fw::Path::fromCarried(folder.dir.path())), 1);
    EXPECT_EQ(registry.declarations().size(), 2);
    const PicturePtr src = drawn(5, 5);
    EXPECT_EQ(filters::OilPaintFilter(registry, src, 2, 50), nullptr);
    EXPECT_NE(filters::Pixelate(registry, src, 2, false, Qt::black), nullptr);
}

TEST(PluginRegistry, TheProgramsRegistryLooksOnlyBesideTheProgram) {
    // The test program's own folder holds no plug-ins: the calls give nil, nothing breaks.
    ASSERT_FALSE(
        QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/PaintFilters.so")));
    EXPECT_TRUE(PluginRegistry::shared().declarations().isEmpty());
    EXPECT_EQ(filters::OilPaintFilter(drawn(4, 4), 2, 50), nullptr);
    EXPECT_EQ(filters::Pixelate(drawn(4, 4), 2, false, Qt::black), nullptr);
}

// Sets up both routes to the same code: the registry loads copies from a temporary folder, while
// the fake host enters the libraries of the build folder. Each test can then compare the two
// results.
class RegistryCalls : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(registry.load(fw::Path::fromCarried(folder.dir.path())), 2);
        for (const char* name : {"PaintFilters", "DistortFilters"}) {
            const testhost::PluginLibrary& lib = testhost::builtPlugin(name);
            ASSERT_NE(lib.entry, nullptr);
            host.enter(lib.entry);
        }
    }
    template <typename Fn> Fn direct(const char* name) {
        return reinterpret_cast<Fn>(host.method(name));
    }
    // Declared before the registry, so it is created first and destroyed after it; the copies are
    // still on disk while the registry goes away.
    PluginFolder folder;
    PluginRegistry registry;
    testhost::FakeHost host;
};

TEST_F(RegistryCalls, GiveTheSamePicturesAsDirectCalls) {
    for (int depth : {32, 24}) {
        SCOPED_TRACE(depth);
        // The odd size leaves incomplete cells for Pixelate: at pixel size 4, a width of 23 is
        // five cells and 3 pixels, and a height of 17 is four cells and 1 row.
        const PicturePtr src = drawn(23, 17, depth);
        SkyloomPicture* fake = drawnFake(host, 23, 17, depth);
        const PicturePtr mask = std::make_shared<fw::Picture>(23, 17);
        mask->image().fill(Qt::black);
        // One pixel differs from the black mask, and its three channels are all unequal, so a mask
        // that was ignored or had its channels swapped on the way to the plug-in can show up as a
        // difference.
        mask->setPixel(3, 3, QColor(255, 128, 0));
        SkyloomPicture* fakeMask = host.flat(23, 17, 32, testhost::Rgb{0, 0, 0});
        testhost::set(fakeMask, 3, 3, testhost::Rgb{255, 128, 0});

        expectSamePixels(
            filters::RankOrderFilter(registry, src, 2, mask),
            direct<SkyloomRankOrderFilterFn>("RankOrderFilter")(fake, 2, fakeMask, nullptr));
        expectSamePixels(
            filters::RedEyeReduction(registry, src, 40, mask),
            direct<SkyloomRedEyeReductionFn>("RedEyeReduction")(fake, 40, fakeMask, nullptr));
        expectSamePixels(
            filters::OilPaintFilter(registry, src, 3, 50),
            direct<SkyloomOilPaintFilterFn>("OilPaintFilter")(fake, 3, 50, nullptr, nullptr));
        // Direct calls take the colour as one number with red in the highest of three bytes:
        // QColor(1, 2, 3) is 0x010203 and QColor(10, 20, 30) is 0x0a141e. The flag for the grid is
        // passed as 1 instead of true.
        if (depth == 32) {
            expectSamePixels(
                filters::Wave(registry, src, 6.5, QColor(1, 2, 3), mask),
                direct<SkyloomWaveFn>("Wave")(fake, 6.5, 0x010203u, fakeMask, nullptr));
            expectSamePixels(
                filters::Pixelate(registry, src, 4, true, QColor(10, 20, 30)),
                direct<SkyloomPixelateFn>("Pixelate")(fake, 4, 1, 0x0a141eu, nullptr, nullptr));
        } else {
            // The distort filters take 32-bit pictures only.
            EXPECT_EQ(filters::Wave(registry, src, 6.5, Qt::black), nullptr);
            EXPECT_EQ(filters::Pixelate(registry, src, 4, false, Qt::black), nullptr);
        }
    }
}

TEST_F(RegistryCalls, ResultsAreNewOpaquePicturesAndSourcesStayAsTheyWere) {
    const PicturePtr src = drawn(8, 8);
    // Multiplying by alpha 128 / 255 turns 200, 100, 50 into about 100, 50, 25.
    src->image().setPixel(2, 2, qPremultiply(qRgba(200, 100, 50, 128))); // half transparent
    // copy() makes a deep copy. A plain assignment would share the pixel data, and then a plug-in
    // writing straight into the source could change the reference as well.
    const QImage before = src->image().copy();
    const PicturePtr result = filters::OilPaintFilter(registry, src, 1, 10);
    ASSERT_TRUE(result);
    EXPECT_NE(result, src);
    EXPECT_EQ(src->image(), before);
    EXPECT_EQ(result->image().format(), fw::Picture::kFormat);
    EXPECT_EQ(qAlpha(result->image().pixel(5, 5)), 255);
    // The three refusals use a brush of 0, a pixel size of 0 and an unknown method; the last check
    // then shows that refused calls leave the source alone too.
    EXPECT_EQ(filters::OilPaintFilter(registry, src, 0, 50), nullptr); // refused
    EXPECT_EQ(filters::Pixelate(registry, src, 0, false, Qt::black), nullptr);
    EXPECT_EQ(filters::RankOrderFilter(registry, src, 7), nullptr);
    EXPECT_EQ(src->image(), before);
}

TEST_F(RegistryCalls, ProgressReachesTheHandler) {
    RecordingHandler handler;
    // With 45 rows, progress comes at every twentieth row from 0, and one final call reports the
    // full height. The handler receives the row first and the height second.
    ASSERT_TRUE(filters::Pixelate(registry, drawn(3, 45), 2, false, Qt::black, nullptr, &handler));
    EXPECT_EQ(handler.calls,
              (std::vector<std::pair<int, int>>{{0, 45}, {20, 45}, {40, 45}, {45, 45}}));
    RecordingHandler refused;
    // The picture is large enough, so method 9 is the only ground for refusal; the final progress
    // call still reaches the handler.
    EXPECT_FALSE(filters::RankOrderFilter(registry, drawn(3, 45), 9, nullptr, &refused));
    EXPECT_EQ(refused.calls, (std::vector<std::pair<int, int>>{{45, 45}}));
}
