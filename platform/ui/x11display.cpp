/*
 * Opens Xlib connections whose loss does not end the process, and counts protocol errors while a
 * trap is alive. An I/O error handler shared by the process is set before the first open, and each
 * opened connection gets its own exit handler. The lasting connection is an X11Display whose exit
 * handler is replaced by one that flags the loss, so the next call reconnects.
 */
#include "platform/ui/x11display.h"

#include "platform/ui/display.h"

#include <QtGlobal>
#include <memory>

namespace fw {

namespace {

int gTrappedErrors = 0;

int recordError(Display*, XErrorEvent*) {
    ++gTrappedErrors;
    return 0;
}

// Xlib's default ends the process when the server goes away; a vanished server
// must only make this one operation fail.
int ignoreIoError(Display*) {
    return 0;
}
void keepRunning(Display*, void*) {}

} // namespace

QByteArray x11DisplayName(const QString& name) {
    return name.isEmpty() ? qgetenv("DISPLAY") : name.toLocal8Bit();
}

X11Display::X11Display(const QString& name) {
    const QByteArray displayName = x11DisplayName(name);
    if (displayName.isEmpty()) {
        return;
    }
    static const bool handlerSet = [] {
        XSetIOErrorHandler(ignoreIoError);
        return true;
    }();
    Q_UNUSED(handlerSet);
    display_ = XOpenDisplay(displayName.constData());
    if (display_) {
        // Once the I/O error handler returns, Xlib calls this per-display handler, whose default
        // exits the process.
        XSetIOErrorExitHandler(display_, keepRunning, nullptr);
    }
}

X11Display::~X11Display() {
    if (display_) {
        XCloseDisplay(display_);
    }
}

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display) {
    // Requests are buffered, so errors of earlier ones may be pending; this hands them to the
    // previous handler before counting starts.
    XSync(display_, False);
    gTrappedErrors = 0;
    previous_ = XSetErrorHandler(recordError);
}

X11ErrorTrap::~X11ErrorTrap() {
    // Late errors must arrive while recordError is still installed.
    XSync(display_, False);
    XSetErrorHandler(previous_);
}

bool X11ErrorTrap::failed() {
    XSync(display_, False);
    return gTrappedErrors > 0;
}

namespace {

struct LastingConnection {
    QByteArray name;
    std::unique_ptr<X11Display> display;
    bool broken = false;
};

void markBroken(Display*, void* connection) {
    static_cast<LastingConnection*>(connection)->broken = true;
}

} // namespace

Display* lastingX11Display(const QString& name) {
    static LastingConnection connection;
    const QByteArray wanted = x11DisplayName(name);
    if (connection.display && !connection.broken && connection.name == wanted) {
        return connection.display->get();
    }
    // Closing may itself report the loss through markBroken, so the flag is cleared only
    // afterwards.
    connection.display.reset();
    connection.broken = false;
    connection.name = wanted;
    if (wanted.isEmpty()) {
        return nullptr;
    }
    auto opened = std::make_unique<X11Display>(QString::fromLocal8Bit(wanted));
    if (!*opened) {
        return nullptr;
    }
    // The static connection outlives the display, so the pointer stays valid.
    XSetIOErrorExitHandler(opened->get(), markBroken, &connection);
    connection.display = std::move(opened);
    return connection.display->get();
}

bool x11ServerReachable() {
    return static_cast<bool>(X11Display());
}

} // namespace fw
