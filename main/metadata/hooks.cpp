#include "main/metadata/hooks.h"

#include <iostream>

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
    if (const auto& hook = yieldHook()) {
        hook();
    }
}

void debugLog(const std::string& line) {
    std::cerr << line << '\n';
}

} // namespace skyloom::metadata
