/*
 * Turns texts such as "Sepia:40,Emboss," into effect steps and checks which steps run, in what
 * order and with what numbers. runEffectChain reads an EffectChain and calls an EffectSink for
 * each step. RecordingSink only writes the calls down, so order and parsing are tested without a
 * picture, while PictureEffects changes a real one that is compared with direct filter calls. The
 * last tests go through processImage, which takes its list, level shifts, tint and picture from
 * Module1 globals; the fixture resets these around each test.
 */
#include "processor/overlays.h"
#include "processor/overlaystate.h"
#include "shared/filters/effectlist.h"

#include "platform/pictures/effects.h"
#include "platform/pictures/filterplugins.h"
#include "platform/pictures/pluginregistry.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <deque>

namespace {

using namespace slproc;
using namespace Filters;

// Records every step of a chain as a line of text.
class RecordingSink : public EffectSink {
public:
    QStringList calls;
    void applyEffect(const EffectCall& call) override {
        // The number is recorded as the chain passes it, before a filter limits it: "Sepia," shows
        // as 0 here, though the filter is later given 10. The name comes from effectName, so a
        // list's "GrayScale" is recorded as "Grayscale".
        calls << effectName(call.effect) + QLatin1Char(':') + QString::number(call.value);
    }
    // The levels arrive as texts and are not converted, which is why an empty one can be seen as
    // "shift ,0,0".
    void shiftLevels(const QString& red, const QString& green, const QString& blue) override {
        calls << QStringLiteral("shift %1,%2,%3").arg(red, green, blue);
    }
    void tintColour(const QColor& tint) override {
        calls << QStringLiteral("tint %1,%2,%3").arg(tint.red()).arg(tint.green()).arg(tint.blue());
    }
};

struct ChainCase {
    const char* list;
    const char* red;
    const char* green;
    const char* blue;
    QColor tint;
    QStringList expected;
    EffectListRules rules = {};
};

// White is the tint that means no tint: rows with it expect no tint line, while a blue of 254 is
// enough to get one.
const QColor kWhite(255, 255, 255);

TEST(EffectChain, DispatchesEntriesInListAndTableOrder) {
    // Under the border rules Random HFlip is skipped and Edge Detect still runs. Under the
    // background rules "Sepia:40" without a closing comma gives nothing, though the default rules
    // run it.
    const EffectListRules border{false, true};
    const EffectListRules background{true, false};
    // Each row expects effects first, then the shift, then the tint. Fractions are cut, not
    // rounded, so 7.9 gives 7. Emboss is recorded with 0 even where its entry holds 40.
    const std::vector<ChainCase> cases = {
        {"Sepia:40,Sepia:20,", "0", "0", "0", kWhite, {"Sepia:40", "Sepia:20"}},
        // No ":" reads the number of a text that begins with the name: 0. The filters raise it.
        {"Sepia,", "0", "0", "0", kWhite, {"Sepia:0"}},
        {"Pixelate,", "0", "0", "0", kWhite, {"Pixelate:0"}},
        {"GrayScale,", "0", "0", "0", kWhite, {"Grayscale:0"}},
        {"Gaussian Blur:7,", "0", "0", "0", kWhite, {"Gaussian Blur:7"}},
        {"Gaussian Blur:7.9,", "0", "0", "0", kWhite, {"Gaussian Blur:7"}},
        {"Emboss,Sharpen,Emboss,", "0", "0", "0", kWhite, {"Emboss:0", "Sharpen:0", "Emboss:0"}},
        // Two names in one entry apply in table order, both with the entry's number.
        {"Emboss Sepia:40,", "0", "0", "0", kWhite, {"Sepia:40", "Emboss:0"}},
        {"Oil Paint:3,Zoom Blur:6,Radial Blur:2,Smooth:12,",
         "0",
         "0",
         "0",
         kWhite,
         {"Oil Paint:3", "Zoom Blur:6", "Radial Blur:2", "Smooth:12"}},
        {"Random HFlip,Random HFlip,", "0", "0", "0", kWhite, {"Random HFlip:0", "Random HFlip:0"}},
        {"", "0", "0", "0", kWhite, {}},
        {"No effects", "0", "0", "0", kWhite, {}},
        // Level texts are compared as texts: "00" and "" ask for a shift.
        {"", "0", "0", "00", kWhite, {"shift 0,0,00"}},
        {"", "", "0", "0", kWhite, {"shift ,0,0"}},
        {"Inverse Colour,", "0", "0", "25", kWhite, {"Inverse Colour:0", "shift 0,0,25"}},
        {"", "0", "0", "0", QColor(255, 255, 254), {"tint 255,255,254"}},
        {"Mean Removal,",
         "-10",
         "0",
         "0",
         QColor(0, 0, 0),
         {"Mean Removal:0", "shift -10,0,0", "tint 0,0,0"}},
        {"Random HFlip,Edge Detect,", "0", "0", "0", kWhite, {"Edge Detect:0"}, border},
        {"Sepia:40", "0", "0", "0", kWhite, {"Sepia:40"}},
        {"Sepia:40", "0", "0", "0", kWhite, {}, background},
        {"Sepia:40,Pixelate:8,", "0", "0", "0", kWhite, {"Sepia:40", "Pixelate:8"}, background},
    };
    for (const ChainCase& c : cases) {
        // A new sink for each row keeps the calls of one row out of the next.
        RecordingSink sink;
        EffectChain chain;
        chain.list = QString::fromUtf8(c.list);
        chain.red = QString::fromUtf8(c.red);
        chain.green = QString::fromUtf8(c.green);
        chain.blue = QString::fromUtf8(c.blue);
        chain.tint = c.tint;
        chain.rules = c.rules;
        runEffectChain(chain, sink);
        EXPECT_EQ(sink.calls, c.expected) << c.list;
    }
}

TEST(EffectChain, ShiftAndTintCanBeLeftOut) {
    RecordingSink sink;
    EffectChain chain;
    chain.list = QStringLiteral("Emboss,");
    chain.red = QStringLiteral("40");
    chain.tint = QColor(0, 0, 0);
    // Red 40 and a black tint would each add a step; with this flag off only the effect from the
    // list remains.
    chain.shiftAndTint = false;
    runEffectChain(chain, sink);
    EXPECT_EQ(sink.calls, QStringList{QStringLiteral("Emboss:0")});
}

TEST(GetEffectValue, ReadsTheNumberAfterTheFirstColon) {
    struct Case {
        const char* entry;
        int defaultValue;
        int expected;
    };
    // The default is used only for a number too large to hold, as 1e999 gives 30. A missing colon,
    // an empty number or a word gives 0 instead. Nothing is limited here, so -3 stays -3, and
    // "12:5" stops at the second colon and gives 12.
    const Case cases[] = {
        {"Sepia:40", 30, 40},    {"Sepia", 30, 0},        {"Sepia:", 30, 0},
        {"Oil Paint:-3", 4, -3}, {"Smooth:12.8", 4, 12},  {"Pixelate:12:5", 5, 12},
        {" Sepia: 7 ", 30, 7},   {"Sepia:1e999", 30, 30}, {"Gaussian Blur:x", 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Module1::getEffectValue(QString::fromUtf8(c.entry), c.defaultValue), c.expected)
            << c.entry;
    }
}

fw::PicturePtr pattern() {
    auto pic = fw::Picture::create(6, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Every pixel differs from the others, from (0, 0, 200) at the top left to (200, 180,
            // 50) at the bottom right, so a flip or a shifted pixel cannot go unnoticed.
            pic->setPixel(x, y, QColor(40 * x, 60 * y, 200 - 30 * x));
        }
    }
    return pic;
}

bool samePixels(const fw::PicturePtr& a, const fw::PicturePtr& b) {
    // Two null pictures count as different, so a filter that gave nothing cannot pass as a match.
    return a && b && a->image() == b->image();
}

TEST(PictureEffects, EachRandomFlipTossesItsOwnCoin) {
    const auto source = pattern();
    auto picture = source->copy();
    // A toss of 0 mirrors and a 1 leaves the picture alone. Two mirrorings would cancel out, so
    // just one 0 is queued to keep the result visible.
    std::deque<int> tosses{1, 0, 1};
    int tossed = 0;
    PictureEffects effects(picture, [&] {
        ++tossed;
        const int t = tosses.front();
        tosses.pop_front();
        return t;
    });
    EffectChain chain;
    chain.list = QStringLiteral("Random HFlip,Random HFlip,Random HFlip,");
    runEffectChain(chain, effects);
    EXPECT_EQ(tossed, 3);
    // Only the second toss came up 0: mirrored once.
    EXPECT_EQ(picture->Pixel(0, 0), source->Pixel(5, 0));
    // The row stays 3 while the column goes from 0 to 5: the flip is sideways only.
    EXPECT_EQ(picture->Pixel(5, 3), source->Pixel(0, 3));
}

TEST(PictureEffects, ValuesReachTheFiltersWithinTheirRanges) {
    // The plug-ins built beside the programs.
    fw::PluginRegistry::shared().load(fw::Path::fromCarried(QStringLiteral(SKYLOOM_BIN_DIR)));
    const auto source = pattern();
    struct Case {
        const char* list;
        fw::PicturePtr expected;
    };
    // The expected pictures are made while this array is built, so the plug-ins have to be loaded
    // before it. The rows show the limits: Sepia 0 becomes 10 and 80 becomes 55, Gaussian Blur 50
    // becomes 20, Pixelate 0 becomes 2, Oil Paint 9 becomes 5. Smooth takes -8 unchanged.
    const Case cases[] = {
        {"Sepia,", fw::SepiaEffect::Apply(source, 10)},
        {"Sepia:80,", fw::SepiaEffect::Apply(source, 55)},
        {"Sepia:30,", fw::SepiaEffect::Apply(source, 30)},
        {"Gaussian Blur,", fw::GaussianBlur(1).ApplyEffect(source)},
        {"Gaussian Blur:50,", fw::GaussianBlur(20).ApplyEffect(source)},
        {"Smooth:-8,", fw::ConvolutionEffect::Smooth(source, -8)},
        {"Pixelate,", fw::plugins::Pixelate(source, 2, false, Qt::black)},
        {"Pixelate:6,", fw::plugins::Pixelate(source, 6, false, Qt::black)},
        {"Oil Paint:9,", fw::plugins::OilPaintFilter(source, 5, 50)},
        {"Oil Paint,", fw::plugins::OilPaintFilter(source, 1, 50)},
        {"GrayScale,Inverse Colour,",
         fw::InvertEffect::Apply(fw::GrayscaleEffect::Apply(source, 3))},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.expected) << c.list;
        // Each row works on its own copy, since the source also has to serve the rows after it.
        auto picture = source->copy();
        PictureEffects effects(picture);
        EffectChain chain;
        chain.list = QString::fromUtf8(c.list);
        runEffectChain(chain, effects);
        EXPECT_TRUE(samePixels(picture, c.expected)) << c.list;
    }
}

