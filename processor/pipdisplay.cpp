// The insets drawn with the composition's fitting.
#include "processor/composition.h"
#include "processor/overlays.h"
#include "processor/pictureinpicture.h"

namespace slproc::Module1 {

void displayZIV(int monitor) {
    drawMonitorInsets(monitor, [](int width, int height, fw::PicturePtr& picture) {
        ImageScalePassed(width, height, picture);
    });
}

} // namespace slproc::Module1
