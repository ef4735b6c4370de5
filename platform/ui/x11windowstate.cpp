#include "platform/ui/x11windowstate.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace fw {

void setSkipTaskbarState(QWidget* window, bool skip) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display || !window || !window->testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    // Qt's own connection, so the property is set before Qt's map request; Qt adds its own
    // states to the ones it finds there.
    const auto id = static_cast<Window>(window->winId());
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom skipping = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> states;
    if (XGetWindowProperty(display, id, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        states.assign(atoms, atoms + count);
        XFree(data);
    }
    const bool present = std::find(states.begin(), states.end(), skipping) != states.end();
    if (skip == present) {
        return;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, id, &attributes) != 0 && attributes.map_state != IsUnmapped) {
        // Mapped, the window manager owns the state: it is asked to change it.
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = id;
        request.xclient.message_type = state;
        request.xclient.format = 32;
        request.xclient.data.l[0] = skip ? 1 : 0; // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
        request.xclient.data.l[1] = long(skipping);
        request.xclient.data.l[3] = 1; // from an application
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &request);
        XFlush(display);
        return;
    }
    if (skip) {
        states.push_back(skipping);
    } else {
        std::erase(states, skipping);
    }
    XChangeProperty(display, id, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()), int(states.size()));
    XFlush(display);
}

} // namespace fw
