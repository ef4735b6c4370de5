/*
 * Brings a picture to a new size and puts the result in the caller's pointer. Both public fitting
 * routines settle the size first and then go through renderFitted, which chooses the scaler.
 */
#include "main/preprocess/picturefitting.h"

#include "main/preprocess/rules/fitrules.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/exceptions.h"
#include "platform/pictures/effects.h"
#include "platform/pictures/graphics.h"

namespace skyloom::preprocess {

fw::PicturePtr renderFitted(const fw::PicturePtr& source, QSize size, bool highQuality) {
    if (!source) {
        throw fw::NilObjectException(QStringLiteral("No picture to fit"));
    }
    if (highQuality) {
        return fw::ScaleEffect::BilinearScale(source, size.width(), size.height());
    }
    auto fitted = std::make_shared<fw::Picture>(size.width(), size.height());
    fitted->graphics().DrawPicture(*source, 0, 0, size.width(), size.height(), 0, 0,
                                   source->Width(), source->Height());
    return fitted;
}

} // namespace skyloom::preprocess

namespace skyloom::Module1 {

namespace {

// Read from the preferences control at each call, so a change applies from the next picture on.
bool highQuality() {
    return frmPreferences()->chkHighQuality()->Value();
}

} // namespace

// The null check comes before the picture's dimensions are read for the proportional size.
void ImageScalePassed(int width, int height, fw::PicturePtr& picture) {
    if (!picture) {
        throw fw::NilObjectException(QStringLiteral("No picture to fit"));
    }
    const QSize size = preprocess::fittedSize(picture->Width(), picture->Height(), width, height);
    picture = preprocess::renderFitted(picture, size, highQuality());
}

// Needs no check of its own: renderFitted throws for a null picture before the assignment takes
// place.
void ImageStretch1Passed(int width, int height, fw::PicturePtr& picture) {
    picture = preprocess::renderFitted(picture, QSize(width, height), highQuality());
}

} // namespace skyloom::Module1
