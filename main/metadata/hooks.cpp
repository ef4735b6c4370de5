/*
 * Keeps the yield callback and the decimal separator for the whole process, each in a
 * function-local static, so both exist at first use whatever the order of static initialisation.
 */
#include "main/metadata/hooks.h"

#include <iostream>
#include <utility>

namespace skyloom::metadata {

namespace {
std::function<void()>& yieldHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

void setYield(std::function<void()> yield) {
    yieldHook() = std::move(yield);
}

void yieldThread() {
    // Calling an empty std::function would throw, hence the test.
    if (const auto& hook = yieldHook()) {
        hook();
    }
}

namespace {
std::string& separatorValue() {
    static std::string separator = ".";
    return separator;
}
} // namespace

void setDecimalSeparator(std::string separator) {
    // The separator is never empty, which the padding of the interoperability version relies on.
    separatorValue() = separator.empty() ? std::string(".") : std::move(separator);
}

const std::string& decimalSeparator() {
    return separatorValue();
}

void debugLog(const std::string& line) {
    std::cerr << line << '\n';
}

} // namespace skyloom::metadata
