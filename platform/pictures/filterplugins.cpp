/*
 * Calls picture filters that live in plug-ins. Each filter has two overloads: one uses the shared
 * registry and forwards to the other, which takes the registry to search. That one looks up the
 * entry point by its full declaration text and returns nil if there is none. Otherwise a
 * PluginCall converts the pictures and the progress handler into arguments and the plug-in's
 * return value into a picture. Numeric arguments are passed on without range checks.
 */
#include "platform/pictures/filterplugins.h"

#include "platform/pictures/plugincall.h"
#include "platform/pictures/pluginregistry.h"

namespace fw::plugins {
namespace {

// The exact declarations the plug-ins register; a call binds to nothing else.
constexpr const char* kRankOrderFilter = "RankOrderFilter(p as Picture,method as Integer,mask as "
                                         "Picture,progress as IProgressHandler) as Picture";
constexpr const char* kRedEyeReduction = "RedEyeReduction(p as Picture,threshold as Integer,mask "
                                         "as Picture,progress as IProgressHandler) as Picture";
// The text is the lookup key, so a changed space, parameter name or type makes the lookup miss and
// the filter return nil.
constexpr const char* kOilPaintFilter =
    "OilPaintFilter(p as Picture,brushSize as Integer,smoothness as Integer,mask as "
    "Picture,progress as IProgressHandler) as Picture";
constexpr const char* kWave = "Wave(src as Picture,waves as Double,backColor as Color,mask as "
                              "Picture,progress as IProgressHandler) as Picture";
constexpr const char* kPixelate =
    "Pixelate(src as Picture,pixelSize as Integer,renderGrid as Boolean,gridColor as "
    "Color,mask as Picture,progress as IProgressHandler) as Picture";

// The cast checks nothing: the declaration text and Fn must describe the same parameters, so
// change them together. A null entry stays null, which the callers test for.
template <typename Fn> Fn entry(const PluginRegistry& registry, const char* declaration) {
    return reinterpret_cast<Fn>(registry.method(QString::fromLatin1(declaration)));
}

// Drops the alpha byte and leaves 0x00RRGGBB: red 255, green 128, blue 0 becomes 0x00ff8000.
uint32_t colourArgument(const QColor& colour) {
    return colour.rgb() & 0x00ffffffu;
}

} // namespace

PicturePtr RankOrderFilter(const PicturePtr& p, int method, const PicturePtr& mask,
                           IProgressHandler* progress) {
    return RankOrderFilter(PluginRegistry::shared(), p, method, mask, progress);
}

PicturePtr RankOrderFilter(const PluginRegistry& registry, const PicturePtr& p, int method,
                           const PicturePtr& mask, IProgressHandler* progress) {
    // The lookup is repeated on each call and nothing is cached here, so the result follows the
    // registry that was passed in.
    auto fn = entry<SkyloomRankOrderFilterFn>(registry, kRankOrderFilter);
    if (!fn) {
        return nullptr;
    }
    // One PluginCall serves the arguments and the result. As a local variable it outlives the
    // plug-in's run, so what it holds for the arguments is still there when the result is
    // converted.
    PluginCall call;
    return call.result(fn(call.picture(p), method, call.picture(mask), call.progress(progress)));
}

PicturePtr RedEyeReduction(const PicturePtr& p, int threshold, const PicturePtr& mask,
                           IProgressHandler* progress) {
    return RedEyeReduction(PluginRegistry::shared(), p, threshold, mask, progress);
}

PicturePtr RedEyeReduction(const PluginRegistry& registry, const PicturePtr& p, int threshold,
                           const PicturePtr& mask, IProgressHandler* progress) {
    auto fn = entry<SkyloomRedEyeReductionFn>(registry, kRedEyeReduction);
    if (!fn) {
        return nullptr;
    }
    PluginCall call;
    // C++ leaves the order in which these arguments are evaluated open, so the calls on PluginCall
    // must not rely on one another's order.
    return call.result(fn(call.picture(p), threshold, call.picture(mask), call.progress(progress)));
}

PicturePtr OilPaintFilter(const PicturePtr& p, int brushSize, int smoothness,
                          const PicturePtr& mask, IProgressHandler* progress) {
    return OilPaintFilter(PluginRegistry::shared(), p, brushSize, smoothness, mask, progress);
}

PicturePtr OilPaintFilter(const PluginRegistry& registry, const PicturePtr& p, int brushSize,
                          int smoothness, const PicturePtr& mask, IProgressHandler* progress) {
    auto fn = entry<SkyloomOilPaintFilterFn>(registry, kOilPaintFilter);
    if (!fn) {
        return nullptr;
    }
    PluginCall call;
    // brushSize and smoothness are both integers, so swapping them would still compile; their
    // order has to follow the declaration.
    return call.result(
        fn(call.picture(p), brushSize, smoothness, call.picture(mask), call.progress(progress)));
}

PicturePtr Wave(const PicturePtr& src, double waves, const QColor& backColor,
                const PicturePtr& mask, IProgressHandler* progress) {
    return Wave(PluginRegistry::shared(), src, waves, backColor, mask, progress);
}

PicturePtr Wave(const PluginRegistry& registry, const PicturePtr& src, double waves,
                const QColor& backColor, const PicturePtr& mask, IProgressHandler* progress) {
    auto fn = entry<SkyloomWaveFn>(registry, kWave);
    if (!fn) {
        return nullptr;
    }
    PluginCall call;
    // The colour crosses as a plain number without alpha, so a translucent backColor reaches the
    // plug-in as its bare RGB value.
    return call.result(fn(call.picture(src), waves, colourArgument(backColor), call.picture(mask),
                          call.progress(progress)));
}

PicturePtr Pixelate(const PicturePtr& src, int pixelSize, bool renderGrid, const QColor& gridColor,
                    const PicturePtr& mask, IProgressHandler* progress) {
    return Pixelate(PluginRegistry::shared(), src, pixelSize, renderGrid, gridColor, mask,
                    progress);
}

PicturePtr Pixelate(const PluginRegistry& registry, const PicturePtr& src, int pixelSize,
                    bool renderGrid, const QColor& gridColor, const PicturePtr& mask,
                    IProgressHandler* progress) {
    auto fn = entry<SkyloomPixelateFn>(registry, kPixelate);
    if (!fn) {
        return nullptr;
    }
    PluginCall call;
    // The flag is passed as the integer 1 or 0, not as a C++ bool. gridColor is sent even when no
    // grid is asked for, since the parameter list is fixed.
    return call.result(fn(call.picture(src), pixelSize, renderGrid ? 1 : 0,
                          colourArgument(gridColor), call.picture(mask), call.progress(progress)));
}

} // namespace fw::plugins
