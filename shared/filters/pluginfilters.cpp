// The members of the module that call the filter plug-ins.
#include "shared/filters/borderfilters.h"
#include "shared/filters/filterranges.h"
#include "shared/filters/filterresult.h"
#include "shared/filters/filters.h"

#include "platform/pictures/filterplugins.h"

#include <exception>

namespace Filters {

void oilPaintPicture(int brushSize, fw::PicturePtr& picture) {
    keepResult(picture,
               fw::plugins::OilPaintFilter(picture, oilBrushSize(brushSize), kOilSmoothness));
}

// The picture is assigned only after the plug-in has returned, so an exception on the way leaves
// the caller's pointer untouched.
void PixelatePicture(int blockSize, fw::PicturePtr& picture) {
    try {
        keepResult(picture,
                   fw::plugins::Pixelate(picture, pixelSize(blockSize), false, QColor(0, 0, 0)));
    } catch (const std::exception&) {
        // The picture stays as it was.
    }
}

// The mask is built from the picture before the filter's result replaces it, and is handed to the
// plug-in as its last argument.
void oilPaintBorder(int brushSize, int left, int right, int top, int bottom,
                    fw::PicturePtr& picture) {
    const fw::PicturePtr mask = bandMaskFor(picture, left, right, top, bottom);
    keepResult(picture,
               fw::plugins::OilPaintFilter(picture, oilBrushSize(brushSize), kOilSmoothness, mask));
}

// Unlike PixelatePicture, this catches nothing: an exception from the mask or the plug-in reaches
// the caller, with the picture not yet replaced.
void PixelateBorder(int size, int left, int right, int top, int bottom, fw::PicturePtr& picture) {
    const fw::PicturePtr mask = bandMaskFor(picture, left, right, top, bottom);
    keepResult(picture,
               fw::plugins::Pixelate(picture, pixelSize(size), false, QColor(0, 0, 0), mask));
}

} // namespace Filters
