#include "platform/ui/x11windowstate.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace fw {

namespace {

// Qt's own connection to the X server; null off X11.
Display* qtDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// The 32-bit items of a window's property of that type, at most `most` of them (Xlib hands
// them over as longs); empty when it has none.
std::vector<unsigned long> propertyItems(Display* display, ::Window id, Atom property, Atom wanted,
                                         long most) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, id, property, 0, most, False, wanted, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (type == wanted && format == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        XFree(data);
    }
    return items;
}

} // namespace

bool onX11() {
    return qtDisplay() != nullptr;
}

std::optional<QMargins> frameExtents(const QWidget* window) {
    Display* display = qtDisplay();
    if (!display || !window || !window->testAttribute(Qt::WA_WState_Created)) {
        return std::nullopt;
    }
    const std::vector<unsigned long> v =
        propertyItems(display, static_cast<::Window>(window->winId()),
                      XInternAtom(display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 4);
    if (v.size() != 4) {
        return std::nullopt;
    }
    // Left, right, top, bottom.
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

void setSkipTaskbarState(QWidget* window, bool skip) {
    Display* display = qtDisplay();
    if (!display || !window || !window->testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    // Qt's own connection, so the property is set before Qt's map request; Qt adds its own
    // states to the ones it finds there.
    const auto id = static_cast<Window>(window->winId());
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom skipping = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
    std::vector<Atom> states = propertyItems(display, id, state, XA_ATOM, 64);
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
