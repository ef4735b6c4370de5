#pragma once

namespace fw {

// Whether dialogs can be shown: a QApplication on a platform with a screen a user sees
// (not the offscreen or minimal platform). Without one, dialogs answer at once.
bool displayAvailable();

// Whether $DISPLAY names an X server that accepts a connection now. Before the application
// object exists, a program whose display is gone picks the offscreen platform with it, as Qt
// would otherwise abort.
bool x11ServerReachable();

} // namespace fw
