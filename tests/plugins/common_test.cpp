// What all five filters share: failures that free what they made, the mask mix, progress,
// and sources that are never changed.

#include "tests/plugins/filterfixture.h"

#include <algorithm>

using testhost::Rgb;

namespace {

// Each row of this type drives the whole parameterised suite for one filter: a test body calls the
// filter through the row's function pointer and adjusts its expectations by the flags. A
// difference between filters belongs here as a flag, so that the test bodies stay common to all
// rows.
struct FilterCase {
    const char* name;
    // Calls the filter with ordinary arguments; RedEyeReduction gets a marking mask when none.
    SkyloomPicture* (*call)(FilterTest&, SkyloomPicture* src, SkyloomPicture* mask,
                            SkyloomObject* progress);
    bool mixes;                   // applies the mask mix (all but RedEyeReduction)
    bool accepts24;               // the paint filters
    int cadence;                  // rows between progress reports
    bool reportsRow0;             // RankOrderFilter reports from row 20
    bool unreachableMaskFinishes; // an unreachable mask still reports (height, height)
};

const FilterCase kFilters[] = {
    {"RankOrderFilter",
     [](FilterTest& t, SkyloomPicture* s, SkyloomPicture* m, SkyloomObject* p) {
         return t.rankOrder()(s, 2, m, p);
     },
     true, true, 20, false, true},
    {"RedEyeReduction",
     [](FilterTest& t, SkyloomPicture* s, SkyloomPicture* m, SkyloomObject* p) {
         // The check on s comes before its size is read, because the nil-source test passes null;
         // the filter is then called with neither source nor mask. Otherwise the made-up mask is
         // black and exactly as large as the source, so it can't be refused for its size.
         if (!m && s) {
             m = t.host.flat(s->width, s->height, 32, Rgb{0, 0, 0});
         }
         return t.redEye()(s, 0, m, p);
     },
     false, true, 20, true, false},
    {"OilPaintFilter",
     [](FilterTest& t, SkyloomPicture* s, SkyloomPicture* m, SkyloomObject* p) {
         return t.oilPaint()(s, 2, 50, m, p);
     },
     true, true, 40, true, true},
    {"Wave",
     [](FilterTest& t, SkyloomPicture* s, SkyloomPicture* m, SkyloomObject* p) {
         return t.wave()(s, 3.0, 0x00ff00u, m, p);
     },
     true, false, 40, true, false},
    {"Pixelate",
     [](FilterTest& t, SkyloomPicture* s, SkyloomPicture* m, SkyloomObject* p) {
         return t.pixelate()(s, 3, 1, 0x0000ffu, m, p);
     },
     true, false, 20, true, false},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FilterCase. A failing test then prints the filter's name instead of the raw bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class CommonTest : public FilterTest, public ::testing::WithParamInterface<FilterCase> {
protected:
    SkyloomPicture* call(SkyloomPicture* s, SkyloomPicture* m = nullptr,
                         SkyloomObject* p = nullptr) {
        return GetParam().call(*this, s, m, p);
    }
    // Gives neighbouring pixels different colours, so that a shifted or swapped pixel shows up. At
    // the default size, pixel (6, 5) is red 215, green 90 and blue 134 (390 % 256). In taller
    // pictures red and green wrap in the cast: at (3, 80) red is 650, stored as 138.
    SkyloomPicture* source(int w = 7, int h = 6, int depth = 32) {
        return host.picture(w, h, depth, [](int x, int y) {
            return Rgb{static_cast<std::uint8_t>(x * 30 + y * 7),
                       static_cast<std::uint8_t>(255 - x * 20 - y * 9),
                       static_cast<std::uint8_t>((x * y * 13) % 256)};
        });
    }
};

// The filters that mix through the mask (RedEyeReduction reads only its red byte).
class MixingTest : public CommonTest {};

// Built from kFilters by the mixes flag, so a new row joins the mask mix tests without a second
// list to keep up to date.
std::vector<FilterCase> mixingFilters() {
    std::vector<FilterCase> out;
    for (const FilterCase& c : kFilters) {
        if (c.mixes) {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

TEST_P(CommonTest, NilOrUnreachableSourceGivesNil) {
    EXPECT_EQ(call(nullptr), nullptr);
    SkyloomPicture* src = source();
    src->refuseLock = true;
    EXPECT_EQ(call(src), nullptr);
    // Lifted again so that the next nil can come only from the short rows, not from the refused
    // lock.
    src->refuseLock = false;
    src->shortRows = true; // rows too short for the width: the pixels can't be trusted
    EXPECT_EQ(call(src), nullptr);
    expectClean(nullptr);
}

TEST_P(CommonTest, AResultThatCantBeMadeOrReachedGivesNilAndIsFreed) {
    SkyloomPicture* src = source();
    host.refuseNewPictures = true;
    EXPECT_EQ(call(src), nullptr);
    expectClean(nullptr);
    // The two failures are tried one after the other: the second call must get past making the
    // result in order to fail at locking it, when there is already a picture to free.
    host.refuseNewPictures = false;
    host.refuseResultLocks = true;
    EXPECT_EQ(call(src), nullptr);
    expectClean(nullptr);
}

TEST_P(CommonTest, PixelSizesOutsideTheFilterGiveNil) {
    SkyloomPicture* src24 = source(7, 6, 24);
    SkyloomPicture* result = call(src24);
    // One comparison checks both directions: the filters that take 24 bits must return a picture,
    // and the others must return nil.
    EXPECT_EQ(result != nullptr, GetParam().accepts24);
    if (result) {
        EXPECT_EQ(result->depth, 24);
    }
    expectClean(result);
}

TEST_P(CommonTest, TheSourceIsNeverChanged) {
    SkyloomPicture* src = source();
    // Taken before the first call and used for both comparisons, so a change made by either call
    // is caught.
    const auto before = src->bytes;
    SkyloomPicture* mask = host.picture(7, 6, 32, [](int x, int) {
        return x < 3 ? Rgb{0, 0, 0} : Rgb{200, 100, 0};
    });
    SkyloomPicture* result = call(src, mask);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(src->bytes, before);
    // A 3 by 3 mask is too small for the 7 by 6 source, so this call fails. The failing path must
    // leave the source alone as well.
    EXPECT_EQ(call(src, host.flat(3, 3, 32, Rgb{})), nullptr);
    EXPECT_EQ(src->bytes, before);
}

TEST_P(CommonTest, ResultKeepsTheHostsByteZeroAndSize) {
    SkyloomPicture* result = call(source());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->width, 7);
    EXPECT_EQ(result->height, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(testhost::pixel(result, x, y)[0], 255);
        }
    }
    expectClean(result);
}

TEST_P(CommonTest, ByteZeroOfTheSourceDoesNotMatter) {
    SkyloomPicture* a = source();
    SkyloomPicture* b = source();
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 7; ++x) {
            // The exclusive or with a non-zero value changes every byte, whatever it held; 255
            // becomes 165, for example. The two sources then differ in byte zero and nowhere else.
            testhost::pixel(b, x, y)[0] ^= 0x5a;
        }
    }
    SkyloomPicture* ra = call(a);
    SkyloomPicture* rb = call(b);
    ASSERT_TRUE(ra && rb);
    EXPECT_TRUE(testhost::sameColours(ra, rb));
}

