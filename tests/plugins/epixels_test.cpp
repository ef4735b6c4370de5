// The plug-ins' pixel access on its own, against the fake host: byte offsets of 24- and
// 32-bit pixels, row bytes, locks, the mask mix, progress and the end of a call.

#include "plugins/common/epixels.h"
#include "plugins/common/hostservices.h"
#include "tests/plugins/fakehost.h"

#include <gtest/gtest.h>

using slplugin::colourArgument;
using slplugin::EBitmap;
using slplugin::FinishPictureManipulation;
using slplugin::finishUnwritten;
using slplugin::GetProgressProc;
using slplugin::hostVersion;
using slplugin::LockEPixels;
using slplugin::maskFits;
using slplugin::mixMask;
using slplugin::NewPicture;
using slplugin::newPicture;
using slplugin::reportProgress;
using slplugin::setLookup;
using slplugin::UnlockEPixels;
using testhost::FakeHost;
using testhost::Rgb;

namespace {

// The host member is constructed before SetUp runs, so the services from lookup() already have a
// current FakeHost to report to. TearDown withdraws the lookup while that host still exists,
// because the member is destroyed only afterwards; no later call can then reach a dead host
// through it.
class PixelAccessTest : public ::testing::Test {
protected:
    void SetUp() override { setLookup(FakeHost::lookup()); }
    void TearDown() override { setLookup(nullptr); }
    FakeHost host;
};

} // namespace

TEST_F(PixelAccessTest, ColourBytesSitAtTheDocumentedOffsetsAndNeverLeaveTheRow) {
    struct Case {
        // red is the offset of the red byte inside a pixel: 1 for 32 bits, where byte 0 is not a
        // colour, and 0 for 24 bits.
        int depth, bpp, red;
    };
    for (const Case& c : {Case{32, 4, 1}, Case{24, 3, 0}}) {
        SCOPED_TRACE(c.depth);
        SkyloomPicture* p = host.make(5, 3, c.depth);
        // make fills pixels with 255 and padding with kGuard. Zeroing the whole buffer gives one
        // expected value for each byte that the loop below doesn't write, byte 0 of 32-bit pixels
        // and the padding included.
        std::fill(p->bytes.begin(), p->bytes.end(), 0);
        {
            EBitmap view;
            ASSERT_TRUE(LockEPixels(p, view));
            EXPECT_EQ(view.bytesPerPixel(), c.bpp);
            // With 5 padding bytes, a row has 25 bytes at 32 bits and 20 at 24 bits, so code that
            // computes rows as width times pixel size would drift from the second row on.
            EXPECT_EQ(view.rowBytes(), 5 * c.bpp + testhost::kPadding);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 5; ++x) {
                    std::uint8_t* rgb = view.colour(x, y);
                    EXPECT_EQ(rgb, view.row(y) + x * c.bpp + c.red);
                    rgb[0] = 0x10;
                    rgb[1] = 0x20;
                    rgb[2] = 0x30;
                }
            }
        } // the view unlocks itself
        EXPECT_EQ(p->locks, 0);
        for (int y = 0; y < 3; ++y) {
            const std::uint8_t* row = p->bytes.data() + y * p->rowBytes;
            for (int i = 0; i < p->rowBytes; ++i) {
                // Maps a byte to its colour channel, or to -1 where nothing may have been written.
                // At 32 bits, byte 9 gives 9 % 4 - 1 = 0, the red of pixel 2, while byte 8 gives
                // -1; everything from 5 * bpp on is padding.
                const int inPixel = i < 5 * c.bpp ? (i % c.bpp) - c.red : -1;
                const std::uint8_t expected = inPixel == 0   ? 0x10
                                              : inPixel == 1 ? 0x20
                                              : inPixel == 2 ? 0x30
                                                             : 0;
                EXPECT_EQ(row[i], expected) << "row " << y << " byte " << i;
            }
        }
    }
}

TEST_F(PixelAccessTest, LockFailuresLeaveNothingLocked) {
    EBitmap view;
    EXPECT_FALSE(LockEPixels(nullptr, view));
    SkyloomPicture* refused = host.make(2, 2, 32);
    refused->refuseLock = true;
    EXPECT_FALSE(LockEPixels(refused, view));
    // Here the host does grant the lock, but describes rows of 2 * 3 - 1 = 5 bytes for pixels that
    // need 6. LockEPixels has to give that lock back itself before it returns false, or heldLocks
    // below would be 1.
    SkyloomPicture* shortRows = host.make(2, 2, 24);
    shortRows->shortRows = true;
    EXPECT_FALSE(LockEPixels(shortRows, view));
    EXPECT_FALSE(view.locked);
    EXPECT_EQ(host.heldLocks(), 0);

    SkyloomPicture* fine = host.make(2, 2, 32);
    ASSERT_TRUE(LockEPixels(fine, view));
    UnlockEPixels(view);
    // FakeHost::unlock decrements without a check, so a second call passed on to the host would
    // leave locks at -1.
    UnlockEPixels(view); // once only
    EXPECT_EQ(fine->locks, 0);
}

TEST_F(PixelAccessTest, MissingServicesFailQuietly) {
    setLookup(nullptr);
    EBitmap view;
    // host.make is called directly rather than through a looked-up service, so the picture exists
    // and only the lock can fail.
    EXPECT_FALSE(LockEPixels(host.make(2, 2, 32), view));
    EXPECT_EQ(newPicture(2, 2, 32), nullptr);
    EXPECT_EQ(hostVersion(), 0);
    EXPECT_EQ(GetProgressProc(host.progressHandler()), nullptr);
}

