/*
 * Keeps one table of host functions and wraps each entry in a typed function. setLookup fills the
 * table by name and has to run first: until then the slots are null and each wrapper takes its
 * path for a missing service. The wrappers fetch their slot through service, test it and only then
 * call the host.
 */
#include "plugins/common/hostservices.h"

#include <array>
#include <cstddef>

namespace slplugin {
namespace {

// The values index both kServiceNames and gServices, so a new service goes before kServiceCount
// and its name at the same position in the name table.
enum Service : std::size_t {
    kSetPluginVersion,
    kHostVersion,
    kRegisterMethod,
    kNewPicture,
    kReleasePicture,
    kLockPixels,
    kUnlockPixels,
    kFindInterfaceMethod,
    kServiceCount
};

constexpr std::array<const char*, kServiceCount> kServiceNames = {
    "SetPluginVersion", "HostVersion", "RegisterMethod", "NewPicture",
    "ReleasePicture",   "LockPixels",  "UnlockPixels",   "FindInterfaceMethod"};

// Written only by the entry call, which runs alone; only read afterwards, so methods called
// on several threads share no mutable state.
std::array<SkyloomFunction, kServiceCount> gServices{};

// The cast is unchecked: Fn has to be the type that belongs to this slot, or the call through it
// is undefined.
template <typename Fn> Fn service(Service which) {
    return reinterpret_cast<Fn>(gServices[which]);
}

} // namespace

// Overwrites each slot, with null when lookup is null, so no function of an earlier host survives
// a second call.
void setLookup(SkyloomLookupFn lookup) {
    for (std::size_t i = 0; i < kServiceCount; ++i) {
        gServices[i] = lookup ? lookup(kServiceNames[i]) : nullptr;
    }
}

void announcePluginVersion() {
    if (auto fn = service<SkyloomSetPluginVersionFn>(kSetPluginVersion)) {
        fn(SKYLOOM_PLUGIN_ABI_VERSION);
    }
}

int hostVersion() {
    auto fn = service<SkyloomHostVersionFn>(kHostVersion);
    return fn ? fn() : 0;
}

void registerMethod(const SkyloomMethodRecord& record) {
    if (auto fn = service<SkyloomRegisterMethodFn>(kRegisterMethod)) {
        fn(&record);
    }
}

SkyloomPicture* newPicture(int width, int height, int depth) {
    auto fn = service<SkyloomNewPictureFn>(kNewPicture);
    return fn ? fn(width, height, depth) : nullptr;
}

void releasePicture(SkyloomPicture* picture) {
    auto fn = service<SkyloomReleasePictureFn>(kReleasePicture);
    if (fn && picture) {
        fn(picture);
    }
}

bool lockPixels(SkyloomPicture* picture, SkyloomPixels& out) {
    // Cleared first, so that without a service or a picture the caller sees a null base and zero
    // sizes, not old values.
    out = SkyloomPixels{};
    auto fn = service<SkyloomLockPixelsFn>(kLockPixels);
    return fn && picture && fn(picture, &out) != 0;
}

void unlockPixels(SkyloomPicture* picture) {
    auto fn = service<SkyloomUnlockPixelsFn>(kUnlockPixels);
    if (fn && picture) {
        fn(picture);
    }
}

SkyloomFunction findInterfaceMethod(SkyloomObject* object, const char* interfaceName,
                                    const char* methodName) {
    auto fn = service<SkyloomFindInterfaceMethodFn>(kFindInterfaceMethod);
    return fn && object ? fn(object, interfaceName, methodName) : nullptr;
}

} // namespace slplugin
