// DistortFilters: registers Wave and Pixelate.

#include "plugins/common/hostservices.h"
#include "plugins/distortfilters/pixelate.h"
#include "plugins/distortfilters/wave.h"

namespace {

// Callers name Fn explicitly, so the compiler checks the filter's signature against the typedef
// before the cast erases it.
template <typename Fn> SkyloomMethodRecord record(Fn fn, const char* declaration) {
    return SkyloomMethodRecord{reinterpret_cast<SkyloomFunction>(fn), nullptr, declaration, 0};
}

// A host without a version service counts as version 0, which is below the minimum of 1, so it
// gets no methods.
void PluginEntry() {
    if (slplugin::hostVersion() < SKYLOOM_PLUGIN_MIN_HOST_VERSION) {
        return;
    }
    const SkyloomMethodRecord methods[] = {
        record<SkyloomWaveFn>(slplugin::Wave,
                              "Wave(src as Picture,waves as Double,backColor as Color,mask as "
                              "Picture,progress as IProgressHandler) as Picture"),
        record<SkyloomPixelateFn>(
            slplugin::Pixelate,
            "Pixelate(src as Picture,pixelSize as Integer,renderGrid as Boolean,gridColor as "
            "Color,mask as Picture,progress as IProgressHandler) as Picture"),
    };
    // The records live only until PluginEntry returns; the declarations they point to are literals
    // and stay.
    for (const SkyloomMethodRecord& m : methods) {
        slplugin::registerMethod(m);
    }
}

} // namespace

extern "C" SKYLOOM_PLUGIN_EXPORT void SkyloomPluginMain(SkyloomLookupFn lookup) {
    try {
        // Has to come first, because the two calls below reach the host through the table it
        // fills.
        slplugin::setLookup(lookup);
        slplugin::announcePluginVersion();
        PluginEntry();
    } catch (...) {
        // Nothing crosses the boundary.
    }
}
