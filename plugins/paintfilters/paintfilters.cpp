// PaintFilters: registers RankOrderFilter, RedEyeReduction and OilPaintFilter.

#include "plugins/common/hostservices.h"
#include "plugins/paintfilters/oilpaint.h"
#include "plugins/paintfilters/rankorder.h"
#include "plugins/paintfilters/redeye.h"

namespace {

// Each call names Fn explicitly, so the compiler checks the filter against that signature before
// the cast erases its type. The declaration text has no such check, so a changed parameter has to
// be changed there by hand too.
template <typename Fn> SkyloomMethodRecord record(Fn fn, const char* declaration) {
    return SkyloomMethodRecord{reinterpret_cast<SkyloomFunction>(fn), nullptr, declaration, 0};
}

// A host below the minimum version gets no methods, and returning here raises no error.
void PluginEntry() {
    if (slplugin::hostVersion() < SKYLOOM_PLUGIN_MIN_HOST_VERSION) {
        return;
    }
    const SkyloomMethodRecord methods[] = {
        record<SkyloomRankOrderFilterFn>(
            slplugin::RankOrderFilter,
            "RankOrderFilter(p as Picture,method as Integer,mask as Picture,progress as "
            "IProgressHandler) as Picture"),
        record<SkyloomRedEyeReductionFn>(
            slplugin::RedEyeReduction,
            "RedEyeReduction(p as Picture,threshold as Integer,mask as Picture,progress as "
            "IProgressHandler) as Picture"),
        record<SkyloomOilPaintFilterFn>(
            slplugin::OilPaintFilter,
            "OilPaintFilter(p as Picture,brushSize as Integer,smoothness as Integer,mask as "
            "Picture,progress as IProgressHandler) as Picture"),
    };
    for (const SkyloomMethodRecord& m : methods) {
        slplugin::registerMethod(m);
    }
}

} // namespace

// The lookup is set before the version is announced and before PluginEntry asks for the host
// version. The announcement goes out even to a host that PluginEntry then turns down as too old.
extern "C" SKYLOOM_PLUGIN_EXPORT void SkyloomPluginMain(SkyloomLookupFn lookup) {
    try {
        slplugin::setLookup(lookup);
        slplugin::announcePluginVersion();
        PluginEntry();
    } catch (...) {
        // A host callback that throws registers nothing more; nothing crosses the boundary.
    }
}
