/*
 * Reads the root window's size, the depth and the monitor heads of the default X screen. The
 * overload taking a name opens the connection and passes it to the one that does the queries.
 */
#include "platform/ui/screens_x11.h"

#include "platform/ui/x11display.h"

#include <X11/extensions/Xinerama.h>

namespace fw {

std::optional<XScreenLayout> queryXScreens(const QString& displayName) {
    X11Display display(displayName);
    if (!display) {
        return std::nullopt;
    }
    return queryXScreens(display.get());
}

XScreenLayout queryXScreens(Display* dpy) {
    const int screen = DefaultScreen(dpy);
    XScreenLayout layout;
    layout.rootSize = QSize(DisplayWidth(dpy, screen), DisplayHeight(dpy, screen));
    layout.depth = DefaultDepth(dpy, screen);

    int eventBase = 0;
    int errorBase = 0;
    // The server may have the extension while Xinerama is off, so both are asked.
    if (XineramaQueryExtension(dpy, &eventBase, &errorBase) && XineramaIsActive(dpy)) {
        int count = 0;
        XineramaScreenInfo* info = XineramaQueryScreens(dpy, &count);
        for (int i = 0; info && i < count; ++i) {
            layout.heads.push_back({info[i].screen_number, QRect(info[i].x_org, info[i].y_org,
                                                                 info[i].width, info[i].height)});
        }
        // Xlib allocated the array, and the heads have been copied out of it by now.
        if (info) {
            XFree(info);
        }
    }
    // Also covers a query that returned no heads, so the list has at least one.
    if (layout.heads.empty()) {
        layout.heads.push_back({0, QRect(QPoint(0, 0), layout.rootSize)});
    }
    layout.heads = orderedHeads(std::move(layout.heads));
    return layout;
}

} // namespace fw
