/*
 * Wraps the host's lock, picture and progress services for the filters. A filter locks its source,
 * creates a NewPicture, locks that through LockNewResult, writes its pixels and ends in
 * FinishPictureManipulation or finishUnwritten. EBitmap and NewPicture give back what they still
 * hold in their destructors, so a filter can simply return when a step fails.
 */
#include "plugins/common/epixels.h"

#include "plugins/common/hostservices.h"

namespace slplugin {

EBitmap::~EBitmap() {
    UnlockEPixels(*this);
}

bool LockEPixels(SkyloomPicture* picture, EBitmap& view) {
    // A reused view gives up its old lock before its picture is overwritten; afterwards that lock
    // could no longer be matched by an unlock.
    UnlockEPixels(view);
    view.picture = picture;
    if (!picture || !lockPixels(picture, view.pixels)) {
        view.pixels = SkyloomPixels{};
        return false;
    }
    // Set before the description is checked, so that UnlockEPixels below really gives back the
    // lock the host has just granted.
    view.locked = true;
    const SkyloomPixels& px = view.pixels;
    // Computed in 64 bits so that a huge width can't overflow; 10 pixels of depth 24 need 10 * 3 =
    // 30 bytes.
    const std::int64_t minRow = std::int64_t{px.width} * ((px.depth + 7) / 8);
    const bool empty = px.width == 0 || px.height == 0;
    if (px.width < 0 || px.height < 0 || px.depth <= 0 || px.rowBytes < minRow ||
        (!empty && !px.base)) {
        UnlockEPixels(view);
        view.pixels = SkyloomPixels{};
        return false;
    }
    return true;
}

void UnlockEPixels(EBitmap& view) {
    if (view.locked) {
        view.locked = false;
        unlockPixels(view.picture);
    }
}

bool maskFits(const EBitmap& mask, const EBitmap& source) {
    return (mask.depth() == 24 || mask.depth() == 32) && mask.width() >= source.width() &&
           mask.height() >= source.height();
}

SkyloomOnProgressFn GetProgressProc(SkyloomObject* object) {
    return reinterpret_cast<SkyloomOnProgressFn>(
        findInterfaceMethod(object, "IProgressHandler", "OnProgress"));
}

NewPicture::NewPicture(int width, int height, int depth)
    : picture_(newPicture(width, height, depth)) {}

NewPicture::~NewPicture() {
    releasePicture(picture_);
}

SkyloomPicture* FinishPictureManipulation(EBitmap& result, NewPicture& picture, int height,
                                          SkyloomOnProgressFn proc, SkyloomObject* object) {
    UnlockEPixels(result);
    reportProgress(proc, object, height, height);
    // Leaves the NewPicture empty, so its destructor doesn't release the picture the caller now
    // owns.
    return picture.release();
}

bool LockNewResult(NewPicture& picture, EBitmap& result, int width, int height, int depth) {
    return picture.get() && LockEPixels(picture.get(), result) && result.width() == width &&
           result.height() == height && result.depth() == depth;
}

SkyloomPicture* finishUnwritten(EBitmap& result, NewPicture& picture, int height,
                                SkyloomOnProgressFn proc, SkyloomObject* object) {
    UnlockEPixels(result);
    reportProgress(proc, object, height, height);
    releasePicture(picture.release());
    return nullptr;
}

} // namespace slplugin
