#pragma once
// The random source of the picture choices. Every draw goes through one replaceable source, so
// a test can install a seeded one and get the same choices every run.

#include "platform/core/scopedinstall.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <random>

namespace skyloom::selection {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A whole number from 0 to bound - 1, every value equally likely; 0 when bound < 2.
    virtual int below(int bound) = 0;
};

// A Mersenne twister with a fixed seed: the same seed gives the same sequence.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    int below(int bound) override;

private:
    std::mt19937 engine_;
};

// The source every choice uses; at start a SeededRandom seeded from std::random_device.
RandomSource& randomSource();
// Installs source (nullptr puts a fresh unpredictable one back); returns the one it replaces.
std::shared_ptr<RandomSource> setRandomSource(std::shared_ptr<RandomSource> source);

// Installs a source for its lifetime (tests).
using ScopedRandomSource = fw::ScopedInstall<std::shared_ptr<RandomSource>, &setRandomSource>;

// A random index into a list of count items (0 when count < 2), from randomSource().
int randomIndex(int count);
// The list in a random order in which every order is equally likely (Fisher-Yates).
void shuffle(QStringList& items);

} // namespace skyloom::selection
