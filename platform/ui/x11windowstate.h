#pragma once
// Window-manager states a window asks for itself on X11, where Qt has no call for them.

#include <QMargins>

#include <optional>

class QWidget;

namespace fw {

// Adds _NET_WM_STATE_SKIP_TASKBAR to a created top-level window, or takes it away: on one not
// yet mapped, so that the window manager and the task bar take it from its mapping on; on a
// mapped one, by asking the window manager. Does nothing off X11.
void setSkipTaskbarState(QWidget* window, bool skip);

// Whether the program's windows are X11 windows (the calls here act on nothing otherwise).
bool onX11();

// The frame the window manager says it drew around a created top-level window
// (_NET_FRAME_EXTENTS); none before it has said so, or off X11.
std::optional<QMargins> frameExtents(const QWidget* window);

} // namespace fw
