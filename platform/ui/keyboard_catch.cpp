// The caught presses of keyboard.h: passive grabs on Qt's own X connection, whose key events
// reach a native event filter before Qt looks at them.
#include "platform/ui/keyboard.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <map>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace fw::Keyboard {

namespace {

class PressCatcher : public QAbstractNativeEventFilter {
public:
    // Keycode of each caught key and the Mac key code it stands for; whether it came.
    std::map<unsigned, int> codes;
    std::map<int, bool> caught;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override {
        (void)result;
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS) {
            return false;
        }
        const auto* press = static_cast<const xcb_key_press_event_t*>(message);
        const auto it = codes.find(press->detail);
        if (it == codes.end() || press->event != press->root) {
            return false; // a key typed into one of our windows
        }
        caught[it->second] = true;
        return true;
    }
};

PressCatcher* catcher() {
    static PressCatcher* instance = nullptr;
    if (!instance && qGuiApp) {
        instance = new PressCatcher; // lives as long as the program
        qGuiApp->installNativeEventFilter(instance);
    }
    return instance;
}

Display* qtDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace

void catchCombination(int macKeyCode) {
    Display* display = qtDisplay();
    const auto sym = keysymForMacKeyCode(macKeyCode);
    PressCatcher* c = display && sym ? catcher() : nullptr;
    if (!c) {
        return;
    }
    const KeyCode code = XKeysymToKeycode(display, *sym);
    if (code == 0) {
        return;
    }
    c->codes[code] = macKeyCode;
    // Caps Lock (Lock) and Num Lock (usually Mod2) change the state a grab has to match.
    for (const unsigned locks :
         {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)}) {
        XGrabKey(display, code, ControlMask | Mod1Mask | locks, DefaultRootWindow(display), False,
                 GrabModeAsync, GrabModeAsync);
    }
    XFlush(display);
}

bool takeCaughtPress(int macKeyCode) {
    PressCatcher* c = qtDisplay() ? catcher() : nullptr;
    if (!c) {
        return false;
    }
    const bool came = c->caught[macKeyCode];
    c->caught[macKeyCode] = false;
    return came;
}

} // namespace fw::Keyboard
