#pragma once
// Where a window goes on the screen, as values: its frame centred over an area and kept inside
// the screen's available area (without the panels), and the size it takes there.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace fw {

// The top left corner of a frame of the given size centred on `over`, then moved into
// `available`. A frame larger than the available area keeps its top and left edges inside it,
// so its title bar and menu bar stay reachable; a null `available` leaves the centred place.
QPoint fittedFramePosition(QSize frame, const QRect& over, const QRect& available);

// The size a window takes in room (the available area less its frame): the whole window when
// it fits, else what fits of it, its content then scrolled. In the direction that still fits,
// it grows by scrollBar (a scroll bar's breadth) within room, so the bar of the other direction
// hides nothing.
QSize fittedWindowSize(QSize window, QSize room, int scrollBar);

// The frame between a window's content (inner) and its outer rectangle, when that is one: the
// outer rectangle holds the inner one with some frame around it. None for a window with no
// frame yet, or for an outer rectangle that does not hold the content (a frame the window
// manager is still building, at its first 1x1 size).
std::optional<QMargins> drawnFrame(const QRect& inner, const QRect& outer);

} // namespace fw
