#pragma once
// Colours and pictures compared with a tolerance per channel: JPEG, scaling and a server's
// colour depth leave a few steps of difference. Header-only.

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdlib>

namespace testsupport {

// The largest difference of red, green or blue between a and b.
inline int channelDifference(QColor a, QColor b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

// Whether no channel of a and b differs by more than tolerance.
inline bool nearColour(QColor a, QColor b, int tolerance) {
    return channelDifference(a, b) <= tolerance;
}

// The largest channel difference between two pictures of one size, at every step-th pixel of
// every step-th row.
inline int worstChannelDifference(const QImage& a, const QImage& b, int step = 1) {
    int worst = 0;
    for (int y = 0; y < a.height(); y += step) {
        for (int x = 0; x < a.width(); x += step) {
            worst = std::max(worst, channelDifference(a.pixelColor(x, y), b.pixelColor(x, y)));
        }
    }
    return worst;
}

} // namespace testsupport
