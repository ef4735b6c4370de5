#pragma once
// Window-manager states a window asks for itself on X11, where Qt has no call for them.

class QWidget;

namespace fw {

// Adds _NET_WM_STATE_SKIP_TASKBAR to a created, not yet mapped top-level window, or takes it
// away, so that the window manager and the task bar take it from its mapping on. Does nothing
// off X11.
void setSkipTaskbarState(QWidget* window, bool skip);

} // namespace fw
