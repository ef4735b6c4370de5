#include "main/selection/rules/randomsource.h"

#include <utility>

namespace skyloom::selection {

int SeededRandom::below(int bound) {
    if (bound < 2) {
        return 0;
    }
    // Rejection sampling: the engine's range is cut to a multiple of bound, so no value of the
    // result is favoured (std::uniform_int_distribution would do it too, but its sequence may
    // differ between library versions; this one does not).
    const auto range = static_cast<std::uint64_t>(std::mt19937::max()) + 1;
    const auto n = static_cast<std::uint64_t>(bound);
    const std::uint64_t limit = range - range % n;
    std::uint64_t value = 0;
    do {
        value = engine_();
    } while (value >= limit);
    return static_cast<int>(value % n);
}

namespace {

std::shared_ptr<RandomSource> freshSource() {
    std::random_device device;
    return std::make_shared<SeededRandom>(device());
}

std::shared_ptr<RandomSource>& current() {
    static std::shared_ptr<RandomSource> source = freshSource();
    return source;
}

} // namespace

RandomSource& randomSource() {
    return *current();
}

std::shared_ptr<RandomSource> setRandomSource(std::shared_ptr<RandomSource> source) {
    if (!source) {
        source = freshSource();
    }
    return std::exchange(current(), std::move(source));
}

int randomIndex(int count) {
    return randomSource().below(count);
}

void shuffle(QStringList& items) {
    for (qsizetype i = items.size() - 1; i > 0; --i) {
        const int j = randomSource().below(static_cast<int>(i) + 1);
        items.swapItemsAt(i, j);
    }
}

} // namespace skyloom::selection
