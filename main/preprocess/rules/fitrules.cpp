/*
 * Scales a picture's size by one factor for both sides, the smaller of the two side ratios, after
 * sorting out empty sizes and near-equal proportions.
 */
#include "main/preprocess/rules/fitrules.h"

#include <cmath>
#include <limits>

#include "platform/core/conversions.h"

namespace skyloom::preprocess {

namespace {

// The negated test also catches NaN, which compares false with everything and would be undefined
// to cast.
int truncated(double value) {
    // Sizes stay inside int; a huge enlargement saturates rather than overflow.
    if (!(value < static_cast<double>(std::numeric_limits<int>::max()))) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(std::trunc(value));
}

} // namespace

QSize fittedSize(int w, int h, int W, int H) {
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0) {
        return {W, H};
    }
    const double pw = w;
    const double ph = h;
    // 1366 x 768 gives 17.79 and 1920 x 1080 gives 17.78; both round to 18, so the target is
    // filled exactly at the price of a slight distortion.
    if (fw::Round(pw / ph * 10.0) == fw::Round(static_cast<double>(W) / H * 10.0)) {
        return {W, H};
    }
    const double sw = W / pw;
    const double sh = H / ph;
    // 800 x 600 into 1920 x 1080: sw is 2.4, sh is 1.8, and 800 * 1.8 = 1440 fits in 1920, so the
    // height decides and the result is 1440 x 1080.
    if (W < pw * sh) {
        return {truncated(pw * sw), truncated(ph * sw)};
    }
    return {truncated(pw * sh), truncated(ph * sh)};
}

} // namespace skyloom::preprocess
