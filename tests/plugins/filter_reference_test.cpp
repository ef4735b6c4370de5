// The paint filters against plain reference implementations kept here: every brush and
// neighbourhood recounted for every pixel, exactly as the filters are defined. Random pictures
// of many sizes and kinds, both depths, with and without masks; results compared byte for byte.

#include "tests/plugins/filterfixture.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using testhost::Rgb;

namespace {

std::uint8_t u8(int v) {
    // Keeps the low 8 bits, which also makes a byte out of a raw random number.
    return static_cast<std::uint8_t>(v);
}

enum class Kind { Noise, Palette, Gradient };

// Noise has many levels per brush; a small palette makes equal counts (ties) common; a
// gradient with a little noise gives long runs of one winning level, as photographs do.
SkyloomPicture* randomPicture(testhost::FakeHost& host, int w, int h, int depth, Kind kind,
                              std::mt19937& random) {
    std::vector<Rgb> palette;
    // The limit is drawn anew on each pass, but i = 0 to 2 always pass and i = 5 never does, so
    // the palette ends up with 3 to 5 colours. Changing the number of draws changes every picture
    // that follows.
    for (int i = 0; i < 3 + static_cast<int>(random() % 3); ++i) {
        palette.push_back(Rgb{u8(random()), u8(random()), u8(random())});
    }
    // host.picture calls the lambda row by row and finishes before it returns, so the draws come
    // in a fixed order and the captured references stay valid.
    return host.picture(w, h, depth, [&](int x, int y) {
        switch (kind) {
        case Kind::Noise:
            return Rgb{u8(random()), u8(random()), u8(random())};
        case Kind::Palette:
            return palette[random() % palette.size()];
        case Kind::Gradient:
            break;
        }
        // Noise from -4 to 4, the same for all three channels of a pixel. The clamps keep it from
        // wrapping at the dark and bright ends.
        const int n = static_cast<int>(random() % 9) - 4;
        return Rgb{u8(std::clamp(x * 255 / w + n, 0, 255)), u8(std::clamp(y * 255 / h + n, 0, 255)),
                   u8(std::clamp((x + y) * 127 / (w + h) + n, 0, 255))};
    });
}

// Black where it lets the value through, else any colour; sometimes larger than the source.
SkyloomPicture* randomMask(testhost::FakeHost& host, int w, int h, std::mt19937& random) {
    const int depth = random() % 2 ? 24 : 32;
    // 0 to 2 more columns and rows than the source, never fewer, so the references can read the
    // mask at every source position.
    const int extra = static_cast<int>(random() % 3);
    return host.picture(w + extra, h + extra, depth, [&](int, int) {
        // About two in five pixels are black. The near-black case below, red 0 or 1, tests that a
        // single nonzero channel is enough to have all three mixed.
        if (random() % 5 < 2) {
            return Rgb{0, 0, 0};
        }
        switch (random() % 4) {
        case 0:
            return Rgb{255, 255, 255};
        case 1:
            return Rgb{u8(random() % 2), 0, 0};
        default:
            return Rgb{u8(random()), u8(random()), u8(random())};
        }
    });
}

void referenceMix(std::uint8_t* value, const Rgb& source, const Rgb& mask) {
    // Black must leave the value alone rather than go through the formula, which would darken it:
    // 200 * 255 >> 8 is 199.
    if (mask.r == 0 && mask.g == 0 && mask.b == 0) {
        return;
    }
    const int s[3] = {source.r, source.g, source.b};
    const int m[3] = {mask.r, mask.g, mask.b};
    for (int c = 0; c < 3; ++c) {
        // With value 200, source 100 and mask 128 this is (25400 + 12800) >> 8 = 149.
        value[c] = u8((value[c] * (255 - m[c]) + s[c] * m[c]) >> 8);
    }
}

// A picture as the host creates it (opaque white, guard bytes) with the reference colours.
SkyloomPicture* expectedPicture(testhost::FakeHost& host, SkyloomPicture* src,
                                const std::function<Rgb(int, int)>& colour) {
    // set writes only the colour bytes, so byte 0 of 32-bit pixels stays 255 and the guard bytes
    // stay in place. A byte comparison with this picture therefore checks those too.
    SkyloomPicture* out = host.make(src->width, src->height, src->depth);
    for (int y = 0; y < src->height; ++y) {
        for (int x = 0; x < src->width; ++x) {
            testhost::set(out, x, y, colour(x, y));
        }
    }
    return out;
}

Progress expectedProgress(int height, int every, int from, int to) {
    Progress calls;
    // For height 83, every 40 and rows 0 to 82, this gives rows 0, 40 and 80, then the closing
    // (83, 83). With from greater than to, only the closing call remains.
    for (int y = from; y <= to; ++y) {
        if (y % every == 0) {
            calls.emplace_back(y, height);
        }
    }
    calls.emplace_back(height, height);
    return calls;
}

// ---- Oil paint, recounting the brush for every pixel

int referenceLevel(const Rgb& c, int smoothness) {
    // Truncated here and again below, so the order of the two steps matters. Intensity 128 at
    // smoothness 10 is 128 * 10 / 255 = 5.02, level 5.
    const int intensity = static_cast<int>(c.r * 0.3 + c.g * 0.59 + c.b * 0.11);
    return static_cast<int>(intensity * (smoothness / 255.0));
}

Rgb referenceOilPaint(SkyloomPicture* src, SkyloomPicture* mask, int x, int y, int b, int s) {
    struct Level {
        // 8 bits are enough for the brushes tested: the largest, 5, covers at most 11 * 11 = 121
        // pixels.
        std::uint8_t count = 0;
        std::uint32_t red = 0, green = 0, blue = 0;
    };
    // Levels run from 0 to s inclusive, hence one more slot than s.
    std::vector<Level> levels(static_cast<std::size_t>(s) + 1);
    for (int by = y - b; by <= y + b; ++by) {
        for (int bx = x - b; bx <= x + b; ++bx) {
            // Pixels outside the picture are left out, not replaced by edge pixels, so brushes
            // near a border count fewer pixels.
            if (by < 0 || by >= src->height || bx < 0 || bx >= src->width) {
                continue;
            }
            const Rgb c = testhost::get(src, bx, by);
            Level& l = levels[referenceLevel(c, s)];
            if (l.count == 0) {
                l.red = c.r;
                l.green = c.g;
                l.blue = c.b;
            } else {
                l.red += c.r;
                l.green += c.g;
                l.blue += c.b;
            }
            ++l.count;
        }
    }
    int best = 0;
    for (int level = 1; level <= s; ++level) {
        // Strictly greater, so on a tie the lowest level wins. The small palettes make this
        // common.
        if (levels[level].count > levels[best].count) {
            best = level;
        }
    }
    // The brush always contains (x, y) itself, so the winning count is at least 1 and the
    // divisions below are valid. The averages are truncated.
    const Level& l = levels[best];
    std::uint8_t value[3] = {u8(l.red / l.count), u8(l.green / l.count), u8(l.blue / l.count)};
    if (mask) {
        referenceMix(value, testhost::get(src, x, y), testhost::get(mask, x, y));
    }
    return Rgb{value[0], value[1], value[2]};
}

struct Size {
    int w, h;
};
// Pictures narrower or lower than a brush, one row of progress and two, and one wider than
// any brush in both directions.
constexpr Size kSizes[] = {{2, 2}, {3, 2}, {2, 13}, {7, 5}, {12, 11}, {23, 41}, {61, 83}};

TEST_F(FilterTest, OilPaintEqualsTheReferenceOnRandomPictures) {
    // A fixed seed, and plain remainders instead of the library's distributions, whose results
    // differ between implementations, give the same pictures in every run. A failure can so be
    // repeated.
    std::mt19937 random(20240611);
    for (const Size size : kSizes) {
        for (int depth : {24, 32}) {
            for (Kind kind : {Kind::Noise, Kind::Palette, Kind::Gradient}) {
                SkyloomPicture* src = randomPicture(host, size.w, size.h, depth, kind, random);
                // A copy of the entire buffer, guard bytes and byte 0 included, to show after all
                // runs that the filter never wrote to its source.
                const std::vector<std::uint8_t> before = src->bytes;
                for (bool masked : {false, true}) {
                    SkyloomPicture* mask =
                        masked ? randomMask(host, size.w, size.h, random) : nullptr;
                    for (int brush = 1; brush <= 5; ++brush) {
                        for (int smoothness : {10, 50, 137, 255}) {
                            SCOPED_TRACE(testing::Message()
                                         << size.w << "x" << size.h << " depth " << depth
                                         << " kind " << static_cast<int>(kind) << " mask " << masked
                                         << " brush " << brush << " smoothness " << smoothness);
                            SkyloomObject* progress = host.progressHandler();
                            SkyloomPicture* result =
                                oilPaint()(src, brush, smoothness, mask, progress);
                            ASSERT_NE(result, nullptr);
                            SkyloomPicture* expected =
                                expectedPicture(host, src, [&](int x, int y) {
                                    return referenceOilPaint(src, mask, x, y, brush, smoothness);
                                });
                            // Compared first, as the byte comparison means little if the rows are
                            // laid out differently.
                            ASSERT_EQ(result->rowBytes, expected->rowBytes);
                            // ASSERT_TRUE on the comparison, not ASSERT_EQ, keeps a failure from
                            // printing both buffers; the trace above names the case.
                            ASSERT_TRUE(result->bytes == expected->bytes);
                            // Each run has its own handler, so the list holds this run's calls
                            // alone: (0, 41), (40, 41), (41, 41) for height 41.
                            EXPECT_EQ(progress->calls, expectedProgress(size.h, 40, 0, size.h - 1));
                            // The test owns each result. Giving it back keeps it out of
                            // livePluginPictures; the bytes remain allocated until the host goes.
                            host.release(result);
                        }
                    }
                }
                EXPECT_TRUE(src->bytes == before);
            }
        }
    }
    expectClean(nullptr);
}

// ---- Rank order, sorting every neighbourhood with the filter's own bubble sort

Rgb referenceRankOrder(SkyloomPicture* src, SkyloomPicture* mask, int x, int y, int method) {
    // One buffer per channel, 9 values at most. Each channel is sorted on its own, so the result
    // can be a colour that no source pixel has.
    std::uint8_t buffers[3][9];
    int n = 0;
    // Clipped at the borders. As every size in kSizes is at least 2 by 2, n ends up as 4 in a
    // corner, 6 along an edge or 9 inside; in the 2 by 2 picture it is 4 everywhere.
    for (int j = std::max(0, y - 1); j <= std::min(src->height - 1, y + 1); ++j) {
        for (int i = std::max(0, x - 1); i <= std::min(src->width - 1, x + 1); ++i, ++n) {
            const Rgb c = testhost::get(src, i, j);
            buffers[0][n] = c.r;
            buffers[1][n] = c.g;
            buffers[2][n] = c.b;
        }
    }
    std::uint8_t value[3];
    for (int c = 0; c < 3; ++c) {
        std::uint8_t* v = buffers[c];
        // Each pass carries the largest remaining value to index end, so everything from end on is
        // in its final place and v[0] is the minimum after the last pass.
        for (int end = n - 1; end > 0; --end) {
            for (int i = 0; i < end; ++i) {
                if (v[i + 1] < v[i]) {
                    std::swap(v[i], v[i + 1]);
                }
            }
        }
        const int position = n == 4 ? 2 : n == 6 ? 3 : 5;
        value[c] = method == 0 ? v[0] : method == 1 ? v[n - 1] : v[position];
    }
    if (mask) {
        referenceMix(value, testhost::get(src, x, y), testhost::get(mask, x, y));
    }
    return Rgb{value[0], value[1], value[2]};
}

TEST_F(FilterTest, RankOrderEqualsTheReferenceOnRandomPictures) {
    std::mt19937 random(7031);
    for (const Size size : kSizes) {
        for (int depth : {24, 32}) {
            for (Kind kind : {Kind::Noise, Kind::Palette, Kind::Gradient}) {
                SkyloomPicture* src = randomPicture(host, size.w, size.h, depth, kind, random);
                const std::vector<std::uint8_t> before = src->bytes;
                for (bool masked : {false, true}) {
                    SkyloomPicture* mask =
                        masked ? randomMask(host, size.w, size.h, random) : nullptr;
                    for (int method : {0, 1, 2}) {
                        SCOPED_TRACE(testing::Message()
                                     << size.w << "x" << size.h << " depth " << depth << " kind "
                                     << static_cast<int>(kind) << " mask " << masked << " method "
                                     << method);
                        SkyloomObject* progress = host.progressHandler();
                        SkyloomPicture* result = rankOrder()(src, method, mask, progress);
                        ASSERT_NE(result, nullptr);
                        SkyloomPicture* expected = expectedPicture(host, src, [&](int x, int y) {
                            return referenceRankOrder(src, mask, x, y, method);
                        });
                        ASSERT_EQ(result->rowBytes, expected->rowBytes);
                        ASSERT_TRUE(result->bytes == expected->bytes);
                        // Only rows 1 to height - 2 are reported, every 20: height 41 gives (20,
                        // 41) and (41, 41), as row 40 is the last one. Height 2 has no such rows
                        // and gives (2, 2) alone.
                        EXPECT_EQ(progress->calls, expectedProgress(size.h, 20, 1, size.h - 2));
                        host.release(result);
                    }
                }
                EXPECT_TRUE(src->bytes == before);
            }
        }
    }
    expectClean(nullptr);
}

} // namespace
