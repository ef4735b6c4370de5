#include "platform/ui/placement.h"

#include <algorithm>

namespace fw {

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
    const int y =
        std::max(available.top(),
                 std::min(placed.top(), available.top() + available.height() - frame.height()));
    return {x, y};
}

} // namespace fw