TEST_F(PixelAccessTest, MaskMixPerChannel) {
    struct Case {
        Rgb value, source, mask, out;
    };
    // The mix is (value * (255 - m) + source * m) >> 8. As it divides by 256, white doesn't return
    // the source exactly: 255 * 255 >> 8 is 254. In the last case blue is (100 * 191 + 50 * 64) >>
    // 8 = 87, and green with m = 0 stays 0.
    const Case cases[] = {
        {{10, 20, 30}, {200, 200, 200}, {0, 0, 0}, {10, 20, 30}},      // black: the value
        {{10, 20, 30}, {255, 1, 128}, {255, 255, 255}, {254, 0, 127}}, // white: 255 s / 256
        {{200, 0, 100}, {100, 255, 50}, {128, 0, 64}, {149, 0, 87}},   // each channel its own m
    };
    for (const Case& c : cases) {
        std::uint8_t v[3] = {c.value.r, c.value.g, c.value.b};
        const std::uint8_t s[3] = {c.source.r, c.source.g, c.source.b};
        const std::uint8_t m[3] = {c.mask.r, c.mask.g, c.mask.b};
        mixMask(v, s, m);
        EXPECT_EQ((Rgb{v[0], v[1], v[2]}), c.out) << testhost::toString(c.mask);
    }
}

TEST_F(PixelAccessTest, MaskFitsNeedsSizeAndDepth) {
    SkyloomPicture* src = host.make(4, 3, 32);
    EBitmap source;
    ASSERT_TRUE(LockEPixels(src, source));
    struct Case {
        int w, h, depth;
        bool fits;
    };
    // A mask may be larger than the source, but one column or one row too few rules it out. The
    // 16-bit mask still locks, since make takes other depths than newPicture does, so it is
    // maskFits that has to turn it down.
    for (const Case& c : {Case{4, 3, 24, true}, Case{8, 6, 32, true}, Case{3, 3, 32, false},
                          Case{4, 2, 32, false}, Case{4, 3, 16, false}}) {
        EBitmap mask;
        ASSERT_TRUE(LockEPixels(host.make(c.w, c.h, c.depth), mask));
        EXPECT_EQ(maskFits(mask, source), c.fits) << c.w << "x" << c.h << "x" << c.depth;
    }
}

TEST_F(PixelAccessTest, ColourArgumentIgnoresTheTopByte) {
    const Rgb a{colourArgument(0x00123456u).r, colourArgument(0x00123456u).g,
                colourArgument(0x00123456u).b};
    const Rgb b{colourArgument(0xff123456u).r, colourArgument(0xff123456u).g,
                colourArgument(0xff123456u).b};
    EXPECT_EQ(a, (Rgb{0x12, 0x34, 0x56}));
    EXPECT_EQ(a, b);
}

TEST_F(PixelAccessTest, ProgressRoutineOnlyForObjectsThatHaveOne) {
    EXPECT_EQ(GetProgressProc(nullptr), nullptr);
    // This handler is a real object, but findInterfaceMethod returns null for it, as it would for
    // an object without the interface.
    EXPECT_EQ(GetProgressProc(host.progressHandler(false)), nullptr);
    SkyloomObject* handler = host.progressHandler(true);
    SkyloomOnProgressFn proc = GetProgressProc(handler);
    ASSERT_NE(proc, nullptr);
    reportProgress(proc, handler, 3, 9);
    reportProgress(nullptr, handler, 4, 9); // no routine: nothing
    EXPECT_EQ(handler->calls, (std::vector<std::pair<int, int>>{{3, 9}}));
}

// Both ways of ending a call must unlock the result and report the final (height, height), here
// (2, 2). They differ in what becomes of the picture.
TEST_F(PixelAccessTest, FinishingHandsTheResultOverOrReleasesAnUnwrittenOne) {
    SkyloomObject* handler = host.progressHandler();
    SkyloomOnProgressFn proc = GetProgressProc(handler);
    {
        NewPicture picture(3, 2, 24);
        ASSERT_NE(picture.get(), nullptr);
        EBitmap result;
        ASSERT_TRUE(LockEPixels(picture.get(), result));
        SkyloomPicture* done = FinishPictureManipulation(result, picture, 2, proc, handler);
        EXPECT_EQ(done->locks, 0);
        EXPECT_FALSE(done->released);
    }
    {
        NewPicture picture(3, 2, 32);
        EBitmap result;
        ASSERT_TRUE(LockEPixels(picture.get(), result));
        // Null tells the caller that there is no result, so the picture must be released by the
        // end of this block.
        EXPECT_EQ(finishUnwritten(result, picture, 2, proc, handler), nullptr);
    }
    { NewPicture dropped(1, 1, 32); } // released when not handed over
    EXPECT_EQ(handler->calls, (std::vector<std::pair<int, int>>{{2, 2}, {2, 2}}));
    // Three pictures were created and only the first was handed over. This count is taken after
    // its NewPicture has gone out of scope, so it also shows that the destructor leaves a
    // handed-over picture alone.
    EXPECT_EQ(host.livePluginPictures(), 1);
    EXPECT_EQ(host.heldLocks(), 0);
}
