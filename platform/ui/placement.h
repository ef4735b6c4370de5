#pragma once
// Where a window goes on the screen, as values: its frame centred over an area and kept inside
// the screen's available area (without the panels).

#include <QPoint>
#include <QRect>
#include <QSize>

namespace fw {

// The top left corner of a frame of the given size centred on `over`, then moved into
// `available`. A frame larger than the available area keeps its top and left edges inside it,
// so its title bar and menu bar stay reachable; a null `available` leaves the centred place.
QPoint fittedFramePosition(QSize frame, const QRect& over, const QRect& available);

} // namespace fw
