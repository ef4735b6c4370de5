#pragma once
// Window-manager states a window asks for itself on X11, where Qt has no call for them.

class QWidget;

namespace fw {

// Adds _NET_WM_STATE_SKIP_TASKBAR to a created top-level window, or takes it away: on one not
// yet mapped, so that the window manager and the task bar take it from its mapping on; on a
// mapped one, by asking the window manager. Does nothing off X11.
void setSkipTaskbarState(QWidget* window, bool skip);

} // namespace fw
