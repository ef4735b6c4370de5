#pragma once
// Steps the side-by-side and the grid spreading share. Entry 1 of imageStore and of background
// is the working entry throughout.

#include "platform/pictures/picture.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

namespace slproc::Module1 {

// Loads the "Monitor Multi" profile and takes its task-bar height.
void loadMultiProfile();

// background(1) becomes a black width x height picture painted by the profile's background
// kind; the plain colour covers plainArea and the average colour averageArea.
void paintSpanBackground(int width, int height, QRect plainArea, QRect averageArea);

// The resize steps of the profile against the box. withSkipTest: pictures narrower than the
// profile's limit skip the aspect, stretch and fill modes; withDebugLines: the grid's lines.
void resizeSpanPicture(int width, int height, bool withSkipTest, bool withDebugLines);

// imageStore(1) drawn on background(1) at the point becomes imageStore(1); background(1) is
// emptied.
void mergeOnBackground(QPoint at);

// The monitors 1 .. MonitorCount (at most 10) as rectangles of the desktop's bounding box.
std::vector<QRect> monitorRects();

// A width x height piece of the composite from area's top-left corner; black where the area
// reaches beyond the composite.
fw::PicturePtr cutPiece(const fw::Picture& composite, QRect area);

// With overscaling on, the piece's content enlarged to cover the monitor widened by the
// profile's margin on every side; the piece keeps its size.
void overscalePiece(int screenWidth, int screenHeight, fw::PicturePtr& piece);

} // namespace slproc::Module1
