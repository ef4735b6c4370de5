#pragma once

namespace fw {

// Whether dialogs can be shown: a QApplication on a platform with a screen a user sees
// (not the offscreen or minimal platform). Without one, dialogs answer at once.
bool displayAvailable();

} // namespace fw