class ProcessImage : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace Module1;
        cboImageProcess.clear();
        // The levels must be "0" and not empty, because an empty text counts as a request for a
        // shift.
        spnImageProcessRed = spnImageProcessGreen = spnImageProcessBlue = QStringLiteral("0");
        colimagetint = kWhite;
    }
    void TearDown() override { Module1::imageStore[1].reset(); }
};

TEST_F(ProcessImage, AppliesListThenShiftThenTintToTheMonitorPicture) {
    using namespace Module1;
    const auto source = pattern();
    imageStore[1] = source->copy();
    cboImageProcess = QStringLiteral("Inverse Colour,GrayScale,");
    spnImageProcessBlue = QStringLiteral("25");
    colimagetint = QColor(255, 0, 0);
    processImage(1);
    // Read from the inside out, this is the order to keep: invert, greyscale, blue raised by 25,
    // then the tint. The list is followed as written, with Inverse Colour before GrayScale.
    const auto expected = fw::TintPicture(
        fw::ColorFilterEffect::Apply(fw::GrayscaleEffect::Apply(fw::InvertEffect::Apply(source), 3),
                                     0, 0, 25),
        QColor(120, 120, 120), QColor(255, 0, 0));
    EXPECT_TRUE(samePixels(imageStore[1], expected));
}

TEST_F(ProcessImage, NothingAskedLeavesThePicture) {
    using namespace Module1;
    const auto source = pattern();
    imageStore[1] = source;
    processImage(1);
    // Compares pointers, not pixels: with nothing to do, the slot must still hold the very same
    // picture object.
    EXPECT_EQ(imageStore[1], source);
}

TEST_F(ProcessImage, AMissingPictureIsANilObjectFailure) {
    using namespace Module1;
    cboImageProcess = QStringLiteral("Emboss,");
    // Slot 1 is empty here because TearDown clears it after each test. An empty slot and an index
    // outside the store, such as 11, raise different exceptions.
    EXPECT_THROW(processImage(1), fw::NilObjectException);
    EXPECT_EQ(imageStore[1], nullptr);
    EXPECT_THROW(processImage(11), fw::OutOfBoundsException);
}

} // namespace
