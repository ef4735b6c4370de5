/*
 * Applies the fitting routines to the picture in a monitor's slot. Scaling and stretching pass the
 * slot by reference to the general routines, which replace its picture, while overscaling computes
 * a covering size and draws the cut itself.
 */
#include "main/preprocess/monitorfitting.h"

#include "main/preprocess/composition.h"
#include "main/preprocess/picturefitting.h"
#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/pictures/graphics.h"
#include "shared/filters/fitgeometry.h"

namespace skyloom::Module1 {

namespace {

fw::PicturePtr& workingPicture(int monitor) {
    fw::PicturePtr& slot = imageSlot(monitor);
    fw::deref(slot, "no picture for this monitor");
    return slot;
}

} // namespace

void ImageScale(int width, int height, int monitor) {
    ImageScalePassed(width, height, workingPicture(monitor));
}

void ImageStretch(int monitor, int width, int height) {
    ImageStretch1Passed(width, height, workingPicture(monitor));
}

// For an 800 x 600 picture and a 1920 x 1080 target, the covering size is 1920 x 1440, and the
// position name decides which 1080 rows remain.
void ImageOverscale(int width, int height, int monitor, const QString& position) {
    fw::PicturePtr& slot = workingPicture(monitor);
    const fw::Picture& source = *slot;
    const Filters::CoverSize cover =
        Filters::coveringSize(width, height, source.Width(), source.Height(), false);
    if (cover.width <= 0) {
        return;
    }
    const QPoint at =
        Filters::anchoredPosition(position, width, height, cover).value_or(QPoint(0, 0));
    auto result = std::make_shared<fw::Picture>(width, height);
    result->graphics().DrawPicture(source, at.x(), at.y(), fw::roundToInt(cover.width),
                                   fw::roundToInt(cover.height), 0, 0, source.Width(),
                                   source.Height());
    // Assigned last because source refers to the picture the slot owns, which may be destroyed
    // here.
    slot = result;
}

} // namespace skyloom::Module1
