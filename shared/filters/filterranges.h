#pragma once
// The value ranges of the filters, shared by the whole-picture and the border-band members.
// They are the filter palette's ranges where a plug-in or the palette needs one.

#include <QString>
#include <algorithm>

namespace Filters {

inline constexpr int kSepiaMin = 10;
inline constexpr int kSepiaMax = 55;
inline constexpr int kOilBrushMin = 1;
inline constexpr int kOilBrushMax = 5;
inline constexpr int kOilSmoothness = 50;
inline constexpr int kPixelSizeMin = 2;
inline constexpr int kGaussianRadiusMin = 1;
inline constexpr int kGaussianRadiusMax = 20;
inline constexpr int kLevelLimit = 255;
// The grey base of the colour adjustment.
inline constexpr int kTintGrey = 120;

inline int sepiaStrength(int value) {
    return std::clamp(value, kSepiaMin, kSepiaMax);
}
inline int oilBrushSize(int value) {
    return std::clamp(value, kOilBrushMin, kOilBrushMax);
}
inline int pixelSize(int value) {
    return std::max(value, kPixelSizeMin);
}
inline int gaussianRadius(int value) {
    return std::clamp(value, kGaussianRadiusMin, kGaussianRadiusMax);
}
// A colour-shift level text: its number (a text without one is 0), limited to -255..255.
int shiftLevel(const QString& text);

} // namespace Filters
