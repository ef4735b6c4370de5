#pragma once
// Installs a replacement (a test sink, an injected source) through a setter that returns what it
// replaces, and puts that back when the scope ends.

#include <utility>

namespace fw {

template <typename T, T (*install)(T)> class ScopedInstall {
public:
    explicit ScopedInstall(T replacement) : previous_(install(std::move(replacement))) {}
    ~ScopedInstall() { install(std::move(previous_)); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    T previous_;
};

} // namespace fw
