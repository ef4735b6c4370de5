#include "platform/ui/dialogowner.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace fw {

namespace {

// Front-most first; windows that went are dropped as they are met.
std::vector<QPointer<QWidget>>& frontOrder() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

// A window a dialog can belong to: on screen and able to take the focus (not a pop-up, a
// tool tip or a guide box).
bool canOwn(const QWidget* window) {
    if (window == nullptr || !window->isWindow() || !window->isVisible()) {
        return false;
    }
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) {
        return false;
    }
    return !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// Whether owner is dialog or, through its transient parents, belongs to it: a dialog made
// transient for one of its own windows would form a loop.
bool belongsTo(const QWidget* owner, const QWidget* dialog) {
    if (dialog == nullptr) {
        return false;
    }
    if (owner == dialog) {
        return true;
    }
    const QWindow* target = dialog->windowHandle();
    for (const QWindow* w = owner->windowHandle(); w != nullptr && target != nullptr;
         w = w->transientParent()) {
        if (w == target) {
            return true;
        }
    }
    return false;
}

} // namespace

void noteFrontWindow(QWidget* window) {
    if (window == nullptr || !window->isWindow()) {
        return;
    }
    auto& order = frontOrder();
    std::erase_if(order, [window](const QPointer<QWidget>& w) { return !w || w == window; });
    order.insert(order.begin(), window);
}

QWidget* dialogOwner(const QWidget* dialog) {
    QWidget* active = QApplication::activeWindow();
    if (canOwn(active) && !belongsTo(active, dialog)) {
        return active;
    }
    auto& order = frontOrder();
    std::erase_if(order, [](const QPointer<QWidget>& w) { return !w; });
    for (const QPointer<QWidget>& w : order) {
        if (canOwn(w) && !belongsTo(w, dialog)) {
            return w.data();
        }
    }
    return nullptr;
}

bool attachToOwner(QWidget& dialog) {
    QWidget* owner = dialogOwner(&dialog);
    if (owner == nullptr) {
        return false;
    }
    dialog.winId(); // the native window, to carry the transient parent
    if (dialog.windowHandle() && owner->windowHandle()) {
        dialog.windowHandle()->setTransientParent(owner->windowHandle());
        return true;
    }
    return false;
}

} // namespace fw
