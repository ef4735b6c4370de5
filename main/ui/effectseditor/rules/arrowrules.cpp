#include "main/ui/effectseditor/rules/arrowrules.h"

#include "platform/core/conversions.h"

#include <array>

namespace skyloom {

QString stepNumber(const QString& text, int delta, const StepBounds& bounds) {
    qint64 value = static_cast<qint64>(fw::truncToInt(fw::Val(text))) + delta;
    if (bounds.floor && value < *bounds.floor) {
        value = *bounds.floor;
    }
    if (bounds.ceiling && value > *bounds.ceiling) {
        value = *bounds.ceiling;
    }
    return QString::number(value);
}

namespace {
constexpr std::nullopt_t kNone = std::nullopt;
constexpr StepBounds within(int low, int high) {
    return {low, high};
}
constexpr StepBounds atLeast(int low) {
    return {low, kNone};
}
constexpr StepBounds atMost(int high) {
    return {kNone, high};
}
// Both directions kept within low to high.
constexpr ArrowPair both(const char* arrows, const char* field, int low, int high) {
    return {arrows, field, within(low, high), within(low, high)};
}

constexpr std::array kArrows{
    // Resizing page. The overscale and absolute position arrows bound one side each.
    ArrowPair{"udChangeEvery13", "txtMultiOverscale", atLeast(1), atMost(9999)},
    ArrowPair{"udabsx", "txtAbsX", atLeast(0), atMost(9999)},
    ArrowPair{"udabsy", "txtAbsY", atLeast(0), atMost(9999)},
    both("udTaskbarsize", "spnTaskBarSize", 0, 200),
    both("udIgnoreResize", "spnIgnoreResize", 0, 2000),
    both("udResizeWidth", "spnResizeMaxWidth", 0, 2000),
    both("udResizeHeight", "spnResizeMaxHeight", 0, 2000),
    both("udResizeWidth1", "spnResizeSmallX", 0, 2000),
    both("udResizeHeight1", "spnResizeSmallY", 0, 2000),
    both("udResizeHeight11", "spnResizeSmallAmount", 100, 500),
    // Calendar page: the Down arrows of position, spacing and tint have no ceiling.
    both("udCalFontSize", "spnCalFontSize", 6, 24),
    ArrowPair{"udPiPX1", "spnCalX", atLeast(0), within(0, 1600)},
    ArrowPair{"udPiPY1", "spnCalY", atLeast(0), within(0, 1600)},
    ArrowPair{"udPiPY11", "spnCalSpacing", atLeast(0), within(0, 1600)},
    ArrowPair{"udPiPY111", "spnCalTintSpacing", atLeast(0), within(0, 100)},
    ArrowPair{"udPiPY1111", "spnCalTintOpacity", atLeast(0), within(0, 100)},
    // Intensity levels of the background, the border band and the main picture.
    both("udBackgroundRed", "spnBackgroundRed", -255, 255),
    both("udBackgroundGreen", "spnBackgroundGreen", -255, 255),
    both("udBackgroundBlue", "spnBackgroundBlue", -255, 255),
    both("udImageBorderRed", "spnImageBorderRed", -255, 255),
    both("udImageBorderGreen", "spnImageBorderGreen", -255, 255),
    both("udImageBorderBlue", "spnImageBorderBlue", -255, 255),
    both("udImageProcessRed", "spnImageProcessRed", -255, 255),
    both("udImageProcessGreen", "spnImageProcessGreen", -255, 255),
    both("udImageProcessBlue", "spnImageProcessBlue", -255, 255),
    // Border band sizes: a floor going down, a ceiling going up.
    ArrowPair{"udImageBorderSizeTop", "spnImageBorderSizeTop", atLeast(0), atMost(1000)},
    ArrowPair{"udImageBorderSizeBottom", "spnImageBorderSizeBottom", atLeast(0), atMost(1000)},
    ArrowPair{"udImageBorderSizeLeft", "spnImageBorderSizeLeft", atLeast(0), atMost(1000)},
    ArrowPair{"udImageBorderSizeRight", "spnImageBorderSizeRight", atLeast(0), atMost(1000)},
    both("udBorderSize", "spnBorderSize", 0, 200),
    // Mosaic counts (the large-image rule follows each click).
    ArrowPair{"udImageProcessRed11", "spnTileHigh", atLeast(1), atMost(20)},
    ArrowPair{"udImageProcessRed1", "spnTileWide", atLeast(1), atMost(20)},
    // Caption size and offset.
    both("udFontSize", "spnFontSize", 0, 48),
    both("udFontSize1", "spnCapOffset", 0, 400),
};
} // namespace

std::span<const ArrowPair> editorArrows() {
    return kArrows;
}

} // namespace skyloom