TEST_P(MixingTest, BlackMaskGivesTheUnmaskedResultAndWhiteMaskTheDimmedSource) {
    SkyloomPicture* src = source();
    SkyloomPicture* plain = call(src);
    SkyloomPicture* black = call(src, host.flat(7, 6, 32, Rgb{0, 0, 0}));
    // The white mask is 24 bits deep while the black one has 32, so both mask depths go through
    // the mix.
    SkyloomPicture* white = call(src, host.flat(7, 6, 24, Rgb{255, 255, 255}));
    ASSERT_TRUE(plain && black && white);
    EXPECT_TRUE(testhost::sameColours(plain, black));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 7; ++x) {
            const Rgb s = testhost::get(src, x, y);
            // White doesn't give back the source exactly: the weight is 255 out of 256 and the
            // division rounds down. Each non-zero value therefore loses one, so 255 becomes 254
            // and 1 becomes 0, while 0 stays 0.
            const Rgb dimmed{static_cast<std::uint8_t>(255 * s.r / 256),
                             static_cast<std::uint8_t>(255 * s.g / 256),
                             static_cast<std::uint8_t>(255 * s.b / 256)};
            EXPECT_EQ(testhost::get(white, x, y), dimmed) << x << "," << y;
        }
    }
}

TEST_P(MixingTest, AWiderMaskIsReadOnlyWhereItOverlaps) {
    SkyloomPicture* src = source();
    // Black over the source's columns, white beyond: exactly the unmasked result.
    SkyloomPicture* wide = host.picture(14, 8, 32, [](int x, int y) {
        // A filter that stepped through the mask by the source's width instead of the mask's own
        // would run into the white columns from 7 on, and its result would no longer match the
        // unmasked one.
        return x < 7 && y < 6 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    });
    SkyloomPicture* plain = call(src);
    SkyloomPicture* masked = call(src, wide);
    ASSERT_TRUE(plain && masked);
    EXPECT_TRUE(testhost::sameColours(plain, masked));
}

