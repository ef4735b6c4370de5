#pragma once
// The arithmetic of spreading one picture over all monitors, apart from any picture.
// Monitor rectangles are in the desktop's bounding box (the screen survey's positions).

#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace slproc {

// The box the side-by-side layout fits the picture to, and the full height it composes at.
struct SpanBox {
    int width = 0;
    int height = 0;
    int fullHeight = 0; // the full desktop height, lowered by the task bar when asked
};

// The full desktop, lowered by the task-bar height when lowerByTaskBar, then replaced by the
// maximum box when useMaxBox. A lowering that leaves no height, and a maximum box with a
// side of 0 or less, are ignored: there is no such box to fit a picture to.
SpanBox horizontalSpanBox(int fullWidth, int fullHeight, bool lowerByTaskBar, int taskBarHeight,
                          bool useMaxBox, const QString& maxWidth, const QString& maxHeight);

// Monitor numbers (1-based positions in monitors) in ascending order of their left edges,
// equal edges in monitor order.
std::vector<int> monitorsByLeftEdge(const std::vector<QRect>& monitors);

// The side-by-side piece of a monitor: the composite's columns under the monitor, at the
// composite's full height.
QRect horizontalPiece(const QRect& monitor, int compositeHeight);

// The box an overscaled piece of a monitor must cover: trunc(w + 2 margin) by trunc(h + 2 margin).
QSize overscaleBox(int monitorWidth, int monitorHeight, double margin);

// The smallest of 0 and every top.
int smallestTop(const std::vector<QRect>& monitors);

} // namespace slproc
