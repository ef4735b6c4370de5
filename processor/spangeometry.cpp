/*
 * Computes boxes, monitor order and cut areas for a spread picture from plain numbers, with no
 * shared state.
 */
#include "processor/spangeometry.h"

#include "platform/core/conversions.h"

#include <algorithm>
#include <numeric>

namespace slproc {

SpanBox horizontalSpanBox(int fullWidth, int fullHeight, bool lowerByTaskBar, int taskBarHeight,
                          bool useMaxBox, const QString& maxWidth, const QString& maxHeight) {
    SpanBox box{fullWidth, fullHeight, fullHeight};
    // A height of 1080 with a task bar of 40 gives 1040 for both heights. The maximum box below
    // replaces only the fitting box, so fullHeight stays 1040.
    if (lowerByTaskBar && fullHeight - taskBarHeight > 0) {
        box.height = fullHeight - taskBarHeight;
        box.fullHeight = box.height;
    }
    if (useMaxBox) {
        const int width = fw::truncToInt(fw::Val(maxWidth));
        const int height = fw::truncToInt(fw::Val(maxHeight));
        if (width > 0 && height > 0) {
            box.width = width;
            box.height = height;
        }
    }
    return box;
}

std::vector<int> monitorsByLeftEdge(const std::vector<QRect>& monitors) {
    std::vector<int> order(monitors.size());
    std::iota(order.begin(), order.end(), 1);
    // The entries are monitor numbers from 1, hence the a - 1. Left edges 1920, 0, 1920 give the
    // order 2, 1, 3.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return monitors[std::size_t(a - 1)].x() < monitors[std::size_t(b - 1)].x();
    });
    return order;
}

QRect horizontalPiece(const QRect& monitor, int compositeHeight) {
    // The monitor's own top and height play no part.
    return {monitor.x(), 0, monitor.width(), compositeHeight};
}

QSize overscaleBox(int monitorWidth, int monitorHeight, double margin) {
    // Truncation follows the sum: 1920 x 1080 with a margin of 10.5 gives 1941 x 1101.
    return {fw::truncToInt(monitorWidth + 2 * margin), fw::truncToInt(monitorHeight + 2 * margin)};
}

int smallestTop(const std::vector<QRect>& monitors) {
    int top = 0;
    for (const QRect& m : monitors) {
        top = std::min(top, m.y());
    }
    return top;
}

} // namespace slproc