TEST_P(CommonTest, AnUnusableMaskGivesNilAfterTheFinalProgressCall) {
    struct MaskCase {
        const char* what;
        int w, h, depth;
    };
    // Each mask has one fault against the 7 by 6 source: one column too few, one row too few, or
    // the right size with an unsupported depth.
    for (const MaskCase& m : {MaskCase{"narrower", 6, 6, 32}, MaskCase{"lower", 7, 5, 24},
                              MaskCase{"16-bit", 7, 6, 16}}) {
        SCOPED_TRACE(m.what);
        SkyloomObject* progress = host.progressHandler();
        SkyloomPicture* mask = host.make(m.w, m.h, m.depth);
        EXPECT_EQ(call(source(), mask, progress), nullptr);
        // RedEyeReduction refuses before it makes anything, so it reports nothing.
        if (GetParam().mixes) {
            // Has to be an assertion that stops the test, since back() on an empty list is
            // undefined.
            ASSERT_FALSE(progress->calls.empty());
            EXPECT_EQ(progress->calls.back(), std::make_pair(6, 6));
        } else {
            EXPECT_TRUE(progress->calls.empty());
        }
        expectClean(nullptr);
    }
}

TEST_P(CommonTest, AnUnreachableMaskGivesNil) {
    SkyloomObject* progress = host.progressHandler();
    SkyloomPicture* mask = host.flat(7, 6, 32, Rgb{0, 0, 0});
    mask->refuseLock = true;
    EXPECT_EQ(call(source(), mask, progress), nullptr);
    // The whole list is compared, so a report for a row fails the test too: either (6, 6) is the
    // only call or there is none.
    const Progress expected = GetParam().unreachableMaskFinishes ? Progress{{6, 6}} : Progress{};
    EXPECT_EQ(progress->calls, expected);
    expectClean(nullptr);
}

TEST_P(CommonTest, ProgressIsReportedBetweenRowsAndLastAsHeightHeight) {
    // The heights lie below, on and beyond the cadences. With 20 rows, a cadence of 20 gives row 0
    // and then (20, 20), as row 20 no longer exists; 81 makes row 80 the last row.
    for (int height : {10, 20, 45, 81}) {
        SCOPED_TRACE(height);
        SkyloomObject* progress = host.progressHandler();
        ASSERT_NE(call(source(4, height), nullptr, progress), nullptr);
        Progress expected;
        for (int y = 0; y < height; y += GetParam().cadence) {
            // Without a report at row 0, the first and last rows are both left out. At height 81
            // and cadence 20 that leaves 20, 40 and 60, since 80 is above 79, followed by (81,
            // 81).
            const bool due = GetParam().reportsRow0 ? true : (y >= 1 && y <= height - 2);
            if (due) {
                expected.emplace_back(y, height);
            }
        }
        expected.emplace_back(height, height);
        EXPECT_EQ(progress->calls, expected);
    }
}

TEST_P(CommonTest, NoProgressHandlerOrOneWithoutOnProgressGivesTheSamePicture) {
    // Thirty rows are enough for a cadence of 20 to report at row 20, so the pictures are compared
    // with a report made in the middle of the work, even for RankOrderFilter.
    SkyloomPicture* src = source(5, 30);
    SkyloomPicture* withNone = call(src);
    SkyloomObject* silent = host.progressHandler(false);
    SkyloomPicture* withSilent = call(src, nullptr, silent);
    SkyloomObject* loud = host.progressHandler(true);
    SkyloomPicture* withLoud = call(src, nullptr, loud);
    ASSERT_TRUE(withNone && withSilent && withLoud);
    EXPECT_TRUE(testhost::sameColours(withNone, withSilent));
    EXPECT_TRUE(testhost::sameColours(withNone, withLoud));
    EXPECT_TRUE(silent->calls.empty());
    EXPECT_FALSE(loud->calls.empty());
}

TEST_P(CommonTest, LocksAreReleasedBeforeTheFinalProgressCall) {
    SkyloomObject* progress = host.progressHandler();
    ASSERT_NE(call(source(), nullptr, progress), nullptr);
    // The result is unlocked before (height, height) is reported.
    auto last = std::find(host.events.begin(), host.events.end(), "progress 6 6");
    ASSERT_NE(last, host.events.end());
    EXPECT_EQ(*(last - 1), "unlock");
    // The filter's return value wasn't kept, so the newest picture of the host stands for the
    // result.
    expectClean(host.pictures.back().get());
}

INSTANTIATE_TEST_SUITE_P(Filters, CommonTest, ::testing::ValuesIn(kFilters),
                         [](const auto& p) { return std::string(p.param.name); });
// MixingTest is a suite of its own and needs its own instantiation; the tests written for
// CommonTest are not run again through it.
INSTANTIATE_TEST_SUITE_P(Filters, MixingTest, ::testing::ValuesIn(mixingFilters()),
                         [](const auto& p) { return std::string(p.param.name); });
