/*
 * SetUp puts both libraries' entry points into one host before each test, and the typed getters
 * then look a method up in that host by name. Tests take their pictures and progress handlers from
 * the same host, so its counters show what a call left behind.
 */
#pragma once
// A fake host with both built plug-ins entered, and the five methods as typed functions.

#include "tests/plugins/fakehost.h"
#include "tests/plugins/pluginlibrary.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

class FilterTest : public ::testing::Test {
public:
    void SetUp() override {
        for (const char* name : {"PaintFilters", "DistortFilters"}) {
            const testhost::PluginLibrary& lib = testhost::builtPlugin(name);
            // A fatal failure here returns from SetUp, and googletest then skips the test body.
            ASSERT_NE(lib.entry, nullptr) << name;
            host.enter(lib.entry);
        }
    }

    // The cast checks nothing, so Fn has to be the type that belongs to the name; the wrappers
    // below pair them.
    template <typename Fn> Fn method(const char* name) {
        auto fn = reinterpret_cast<Fn>(host.method(name));
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    SkyloomRankOrderFilterFn rankOrder() {
        return method<SkyloomRankOrderFilterFn>("RankOrderFilter");
    }
    SkyloomRedEyeReductionFn redEye() {
        return method<SkyloomRedEyeReductionFn>("RedEyeReduction");
    }
    SkyloomOilPaintFilterFn oilPaint() { return method<SkyloomOilPaintFilterFn>("OilPaintFilter"); }
    SkyloomWaveFn wave() { return method<SkyloomWaveFn>("Wave"); }
    SkyloomPixelateFn pixelate() { return method<SkyloomPixelateFn>("Pixelate"); }

    // The call gave back everything it locked and kept no picture but its result.
    void expectClean(SkyloomPicture* result) {
        EXPECT_EQ(host.heldLocks(), 0);
        // Pass null after a refused call: then no plug-in picture may remain.
        EXPECT_EQ(host.livePluginPictures(), result ? 1 : 0);
        if (result) {
            EXPECT_TRUE(result->created);
            EXPECT_TRUE(testhost::guardsIntact(result));
        }
    }

    testhost::FakeHost host;
};

using Progress = std::vector<std::pair<int, int>>;
