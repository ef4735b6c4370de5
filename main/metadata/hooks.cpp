#include "main/metadata/hooks.h"

#include <iostream>

namespace skyloom::metadata {

namespace {
std::function<void()>& yieldHook() {
    static std::function<void()> hook;
    return hook;
}
std::function<void(const std::string&)>& logHook() {
    static std::function<void(const std::string&)> hook;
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

void setDebugLog(std::function<void(const std::string&)> log) {
    logHook() = std::move(log);
}

void debugLog(const std::string& line) {
    if (const auto& hook = logHook()) {
        hook(line);
    } else {
        std::cerr << line << '\n';
    }
}

} // namespace skyloom::metadata
