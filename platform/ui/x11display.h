#pragma once
// A short-lived Xlib connection and an error trap, for the X11 backends.
// Include only from .cpp files that use Xlib; it pulls in <X11/Xlib.h>.

#include <QByteArray>
#include <QString>

#include <X11/Xlib.h>

namespace fw {

// The display name the X11 services use: the given name, or $DISPLAY read now.
QByteArray x11DisplayName(const QString& name = {});

// Opens the display for one operation and closes it again. A connection that
// breaks while open makes later calls fail instead of ending the program.
class X11Display {
public:
    explicit X11Display(const QString& name = {});
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    Display* get() const { return display_; }
    explicit operator bool() const { return display_ != nullptr; }

private:
    Display* display_ = nullptr;
};

// A connection kept open for the program's life, for callers that ask the server often (the
// hot-key poll): opened on first use, opened again when $DISPLAY (or name) names another
// server or the server went away. nullptr without a reachable server. GUI thread only.
Display* lastingX11Display(const QString& name = {});

// While alive, X protocol errors are recorded instead of ending the program.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Syncs with the server and tells whether any error arrived since the trap was set.
    bool failed();

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

} // namespace fw
