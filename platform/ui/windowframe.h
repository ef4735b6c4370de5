#pragma once
// The frame of most of the programs' windows, set in one call.

#include "platform/ui/window.h"

namespace fw {

// A fixed size with neither a minimise nor a zoom box (a dialog, window.h), with or without a
// close box.
inline void setFixedFrame(Window& window, bool closeBox) {
    window.setResizeable(false);
    window.setMinimizeButton(false);
    window.setMaximizeButton(false);
    window.setCloseButton(closeBox);
}

} // namespace fw
