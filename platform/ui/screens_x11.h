#pragma once
// The X server's view of the monitors (Xinerama heads), for the survey and the
// desktop picture. No Xlib type leaks out.

#include "platform/ui/screens.h"

#include <QSize>
#include <optional>

struct _XDisplay;

namespace fw {

struct XScreenLayout {
    QSize rootSize;
    int depth = 24;
    std::vector<XHead> heads; // ordered; the whole root when Xinerama is off
};

// nullopt when no X display can be reached (name empty: $DISPLAY now).
std::optional<XScreenLayout> queryXScreens(const QString& displayName = {});
// The same on an open connection (an Xlib Display).
XScreenLayout queryXScreens(_XDisplay* display);

} // namespace fw
