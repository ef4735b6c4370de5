// The progress window's frame, its Cancel button and what the run shows in it.
#include "main/preprocess/progresswindow.h"

#include "platform/pictures/graphics.h"
#include "platform/ui/windowframe.h"

#include <QCoreApplication>

namespace skyloom {

PreProcessProgress::PreProcessProgress()
    : fw::Window(kWidth, kHeight, QStringLiteral("Pre-Processor")) {
    fw::setFixedFrame(*this, false);
    buildControls();

    btnCancel()->Action = [this] {
        btnCancel_Action();
    };
}

void PreProcessProgress::btnCancel_Action() {
    abort = 1;
}

bool PreProcessProgress::Event_CancelClose(bool appQuitting) {
    return !appQuitting;
}

void PreProcessProgress::redrawStatus() {
    GroupBox1()->Refresh();
}

void PreProcessProgress::showPreview(const fw::Picture& picture) {
    // The whole picture stretched over the preview, proportions not kept.
    auto preview = std::make_shared<fw::Picture>(kPreviewWidth, kPreviewHeight);
    preview->graphics().DrawPicture(picture, 0, 0, kPreviewWidth, kPreviewHeight, 0, 0,
                                    picture.Width(), picture.Height());
    cvsImagePreview()->setBackdrop(preview);
    cvsImagePreview()->Refresh();
}

} // namespace skyloom
