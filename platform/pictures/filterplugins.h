#pragma once
// The methods that the filter plug-ins PaintFilters and DistortFilters register, as typed
// calls. Each returns a new picture of the source's size, or nullptr when the filter refuses
// or fails or when its plug-in isn't loaded. The source and the mask are never changed.
// Pictures of depth 24 reach the plug-ins as 3-byte pixels, all others as 4-byte pixels;
// the distort filters (Wave, Pixelate) accept only the latter.
// Without a registry argument the programs' registry (PluginRegistry::shared()) is used.

#include "platform/pictures/picture.h"
#include "platform/pictures/progresshandler.h"

#include <QColor>

namespace fw {

class PluginRegistry;

namespace plugins {

// method: 0 minimum, 1 maximum, 2 median of each pixel's 3 x 3 neighbourhood; other values
// give nullptr. Source at least 2 x 2.
PicturePtr RankOrderFilter(const PicturePtr& p, int method, const PicturePtr& mask = nullptr,
                           IProgressHandler* progress = nullptr);
PicturePtr RankOrderFilter(const PluginRegistry& registry, const PicturePtr& p, int method,
                           const PicturePtr& mask = nullptr, IProgressHandler* progress = nullptr);

// threshold -255..255; the mask is required and marks with red 0 the pixels to correct.
PicturePtr RedEyeReduction(const PicturePtr& p, int threshold, const PicturePtr& mask,
                           IProgressHandler* progress = nullptr);
PicturePtr RedEyeReduction(const PluginRegistry& registry, const PicturePtr& p, int threshold,
                           const PicturePtr& mask, IProgressHandler* progress = nullptr);

// brushSize 1..5, smoothness 10..255; source at least 2 x 2.
PicturePtr OilPaintFilter(const PicturePtr& p, int brushSize, int smoothness,
                          const PicturePtr& mask = nullptr, IProgressHandler* progress = nullptr);
PicturePtr OilPaintFilter(const PluginRegistry& registry, const PicturePtr& p, int brushSize,
                          int smoothness, const PicturePtr& mask = nullptr,
                          IProgressHandler* progress = nullptr);

// waves: amplitude in pixels; pixels shifted off the picture show backColor (alpha ignored).
PicturePtr Wave(const PicturePtr& src, double waves, const QColor& backColor,
                const PicturePtr& mask = nullptr, IProgressHandler* progress = nullptr);
PicturePtr Wave(const PluginRegistry& registry, const PicturePtr& src, double waves,
                const QColor& backColor, const PicturePtr& mask = nullptr,
                IProgressHandler* progress = nullptr);

// pixelSize 1 or more; renderGrid draws the last column and row of each cell in gridColor.
PicturePtr Pixelate(const PicturePtr& src, int pixelSize, bool renderGrid, const QColor& gridColor,
                    const PicturePtr& mask = nullptr, IProgressHandler* progress = nullptr);
PicturePtr Pixelate(const PluginRegistry& registry, const PicturePtr& src, int pixelSize,
                    bool renderGrid, const QColor& gridColor, const PicturePtr& mask = nullptr,
                    IProgressHandler* progress = nullptr);

} // namespace plugins
} // namespace fw
