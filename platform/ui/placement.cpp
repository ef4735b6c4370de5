/*
 * Computes window positions, sizes and frame margins from plain rectangles, keeping no state.
 */
#include "platform/ui/placement.h"

#include <algorithm>

namespace fw {

// A 400x300 frame over a 200x100 area at (0, 0) centres at (-100, -100); an available area
// starting at (0, 0) moves it there.
QPoint fittedFramePosition(QSize frame, const QRect& over, const QRect& available) {
    QRect placed({0, 0}, frame);
    placed.moveCenter(over.center());
    if (!available.isValid()) {
        return placed.topLeft();
    }
    // Right and bottom edges first, then the top and left ones, which win when it cannot fit.
    const int x =
        std::max(available.left(),
                 std::min(placed.left(), available.left() + available.width() - frame.width()));
    // Uses top() + height() because QRect::bottom() is one less than that.
    const int y =
        std::max(available.top(),
                 std::min(placed.top(), available.top() + available.height() - frame.height()));
    return {x, y};
}

QSize fittedWindowSize(QSize window, QSize room, int scrollBar) {
    if (!room.isValid() || (window.width() <= room.width() && window.height() <= room.height())) {
        return window;
    }
    // With window 800x900, room 1000x700 and scrollBar 15, the height is cut to 700 and the width
    // grows to 815.
    QSize fitted = window.boundedTo(room);
    if (window.width() <= room.width()) {
        fitted.setWidth(std::min(window.width() + scrollBar, room.width()));
    }
    if (window.height() <= room.height()) {
        fitted.setHeight(std::min(window.height() + scrollBar, room.height()));
    }
    return fitted;
}

std::optional<QMargins> drawnFrame(const QRect& inner, const QRect& outer) {
    const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                           outer.right() - inner.right(), outer.bottom() - inner.bottom());
    // All zero means no frame yet; a negative side means outer does not hold inner.
    if (margins.isNull() || margins.left() < 0 || margins.top() < 0 || margins.right() < 0 ||
        margins.bottom() < 0) {
        return std::nullopt;
    }
    return margins;
}

} // namespace fw
